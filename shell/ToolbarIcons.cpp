/*
 * ToolbarIcon finds key in a table of drawing functions, built once, and paints the picture twice,
 * at scale 1 and 2, into transparent pixmaps. Each pixmap's device pixel ratio equals its scale,
 * so both report a 16 x 16 logical size and Qt picks the sharper one on high-density screens.
 * Every drawer paints in 16-unit grid coordinates and sets its own pen and brush; render gives
 * each call a fresh painter, so no state carries from one picture to the next.
 */
#include "shell/ToolbarIcons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Every picture is drawn on a 16 x 16 grid.
using Drawer = std::function<void(QPainter &)>;

// Shared colours; pictures needing a one-off shade create it in place.
const QColor Ink(40, 40, 40);
const QColor Paper(250, 250, 245);
const QColor Folder(230, 190, 80);
const QColor Blue(40, 90, 170);
const QColor Green(30, 150, 60);
const QColor Red(200, 40, 40);

void folder(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Folder);
    QPainterPath path;
    // Half-unit coordinates centre the thin outline on a pixel at scale 1, so the antialiased edge
    // stays crisp.
    path.moveTo(1.5, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

void roundLetter(QPainter &p, const QColor &colour, const QString &letter)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font = p.font();
    // The pixel size is in grid units: the painter's scale makes it 20 real pixels at scale 2.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text uses the circle's rectangle, so the letter is centred in the disc.
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void display(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setPen(QPen(QColor(255, 60, 40), 1.2));
    // Three digits at x = 3.5, 7 and 10.5; the right side of the last lands at 12.5, inside the
    // box that ends at 14.5.
    for (int digit = 0; digit < 3; ++digit) {
        const qreal x = 3.5 + digit * 3.5;
        p.drawLine(QPointF(x, 5.5), QPointF(x + 2, 5.5));
        p.drawLine(QPointF(x, 8), QPointF(x + 2, 8));
        p.drawLine(QPointF(x, 10.5), QPointF(x + 2, 10.5));
        p.drawLine(QPointF(x + 2, 5.5), QPointF(x + 2, 10.5));
    }
}

void controlScheme(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 5.5, 4, 5));
    p.drawRect(QRectF(10.5, 5.5, 4, 5));
    p.setPen(QPen(Blue, 1.2));
    // The forward line joins the two boxes; the next three lines run a feedback loop from under
    // the right box back to the left one.
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(12.5, 10.5), QPointF(12.5, 14));
    p.drawLine(QPointF(12.5, 14), QPointF(3.5, 14));
    p.drawLine(QPointF(3.5, 14), QPointF(3.5, 10.5));
    // Two short strokes meet at (10, 8) and form the arrowhead into the right box.
    p.drawLine(QPointF(8.5, 6.5), QPointF(10, 8));
    p.drawLine(QPointF(8.5, 9.5), QPointF(10, 8));
}

void terminal(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(60, 140, 60));
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(QColor(200, 200, 200));
    // Circles start at x = 2.5, 5.5, 8.5 and 11.5; the last ends at 14, inside the strip.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(2.5 + i * 3, 6.5, 2.5, 2.5));
}

void extensionBoard(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(40, 120, 70));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(4.5, 5.5, 7, 5));
    p.setPen(QPen(QColor(220, 180, 60), 1));
    for (int i = 0; i < 4; ++i) {
        // Pin x positions 5.5, 7.2, 8.9 and 10.6 all fall within the chip (4.5 to 11.5); each pin
        // runs from the board edge to the chip, above and below.
        p.drawLine(QPointF(5.5 + i * 1.7, 3), QPointF(5.5 + i * 1.7, 5.5));
        p.drawLine(QPointF(5.5 + i * 1.7, 10.5), QPointF(5.5 + i * 1.7, 13));
    }
}

void parameterList(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(Blue, 1));
    for (int i = 0; i < 5; ++i) {
        // Rows at y = 4, 6.2, 8.4, 10.6 and 12.8, all inside the sheet (1.5 to 14.5).
        const qreal y = 4 + i * 2.2;
        p.drawLine(QPointF(4, y), QPointF(6, y));
        p.drawLine(QPointF(7, y), QPointF(12, y));
    }
}

