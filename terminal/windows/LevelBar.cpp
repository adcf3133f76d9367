/*
 * Draws a vertical bar filled from the bottom in proportion to a value within a range. SetRange
 * and SetValue store their numbers and schedule a repaint only when something changed. paintEvent
 * draws a sunken frame and fills the inner well.
 */
#include "terminal/windows/LevelBar.h"

#include "platform/RuntimeError.h"

#include <QPainter>

#include <algorithm>

LevelBar::LevelBar(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle with the Base colour first, so Qt need not clear the
    // background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelBar::SetRange(double min, double max)
{
    // The condition is written as a negation so that a NaN bound also fails, and it keeps
    // paintEvent's divisor above zero.
    if (!(max > min))
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
    if (min == m_min && max == m_max)
        return;
    m_min = min;
    m_max = max;
    update();
}

void LevelBar::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void LevelBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Base));
    // A sunken well: dark upper and left edges, light lower and right ones.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());

    const QRect well = frame.adjusted(2, 2, -2, -2);
    const double share = std::clamp((m_value - m_min) / (m_max - m_min), 0.0, 1.0);
    // The fill is rounded to whole rows: with range 0 to 10, value 2.5 and a well 40 pixels high,
    // share is 0.25 and 10 rows are filled from the bottom.
    const int filled = static_cast<int>(share * well.height() + 0.5);
    if (filled > 0)
        painter.fillRect(QRect(well.left(), well.bottom() - filled + 1, well.width(), filled),
                         palette().color(QPalette::Highlight));
}
