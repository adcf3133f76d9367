#include "platform/windows/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// So much of a window must lie on a screen for the user to take hold of it.
constexpr int64_t MinVisible = 48;

int64_t overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
{
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The screen most of the rectangle lies on, else the one nearest to its
// centre.
const QScreen *screenFor(int64_t left, int64_t top, int64_t width, int64_t height)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *best = nullptr;
    int64_t bestArea = 0;
    for (const QScreen *screen : screens) {
        const QRect a = screen->availableGeometry();
        const int64_t area = overlap(left, left + width, a.left(), int64_t(a.left()) + a.width())
            * overlap(top, top + height, a.top(), int64_t(a.top()) + a.height());
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best)
        return best;
    const double cx = double(left) + double(width) / 2;
    const double cy = double(top) + double(height) / 2;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QScreen *screen : screens) {
        const QRect a = screen->availableGeometry();
        const double dx = std::max({double(a.left()) - cx, 0.0, cx - (double(a.left()) + a.width())});
        const double dy = std::max({double(a.top()) - cy, 0.0, cy - (double(a.top()) + a.height())});
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = screen;
            bestDistance = distance;
        }
    }
    return best;
}

// The normal rectangle a top-level window gets: no larger than the screen it
// goes to, and moved wholly onto that screen when too little of it would be
// there to take hold of (a placement stored for a screen no longer attached,
// or a damaged settings file). A window that is partly on the screen keeps
// its place.
QRect reachable(const WindowPlacement::Record &record)
{
    int64_t left = record.left;
    int64_t top = record.top;
    int64_t width = std::max<int64_t>(1, int64_t(record.right) - record.left);
    int64_t height = std::max<int64_t>(1, int64_t(record.bottom) - record.top);
    if (const QScreen *screen = screenFor(left, top, width, height)) {
        const QRect a = screen->availableGeometry();
        width = std::min<int64_t>(width, a.width());
        height = std::min<int64_t>(height, a.height());
        const bool reachableAsIs =
            overlap(left, left + width, a.left(), int64_t(a.left()) + a.width()) >= std::min(width, MinVisible)
            && overlap(top, top + height, a.top(), int64_t(a.top()) + a.height()) >= std::min(height, MinVisible);
        if (!reachableAsIs) {
            left = std::clamp<int64_t>(left, a.left(), int64_t(a.left()) + a.width() - width);
            top = std::clamp<int64_t>(top, a.top(), int64_t(a.top()) + a.height() - height);
        }
    }
    const auto toInt = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return QRect(toInt(left), toInt(top), toInt(width), toInt(height));
}

} // namespace

namespace WindowPlacement {

bool Get(const QWidget *window, Record &record)
{
    if (!window)
        return false;
    record = Record();
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowMinimized)
        record.showCmd = Show::Minimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        record.showCmd = Show::Maximized;
    else
        record.showCmd = Show::Normal;
    // A maximized or minimized top-level window still knows the rectangle it
    // returns to; a child window has no such rectangle and keeps its own.
    QRect normal = window->geometry();
    if (record.showCmd != Show::Normal && window->isWindow() && window->normalGeometry().isValid())
        normal = window->normalGeometry();
    record.left = normal.left();
    record.top = normal.top();
    record.right = normal.left() + normal.width();
    record.bottom = normal.top() + normal.height();
    return true;
}

bool Set(QWidget *window, const Record &record)
{
    if (!window)
        return false;
    if (window->isWindow())
        window->setGeometry(reachable(record));
    else
        window->setGeometry(record.left, record.top, record.right - record.left, record.bottom - record.top);
    switch (record.showCmd) {
    case Show::Hide:
        window->hide();
        break;
    case Show::Minimized:
    case Show::MinimizedNoActivate:
        window->showMinimized();
        break;
    case Show::Maximized:
        window->showMaximized();
        break;
    default:
        window->showNormal();
        break;
    }
    return true;
}

bool Fits(double left, double top, double width, double height, const QSize &minimum)
{
    if (width < std::max(1, minimum.width()) || height < std::max(1, minimum.height()))
        return false;
    const double grip = std::min(width, double(MinVisible));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        const double right = double(a.left()) + a.width();
        const double bottom = double(a.top()) + a.height();
        const bool titleBarOn = top >= a.top() && top <= bottom - MinVisible
            && std::min(left + width, right) - std::max(left, double(a.left())) >= grip;
        if (titleBarOn)
            return width <= a.width() && height <= a.height();
    }
    return false;
}

bool IsVisible(const QWidget *window)
{
    return window && window->isVisible();
}

bool IsEnabled(const QWidget *window)
{
    return window && window->isEnabled();
}

void Enable(QWidget *window, bool enabled)
{
    if (window)
        window->setEnabled(enabled);
}

} // namespace WindowPlacement
