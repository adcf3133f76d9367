#pragma once

// What the user cannot see of the windows shown in the main window's child
// area: a button or list box of any of them covered by a window above it or
// outside the area's view, and the display or the terminal not whole (the
// display's keys are drawn on its picture; the terminal's rows are its
// picture). Empty when everything shows.
#include "online/OnlineWindow.h"
#include "services/globals.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QStringList>

namespace DefaultSetView {

// What of a frame the area shows: its view less the frames above it.
inline QRegion seenPart(const QMdiArea *area, const QMdiSubWindow *frame)
{
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    QRegion seen = QRegion(frame->geometry()) & area->viewport()->rect();
    for (const QMdiSubWindow *above : stack.mid(stack.indexOf(frame) + 1)) {
        if (!above->isHidden())
            seen -= above->geometry();
    }
    return seen;
}

inline bool shows(const QMdiArea *area, const QMdiSubWindow *frame, const QWidget *widget)
{
    const QRect inArea(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return (QRegion(inArea) - seenPart(area, frame)).isEmpty();
}

inline QStringList hiddenParts(const QMdiArea *area)
{
    QStringList hidden;
    for (const QMdiSubWindow *frame : area->subWindowList()) {
        if (frame->isHidden())
            continue;
        const QWidget *window = frame->widget();
        QList<QWidget *> controls;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            controls.append(button);
        for (QComboBox *box : window->findChildren<QComboBox *>())
            controls.append(box);
        for (const QWidget *control : controls) {
            if (control->isVisibleTo(window) && !shows(area, frame, control))
                hidden.append(window->objectName() + QLatin1Char('.') + control->objectName());
        }
    }
    for (const char *whole : {"frmDisplay", "frmTerminal"}) {
        const QWidget *window = gOnlineWindows.Item(QLatin1String(whole));
        const auto *frame = qobject_cast<const QMdiSubWindow *>(window->parentWidget());
        if (frame != nullptr && !frame->isHidden() && !shows(area, frame, window))
            hidden.append(QLatin1String(whole));
    }
    return hidden;
}

} // namespace DefaultSetView
