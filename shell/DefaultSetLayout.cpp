#include "shell/DefaultSetLayout.h"

#include <QtGlobal>

#include <initializer_list>

namespace DefaultSetLayout {

namespace {

int rightOf(const QRect &r)
{
    return r.x() + r.width();
}

int bottomOf(const QRect &r)
{
    return r.y() + r.height();
}

// The lowest bottom edge of the placed windows that share a column with
// [left, left + width); 0 when none does.
int belowPlaced(int left, int width, std::initializer_list<QRect> placed)
{
    int bottom = 0;
    for (const QRect &r : placed) {
        if (!r.isEmpty() && r.x() < left + width && left < rightOf(r))
            bottom = qMax(bottom, bottomOf(r));
    }
    return bottom;
}

} // namespace

Placement Arrange(const QSize &area, const Sizes &sizes)
{
    Placement placed;
    placed.display = QRect(QPoint(0, 0), sizes.display);
    placed.terminal = QRect(QPoint(rightOf(placed.display), 0), sizes.terminal);

    const int listLeft = rightOf(placed.terminal);
    if (area.width() - listLeft >= sizes.listLeast.width()) {
        const int width = qMax(sizes.listLeast.width(), qMin(sizes.list.width(), area.width() - listLeft));
        const int height = qMax(sizes.listLeast.height(), qMin(sizes.list.height(), area.height()));
        placed.list = QRect(listLeft, 0, width, height);
    }

    // Below everything above it; where the area is too low for that, as low
    // as it lies whole in the area but never over the display. The terminal
    // then stays above it, so that the terminal's rows show.
    const int below = belowPlaced(0, sizes.scheme.width(), {placed.display, placed.terminal, placed.list});
    const int top = below + sizes.scheme.height() <= area.height()
        ? below
        : qMax(bottomOf(placed.display), area.height() - sizes.scheme.height());
    placed.scheme = QRect(QPoint(0, top), sizes.scheme);

    if (placed.list.isEmpty()) {
        // At the right edge below the display and the terminal, as wide as
        // its columns want but no wider than the room beside the scheme
        // where that room holds its buttons; as high as the room below them
        // allows. Lying over the scheme's right part, it leaves the scheme's
        // title bar and selection at its left in view.
        int width = qMax(sizes.listLeast.width(), qMin(sizes.list.width(), area.width()));
        if (area.width() - sizes.scheme.width() >= sizes.listLeast.width())
            width = qMin(width, area.width() - sizes.scheme.width());
        const int left = qMax(0, area.width() - width);
        const int listTop = belowPlaced(left, width, {placed.display, placed.terminal});
        const int height = qMin(sizes.list.height(), area.height() - listTop);
        // Only an area lower than the terminal and the list together puts
        // the list over the top row: it shows whole and on top there.
        placed.list = height >= sizes.listLeast.height()
            ? QRect(left, listTop, width, height)
            : QRect(left, qMax(0, area.height() - sizes.listLeast.height()), width, sizes.listLeast.height());
    }
    return placed;
}

} // namespace DefaultSetLayout
