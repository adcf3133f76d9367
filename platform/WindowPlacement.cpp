/*
 * Copies a widget's placement to and from a Record. Get turns the window state into a show command
 * and the normal rectangle into exclusive edges. Set applies the rectangle as given, then shows
 * the widget as the show command says. With a null widget each function does nothing or gives
 * false.
 */
#include "platform/WindowPlacement.h"

#include <QRect>
#include <QWidget>

namespace WindowPlacement {

bool Get(const QWidget *window, Record &record)
{
    if (!window)
        return false;
    // Resets the fields Get does not fill, such as the flags and the minimized and maximized
    // positions.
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
    // The edges are exclusive: left 10 and width 300 give right 310, so Set's right minus left
    // gives 300 back.
    record.right = normal.left() + normal.width();
    record.bottom = normal.top() + normal.height();
    return true;
}

bool Set(QWidget *window, const Record &record)
{
    if (!window)
        return false;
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
    // Normal, Restore and any unknown value show the window normally.
    default:
        window->showNormal();
        break;
    }
    return true;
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
