#include "platform/windows/Led.h"

#include <QPainter>
#include <QRadialGradient>

Led::Led(QWidget *parent)
    : QWidget(parent), m_lamp(128, 128, 128), m_second(64, 64, 64)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Led::SetLampColor(const QColor &color)
{
    if (color == m_lamp)
        return;
    m_lamp = color;
    update();
}

void Led::SetSecondColor(const QColor &color)
{
    if (color == m_second)
        return;
    m_second = color;
    update();
}

QSize Led::sizeHint() const
{
    return {16, 16};
}

void Led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) - 1.0;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    // A faint light spot towards the upper left makes the lamp read as a dome;
    // a strong one would make a dark (off) lamp look lit.
    QRadialGradient glow(lamp.center(), side / 2.0,
                         lamp.topLeft() + QPointF(side * 0.35, side * 0.35));
    glow.setColorAt(0.0, m_lamp.lighter(125));
    glow.setColorAt(1.0, m_lamp);
    painter.setBrush(glow);
    painter.setPen(QPen(m_second, qMax(1.0, side / 10.0)));
    painter.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));
}
