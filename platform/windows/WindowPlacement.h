#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

class QWidget;

// A window's placement in the form the settings file keeps it: the normal
// (restored) rectangle, the minimized and maximized positions, the show
// command and the placement flags. Positions are logical pixels.
namespace WindowPlacement {

// The show commands a placement carries.
namespace Show {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int Minimized = 2;
inline constexpr int Maximized = 3;
inline constexpr int MinimizedNoActivate = 7;
inline constexpr int Restore = 9;
}
// Flags bit 0: the minimized position is to be set.
inline constexpr uint32_t SetMinPosition = 1;

struct Record {
    uint32_t flags = 0;
    int showCmd = Show::Normal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    // The normal rectangle as left, top, right, bottom (right and bottom
    // exclusive, as the settings file's width = right - left).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Reads the placement of window; false for no window.
bool Get(const QWidget *window, Record &record);
// Gives window the normal rectangle of record and shows it as its show
// command says (Hide keeps it hidden); false for no window. A top-level
// window is kept reachable: no larger than its screen, and brought onto the
// nearest screen when (almost) nothing of it would lie on one.
bool Set(QWidget *window, const Record &record);

// Whether a stored normal rectangle (logical pixels, as large or small as a
// damaged settings file makes it) fits a top-level window whose smallest
// size is minimum: its title bar (the rectangle's top edge) on a screen,
// with a stretch wide enough to take hold of, and its size no smaller than
// minimum and no larger than the available area of that screen.
bool Fits(double left, double top, double width, double height, const QSize &minimum);

bool IsVisible(const QWidget *window);
bool IsEnabled(const QWidget *window);
void Enable(QWidget *window, bool enabled);

} // namespace WindowPlacement
