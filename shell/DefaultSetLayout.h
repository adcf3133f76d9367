#pragma once

#include <QRect>
#include <QSize>

// Where the windows of the default set go on a start without saved windows,
// from the sizes their frames really have: the display and the terminal
// side by side at the top left, the control scheme below them, the
// parameter list beside the terminal. The display and the terminal are
// covered by none of them in an area as high as the terminal and the list's
// least height together. What the child area cannot hold side by side lies
// over the control scheme, which belongs lowest: it stays whole in the area
// where the area is as high as the display and the scheme together, with
// the left ends of its title bar and contents in view, and a click on its
// title bar brings it up whole.
namespace DefaultSetLayout {

struct Sizes {
    QSize display;
    QSize terminal;
    QSize scheme;
    // The parameter list's size, widened to its columns, and the least size
    // at which its buttons and texts still show whole.
    QSize list;
    QSize listLeast;
};

struct Placement {
    QRect display;
    QRect terminal;
    QRect scheme;
    QRect list;
};

// area: the child area's size without scroll bars.
Placement Arrange(const QSize &area, const Sizes &sizes);

} // namespace DefaultSetLayout