void recorder(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(20, 40, 20));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    QPainterPath wave;
    wave.moveTo(2.5, 8);
    // Two cubic halves form one wave centred on y = 8, rising toward 2 and falling toward 14.
    wave.cubicTo(5, 2, 6, 2, 8, 8);
    wave.cubicTo(10, 14, 11, 14, 13.5, 8);
    p.setPen(QPen(QColor(90, 240, 90), 1.2));
    // Without clearing the brush the open path would be filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void configure(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(150, 150, 160));
    QPainterPath gear;
    for (int tooth = 0; tooth < 8; ++tooth) {
        QTransform turn;
        turn.translate(8, 8);
        turn.rotate(tooth * 45.0);
        // Each tooth is a 3 x 3 square 4 to 7 units out from the centre, turned by 45 degree
        // steps; the radius-5 disc below overlaps the teeth so they join it.
        gear.addPolygon(turn.map(QPolygonF(QRectF(-1.5, -7, 3, 3))));
    }
    gear.addEllipse(QPointF(8, 8), 5, 5);
    gear.setFillRule(Qt::WindingFill);
    // Winding fill with simplified() merges teeth and disc into one outline, so the pen draws no
    // seams where they overlap.
    p.drawPath(gear.simplified());
    p.setBrush(Paper);
    // The hole is painted over the gear afterwards rather than cut out of it.
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

void startComm(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
}

void stopComm(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Red);
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
}

void exitProgram(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    // The thicker red arrow leaves the door at x = 8 and points out to the right edge.
    p.setPen(QPen(Red, 1.6));
    p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
}

void saveFile(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Blue);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    // Drawn last, the grey label sits in front of the blue body.
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void print(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Paper);
    // The output sheet is drawn after the printer body so it appears in front of it.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

void openApplication(QPainter &p)
{
    // Reuses the folder and adds a blue disc over its lower right.
    folder(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QRectF(8, 7.5, 5, 5));
}

void options(QPainter &p)
{
    p.setPen(QPen(Ink, 1.2));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 4 + i * 4;
        p.drawLine(QPointF(2, y), QPointF(14, y));
    }
    p.setBrush(Blue);
    p.setPen(QPen(Ink, 0.8));
    // The slider knobs are drawn after the lines so they cover them.
    p.drawRect(QRectF(4, 2.5, 3, 3));
    p.drawRect(QRectF(9, 6.5, 3, 3));
    p.drawRect(QRectF(6, 10.5, 3, 3));
}

const QHash<QString, Drawer> &drawers()
{
    // Built on the first call only; the lambdas bind a colour and letter to roundLetter. A key not
    // listed here gets an empty icon.
    static const QHash<QString, Drawer> table{
        {QStringLiteral("OpenAppFile"), openApplication},
        {QStringLiteral("OpenFile"), folder},
        {QStringLiteral("SaveFile"), saveFile},
        {QStringLiteral("Print"), print},
        {QStringLiteral("Display"), display},
        {QStringLiteral("CtrlScheme"), controlScheme},
        {QStringLiteral("Terminal"), terminal},
        {QStringLiteral("ExtBoard"), extensionBoard},
        {QStringLiteral("ParamList"), parameterList},
        {QStringLiteral("Recorder"), recorder},
        {QStringLiteral("OpenConfig"), configure},
        {QStringLiteral("TorqueMode"), [](QPainter &p) { roundLetter(p, QColor(170, 80, 30), QStringLiteral("T")); }},
        {QStringLiteral("VelocityMode"), [](QPainter &p) { roundLetter(p, QColor(30, 120, 170), QStringLiteral("V")); }},
        {QStringLiteral("PosingMode"), [](QPainter &p) { roundLetter(p, QColor(110, 60, 160), QStringLiteral("P")); }},
        {QStringLiteral("HomingMode"), [](QPainter &p) { roundLetter(p, QColor(40, 130, 90), QStringLiteral("H")); }},
        {QStringLiteral("StatusWord"), [](QPainter &p) { roundLetter(p, QColor(90, 90, 90), QStringLiteral("S")); }},
        {QStringLiteral("StartComm"), startComm},
        {QStringLiteral("StopComm"), stopComm},
        {QStringLiteral("Options"), options},
        {QStringLiteral("Exit"), exitProgram},
    };
    return table;
}

QPixmap render(const Drawer &draw, int scale)
{
    QPixmap pixmap(16 * scale, 16 * scale);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // With the painter scaled, a drawer's grid unit becomes scale pixels: a 16-unit line spans 32
    // pixels at scale 2.
    painter.scale(scale, scale);
    draw(painter);
    // The painter is ended before the pixmap is changed and returned.
    painter.end();
    // A 32 x 32 pixmap with ratio 2 reports a 16 x 16 logical size, matching the scale-1 one.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QIcon ToolbarIcon(const QString &key)
{
    // One lookup; found is reused for both renderings.
    const auto found = drawers().constFind(key);
    if (found == drawers().constEnd())
        return {};
    QIcon icon;
    icon.addPixmap(render(*found, 1));
    icon.addPixmap(render(*found, 2));
    return icon;
}
