#include "terminal/windows/TerminalPicture.h"

#include "platform/Twips.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace {

// Clamp rows are 300 twips apart on both pictures.
constexpr int RowHeight = 20;
constexpr int ClampWidth = 40;

const QColor Housing(217, 212, 199);
const QColor HousingEdge(120, 116, 106);
const QColor Print(30, 30, 30);
const QColor Line(0, 0, 0);

struct PictureSize {
    TerminalPicture::Kind kind;
    QSize twips;
};
const std::array<PictureSize, 7> Sizes{{
    {TerminalPicture::TerminalStrip, {2250, 4515}},
    {TerminalPicture::BoardClamps, {600, 2490}},
    {TerminalPicture::RelayEnergized, {1140, 705}},
    {TerminalPicture::RelayReleased, {1140, 705}},
    {TerminalPicture::InversionMark, {180, 75}},
    {TerminalPicture::SubD9, {795, 375}},
    {TerminalPicture::SubD15, {1155, 375}},
}};

// The printed labels of the strip beside their clamp's row, at x pixels:
// the analog labels stand above the value shown beside their bar, the
// supply and ground labels right beside their clamp.
struct StripLabel {
    int clamp;
    int x;
    const char *text;
};
constexpr int StripClamps = 15;
const std::array<StripLabel, 5> StripLabels{{
    {1, 78, "Analog In"},
    {3, 46, "+10 V"},
    {4, 46, "+12 V"},
    {10, 46, "Dig. In. Gnd."},
    {12, 78, "Analog Out"},
}};
// The strip's groups end after these clamps: analog input and supplies,
// digital inputs, their ground, analog output, relay.
const std::array<int, 4> StripGroupEnds{4, 9, 10, 12};

// The extension board: a pair of clamps per terminal, inputs from the top,
// outputs after a gap.
struct BoardRow {
    const char *label;
    int top;
};
const std::array<BoardRow, 8> BoardRows{{
    {"E1", 0}, {"E2", 20}, {"E3", 40}, {"E4", 60}, {"E5", 80},
    {"O1", 105}, {"O2", 125}, {"O3", 145},
}};

// The relay beside clamps 13 to 15: the wires of the three clamps (13 the
// contact closed while released, 14 the common, 15 the contact closed while
// energized) at these heights in the picture.
constexpr int RelayUpperWire = 3;
constexpr int RelayCommonWire = 23;
constexpr int RelayLowerWire = 43;
constexpr QPointF RelayPivot(14.0, RelayCommonWire);
constexpr double RelayContactX = 38.0;
constexpr QRectF RelayCoil(52.5, 12.5, 20.0, 22.0);
const QColor CoilEnergized(255, 0, 0);

// A Sub-D socket: its pin count and the pin pitch in pixels.
constexpr double PinPitch = 6.0;

QFont PictureFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void DrawScrew(QPainter &painter, QPointF centre, double radius)
{
    QRadialGradient head(centre, radius, centre - QPointF(radius / 3.0, radius / 3.0));
    head.setColorAt(0.0, QColor(236, 238, 240));
    head.setColorAt(1.0, QColor(132, 138, 146));
    painter.setPen(QPen(QColor(70, 72, 76), 1.0));
    painter.setBrush(head);
    painter.drawEllipse(centre, radius, radius);
    // The slot, turned a little as on a tightened screw.
    painter.setPen(QPen(QColor(60, 62, 66), 1.4));
    painter.drawLine(centre + QPointF(-radius * 0.6, radius * 0.3), centre + QPointF(radius * 0.6, -radius * 0.3));
}

void DrawClampBody(QPainter &painter, const QRectF &body)
{
    painter.setPen(QPen(HousingEdge, 1.0));
    painter.setBrush(Housing);
    painter.drawRect(body);
}

