/*
 * Paints the encoder picture: a 2-pixel shaft from the left edge to a filled disc at (12.5, 9.5),
 * then twelve short radial slot marks and a dark hub. From the disc's lower rim, a 1-pixel signal
 * line runs straight down at SignalX to the widget's bottom edge. Only these strokes cover the
 * widget, because its background is translucent.
 */
#include "scheme/windows/EncoderPicture.h"

#include <QPainter>

#include <cmath>

namespace {
const QColor Ink(30, 38, 48);
const QColor DiscFill(236, 242, 249);
// The motor's shaft height, from the top of the picture.
constexpr double ShaftY = 9.5;
constexpr double DiscX = 12.5;
constexpr double DiscRadius = 8.0;
}

EncoderPicture::EncoderPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void EncoderPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifted half a pixel right, so the 1-pixel vertical signal line at x 19 falls centred on a
    // pixel column instead of across two.
    painter.translate(0.5, 0.0);
    const QPointF disc(DiscX, ShaftY);
    painter.setPen(QPen(Ink, 2.0));
    painter.drawLine(QPointF(0, ShaftY), disc);
    painter.setPen(QPen(Ink, 1.0));
    painter.setBrush(DiscFill);
    painter.drawEllipse(disc, DiscRadius, DiscRadius);
    // The slots of the disc, and its hub.
    for (int i = 0; i < 12; ++i) {
        // Steps of pi/6 (30 degrees) give twelve slots round the circle, each a stroke 3 pixels
        // long running inward from the rim.
        const double a = i * M_PI / 6;
        const QPointF u(std::cos(a), std::sin(a));
        painter.drawLine(disc + u * (DiscRadius - 3.0), disc + u * DiscRadius);
    }
    painter.setBrush(Ink);
    painter.drawEllipse(disc, 1.6, 1.6);
    // The signal line starts where x = SignalX meets the disc's lower rim: 9.5 + sqrt(64 - 6.5²) =
    // 9.5 + sqrt(21.75), about 14.2. SignalX must stay within DiscRadius of DiscX, or the root is
    // of a negative number.
    const double top = ShaftY + std::sqrt(DiscRadius * DiscRadius - (SignalX - DiscX) * (SignalX - DiscX));
    painter.drawLine(QPointF(SignalX, top), QPointF(SignalX, height()));
}
