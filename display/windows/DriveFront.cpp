/*
 * Paints a fixed picture of the drive's front: a shaded housing with bevelled edges, four screws,
 * the recessed window around the display panel, cooling slots, the labels and sockets of the two
 * LEDs, and three keypad keys. It keeps no state; every paint draws the whole picture from
 * constants. A press with any button is passed on as MouseDown, without its position. The panel
 * and LED widgets are children laid over this picture, so their positions must match the window
 * and sockets drawn here.
 */
#include "display/windows/DriveFront.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Vertical gradient of the housing, top to bottom.
const QColor HousingTop(78, 86, 96);
const QColor HousingBottom(48, 54, 62);
const QColor Bezel(22, 24, 28);
// Colour of printed symbols and labels.
const QColor Print(214, 220, 226);

void DrawScrew(QPainter &painter, QPointF centre)
{
    painter.setPen(QPen(QColor(30, 32, 36), 1.0));
    // The focal point sits up and left of the centre, so the head's highlight falls toward the
    // upper left.
    QRadialGradient head(centre, 4.0, centre - QPointF(1.5, 1.5));
    head.setColorAt(0.0, QColor(200, 204, 210));
    head.setColorAt(1.0, QColor(110, 116, 124));
    painter.setBrush(head);
    painter.drawEllipse(centre, 3.5, 3.5);
    // A cross slot, 4 pixels each way.
    painter.drawLine(centre + QPointF(-2.0, 0.0), centre + QPointF(2.0, 0.0));
    painter.drawLine(centre + QPointF(0.0, -2.0), centre + QPointF(0.0, 2.0));
}

// A keypad key with its symbol: 0 up, 1 down, 2 the enter key.
void DrawKey(QPainter &painter, const QRectF &key, int symbol)
{
    // The face darkens from the top edge to the bottom.
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    face.setColorAt(0.0, QColor(120, 128, 138));
    face.setColorAt(1.0, QColor(70, 76, 84));
    painter.setPen(QPen(QColor(24, 26, 30), 1.0));
    painter.setBrush(face);
    painter.drawRoundedRect(key, 4.0, 4.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Print);
    const QPointF c = key.center();
    // Any symbol other than 0 or 1 draws the enter arrow.
    if (symbol == 0) {
        painter.drawPolygon(QPolygonF({c + QPointF(0, -4), c + QPointF(5, 3), c + QPointF(-5, 3)}));
    } else if (symbol == 1) {
        painter.drawPolygon(QPolygonF({c + QPointF(0, 4), c + QPointF(5, -3), c + QPointF(-5, -3)}));
    } else {
        // The enter arrow: a stroke down from the upper right, then left, ending in a filled head
        // that points left at c - 5.
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(5, -4));
        arrow.lineTo(c + QPointF(5, 1));
        arrow.lineTo(c + QPointF(-2, 1));
        painter.setPen(QPen(Print, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arrow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Print);
        painter.drawPolygon(QPolygonF({c + QPointF(-5, 1), c + QPointF(-1, -2.5), c + QPointF(-1, 4.5)}));
    }
}

} // namespace

DriveFront::DriveFront(QWidget *parent) : QWidget(parent)
{
    setFixedSize(PictureWidth, PictureHeight);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DriveFront::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Needed for the rounded keys, screws and sockets; the half-pixel offsets below put one-pixel
    // lines on pixel centres so they stay crisp.
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient housing(0, 0, 0, height());
    housing.setColorAt(0.0, HousingTop);
    housing.setColorAt(1.0, HousingBottom);
    painter.fillRect(rect(), housing);
    // Light edges at the top and left and dark ones at the bottom and right give the housing a
    // raised look.
    painter.setPen(QPen(QColor(120, 128, 138), 1.0));
    painter.drawLine(QPointF(0.5, 0.5), QPointF(width() - 0.5, 0.5));
    painter.drawLine(QPointF(0.5, 0.5), QPointF(0.5, height() - 0.5));
    painter.setPen(QPen(QColor(20, 22, 26), 1.0));
    painter.drawLine(QPointF(width() - 0.5, 0.5), QPointF(width() - 0.5, height() - 0.5));
    painter.drawLine(QPointF(0.5, height() - 0.5), QPointF(width() - 0.5, height() - 0.5));

    // One screw 9 pixels in from each corner.
    for (const QPointF &screw : {QPointF(9, 9), QPointF(width() - 9, 9), QPointF(9, height() - 9),
                                 QPointF(width() - 9, height() - 9)})
        DrawScrew(painter, screw);

    // The recessed window the panel sits in (the panel stands at 43, 29).
    const QRectF window(36.5, 22.5, 201, 85);
    painter.setPen(QPen(QColor(130, 138, 148), 1.0));
    painter.setBrush(Bezel);
    painter.drawRoundedRect(window, 5.0, 5.0);
    painter.setPen(QPen(QColor(8, 8, 10), 1.0));
    painter.setBrush(Qt::NoBrush);
    // This dark rim runs one pixel outside the panel: a 187 x 71 panel at 43, 29 ends at 230, 100,
    // inside 41.5 to 231.5 by 27.5 to 101.5.
    painter.drawRect(QRectF(41.5, 27.5, 190, 74));

    // Cooling slots between the window and the LEDs.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(28, 31, 36));
    // Eleven slots at a 17.5-pixel pitch from x 42; the last spans x 217 to 228.
    for (int i = 0; i < 11; ++i)
        painter.drawRoundedRect(QRectF(42 + 17.5 * i, 116, 11, 4), 2.0, 2.0);

    // The LEDs stand at (59, 146) and (123, 146); their names above them.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Print);
    // Each 60-pixel label box is centred on its socket's x, 67 or 131.
    painter.drawText(QRectF(37, 129, 60, 12), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("operate"));
    painter.drawText(QRectF(101, 129, 60, 12), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("error"));
    painter.setPen(QPen(QColor(26, 28, 32), 1.0));
    painter.setBrush(QColor(34, 37, 42));
    // Sockets of radius 10.5 centred 8 pixels right and down of the LED positions.
    painter.drawEllipse(QPointF(67, 154), 10.5, 10.5);
    painter.drawEllipse(QPointF(131, 154), 10.5, 10.5);

    // Three 26-pixel keys at a 30-pixel pitch.
    DrawKey(painter, QRectF(172.5, 139.5, 26, 22), 0);
    DrawKey(painter, QRectF(202.5, 139.5, 26, 22), 1);
    DrawKey(painter, QRectF(232.5, 139.5, 26, 22), 2);
}

void DriveFront::mousePressEvent(QMouseEvent *event)
{
    // Any button is reported, the owner decides which ones matter.
    emit MouseDown(event->button());
}