void DrawTerminalStrip(QPainter &painter, const QSize &size)
{
    painter.setFont(PictureFont(10));
    for (int clamp = 1; clamp <= StripClamps; ++clamp) {
        const int top = (clamp - 1) * RowHeight;
        DrawClampBody(painter, QRectF(0.5, top + 0.5, ClampWidth - 1, RowHeight - 1));
        painter.setPen(Print);
        painter.drawText(QRect(1, top, 17, RowHeight), Qt::AlignCenter, QString::number(clamp));
        DrawScrew(painter, QPointF(29.0, top + RowHeight / 2.0), 6.5);
    }
    // A heavier line between the groups of the strip.
    painter.setPen(QPen(HousingEdge.darker(160), 2.0));
    for (int clamp : StripGroupEnds)
        painter.drawLine(QPointF(0.0, clamp * RowHeight), QPointF(ClampWidth, clamp * RowHeight));

    painter.setFont(PictureFont(11));
    painter.setPen(Print);
    for (const StripLabel &label : StripLabels) {
        const int top = (label.clamp - 1) * RowHeight;
        painter.drawText(QRect(label.x, top, size.width() - label.x, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(label.text));
    }
}

void DrawBoardClamps(QPainter &painter)
{
    painter.setFont(PictureFont(10, true));
    for (const BoardRow &row : BoardRows) {
        DrawClampBody(painter, QRectF(0.5, row.top + 0.5, ClampWidth - 1, RowHeight - 1));
        painter.setPen(Print);
        painter.drawText(QRect(1, row.top, 16, RowHeight), Qt::AlignCenter, QString::fromLatin1(row.label));
        DrawScrew(painter, QPointF(23.0, row.top + RowHeight / 2.0), 5.0);
        DrawScrew(painter, QPointF(34.0, row.top + RowHeight / 2.0), 5.0);
    }
}

void DrawRelay(QPainter &painter, bool energized)
{
    painter.setPen(QPen(Line, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The two fixed contacts: a wire from each clamp bent towards the blade.
    painter.drawPolyline(QPolygonF({QPointF(0, RelayUpperWire), QPointF(RelayContactX, RelayUpperWire),
                                    QPointF(RelayContactX, RelayUpperWire + 5)}));
    painter.drawPolyline(QPolygonF({QPointF(0, RelayLowerWire), QPointF(RelayContactX, RelayLowerWire),
                                    QPointF(RelayContactX, RelayLowerWire - 5)}));
    // The common with its blade resting on one of them.
    painter.drawLine(QPointF(0, RelayCommonWire), RelayPivot);
    const QPointF bladeEnd(RelayContactX + 1.0, energized ? RelayLowerWire - 5.0 : RelayUpperWire + 5.0);
    painter.drawLine(RelayPivot, bladeEnd);
    painter.setBrush(Line);
    painter.drawEllipse(RelayPivot, 1.8, 1.8);

    // The coil, linked to the blade.
    painter.setPen(QPen(Line, 1.0, Qt::DashLine));
    const QPointF bladeMiddle = (RelayPivot + bladeEnd) / 2.0;
    painter.drawLine(bladeMiddle, QPointF(RelayCoil.left(), RelayCoil.center().y()));
    painter.setPen(QPen(Line, 1.5));
    painter.setBrush(energized ? QBrush(CoilEnergized) : QBrush(Qt::white));
    painter.drawRect(RelayCoil);
}

void DrawInversionMark(QPainter &painter, const QSize &size, bool notRead)
{
    // The bar of a negated signal, its ends turned down.
    QPen pen(Line, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (notRead) {
        pen.setColor(QColor(120, 120, 120));
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({1.5, 1.5});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double right = size.width() - 1.0;
    painter.drawPolyline(QPolygonF({QPointF(1.0, size.height() - 1.0), QPointF(1.0, 1.0), QPointF(right, 1.0),
                                    QPointF(right, size.height() - 1.0)}));
}

void DrawSubD(QPainter &painter, const QSize &size, int pins)
{
    // The flange with its two screw holes.
    const QRectF flange(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    painter.setPen(QPen(QColor(96, 100, 106), 1.0));
    painter.setBrush(QColor(196, 200, 206));
    painter.drawRoundedRect(flange, 3.0, 3.0);
    painter.setBrush(QColor(60, 62, 66));
    const double middle = size.height() / 2.0;
    painter.drawEllipse(QPointF(5.5, middle), 2.8, 2.8);
    painter.drawEllipse(QPointF(size.width() - 5.5, middle), 2.8, 2.8);

    // The D-shaped shell, wider at the row with more pins.
    const int upperPins = (pins + 1) / 2;
    const int lowerPins = pins / 2;
    const double centre = size.width() / 2.0;
    const double upperHalf = (upperPins - 1) * PinPitch / 2.0 + 5.0;
    const double lowerHalf = (lowerPins - 1) * PinPitch / 2.0 + 4.0;
    const double top = 4.0;
    const double bottom = size.height() - 4.0;
    QPainterPath shell;
    shell.moveTo(centre - upperHalf, top);
    shell.lineTo(centre + upperHalf, top);
    shell.lineTo(centre + lowerHalf, bottom);
    shell.lineTo(centre - lowerHalf, bottom);
    shell.closeSubpath();
    painter.setPen(QPen(QColor(70, 72, 76), 1.0));
    painter.setBrush(QColor(38, 40, 44));
    painter.drawPath(shell);

    // The socket's contacts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(212, 176, 80));
    const double upperRow = top + (bottom - top) * 0.3;
    const double lowerRow = top + (bottom - top) * 0.72;
    for (int i = 0; i < upperPins; ++i)
        painter.drawEllipse(QPointF(centre + (i - (upperPins - 1) / 2.0) * PinPitch, upperRow), 1.6, 1.6);
    for (int i = 0; i < lowerPins; ++i)
        painter.drawEllipse(QPointF(centre + (i - (lowerPins - 1) / 2.0) * PinPitch, lowerRow), 1.6, 1.6);
}

} // namespace

TerminalPicture::TerminalPicture(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setFixedSize(Twips::ToPixels(DesignSize(kind)));
}

QSize TerminalPicture::DesignSize(Kind kind)
{
    for (const PictureSize &size : Sizes) {
        if (size.kind == kind)
            return size.twips;
    }
    return {};
}

void TerminalPicture::SetNotRead(bool notRead)
{
    if (notRead == m_notRead)
        return;
    m_notRead = notRead;
    update();
}

void TerminalPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (m_kind) {
    case TerminalStrip: DrawTerminalStrip(painter, size()); break;
    case BoardClamps: DrawBoardClamps(painter); break;
    case RelayEnergized: DrawRelay(painter, true); break;
    case RelayReleased: DrawRelay(painter, false); break;
    case InversionMark: DrawInversionMark(painter, size(), m_notRead); break;
    case SubD9: DrawSubD(painter, size(), 9); break;
    case SubD15: DrawSubD(painter, size(), 15); break;
    }
}
