/*
 * A transparent widget with a pointing-hand cursor. It paints a faint rounded blue outline only
 * while the pointer is over it, because enter and leave set m_hover and repaint. On a left-button
 * release inside its rectangle, it emits Click with the index it was built with.
 */
#include "scheme/windows/HotSpot.h"

#include <QMouseEvent>
#include <QPainter>

HotSpot::HotSpot(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void HotSpot::paintEvent(QPaintEvent *)
{
    if (!m_hover)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 200, 170), 1.0));
    painter.setBrush(QColor(0, 120, 255, 28));
    // Inset by half a pixel on every side, so the 1-pixel pen lies wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
}

void HotSpot::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void HotSpot::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void HotSpot::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the spot.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click(m_index);
}
