/*
 * Draws the control diagrams described by the CtrlDiagramTables data onto a widget, from wires,
 * blocks with their symbols, sum points, junction dots and signal texts. Paint scales the tables'
 * Width by Height space to the target size and draws in layers, so that later elements cover
 * earlier ones. WriteSymbol is the one text routine: it splits the symbol markup into runs,
 * shrinks the font until the text fits its box, and clips. The widget keeps the key of the shown
 * diagram and a note; ShowDiagram and ShowNotRead change them and schedule a repaint, and
 * paintEvent draws the diagram and then, while a note is set, a veil and the note.
 */
#include "scheme/windows/CtrlDiagramPicture.h"

#include "platform/RuntimeError.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace CtrlDiagramTables;

namespace {

// Paper also blanks the area under a hop and the box behind the note, so it must stay the
// diagram's background colour.
const QColor Paper(255, 255, 255);
const QColor Ink(30, 38, 48);
const QColor BlockFill(236, 242, 249);
const QColor BlockEdge(47, 62, 82);
const QColor Axis(150, 162, 176);
const QColor Curve(24, 86, 160);

// These are diagram units before Paint's scaling. DrawWire also uses ArrowLength to shorten a line
// so it ends under its arrow head.
constexpr double ArrowLength = 4.5;
constexpr double ArrowHalfWidth = 2.4;
constexpr double HopRadius = 3.0;
constexpr int SignalTextSize = 10;
constexpr int CaptionSize = 10;
// The floor for both WriteSymbol's shrinking and the size of an index.
constexpr int SmallestText = 6;

// The size is set in pixels, so under Paint's scale text grows with the diagram just as the lines
// do.
QFont TextFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// Flat caps stop a line exactly at its end point, which DrawWire's shortening and the arrow heads
// rely on.
QPen Pen(const QColor &color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A symbol text in runs: "_" lowers the next character, or the characters
// in braces after it, to an index; a combining circumflex becomes a hat
// drawn over its letter (the letter is a run of its own).
struct Run {
    QString text;
    bool index = false;
    bool hat = false;
};

// Example: "i_{sq}" gives the runs "i" and index "sq"; "u_d" gives "u" and index "d". A "_" that
// ends the text stays a plain character.
QVector<Run> Runs(const QString &text)
{
    QVector<Run> runs;
    // Consecutive characters of the same kind merge into one run. A hatted letter always gets a
    // run of its own, and no later character joins a hat run.
    auto append = [&runs](QChar c, bool index, bool hat) {
        if (!hat && !runs.isEmpty() && runs.last().index == index && !runs.last().hat)
            runs.last().text += c;
        else
            runs.append({QString(c), index, hat});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 1 < text.size()) {
            // The search starts after the brace, so close > 0 holds exactly when a closing brace
            // exists.
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 2);
            if (text[i + 1] == QLatin1Char('{') && close > 0) {
                for (qsizetype j = i + 2; j < close; ++j)
                    append(text[j], true, false);
                i = close;
            } else {
                append(text[++i], true, false);
            }
            continue;
        }
        // The combining circumflex U+0302 follows its letter; it is consumed here and becomes the
        // run's hat flag instead of being drawn.
        const bool hat = i + 1 < text.size() && text[i + 1] == QChar(0x0302);
        append(text[i], false, hat);
        if (hat)
            ++i;
    }
    return runs;
}

// Index runs are measured at three quarters of the size, not below SmallestText; with integer
// division, 10 gives 7 and 8 gives 6.
double RunsWidth(const QVector<Run> &runs, int pixelSize)
{
    const QFontMetricsF normal(TextFont(pixelSize));
    const QFontMetricsF index(TextFont(qMax(SmallestText, pixelSize * 3 / 4)));
    double width = 0;
    for (const Run &run : runs)
        width += (run.index ? index : normal).horizontalAdvance(run.text);
    return width;
}

// Writes text into box, as large as pixelSize and smaller where the box
// needs it: a symbol never leaves its place.
void WriteSymbol(QPainter &painter, const QRectF &box, const QString &text, int pixelSize, Qt::Alignment align)
{
    const QVector<Run> runs = Runs(text);
    const bool indexed = std::any_of(runs.begin(), runs.end(), [](const Run &run) { return run.index; });
    // An index sits lower than the line by a third of the ascent.
    auto depth = [indexed](int size) {
        const QFontMetricsF metrics(TextFont(size));
        const double index = QFontMetricsF(TextFont(qMax(SmallestText, size * 3 / 4))).descent() + metrics.ascent() / 3;
        return indexed ? qMax(metrics.descent(), index) : metrics.descent();
    };
    // Steps down one pixel until both the width and the ascent plus depth fit. It stops at
    // SmallestText even if the text is still too large, and the clip below then cuts it.
    int size = pixelSize;
    while (size > SmallestText
           && (RunsWidth(runs, size) > box.width() || QFontMetricsF(TextFont(size)).ascent() + depth(size) > box.height()))
        --size;
    const int indexSize = qMax(SmallestText, size * 3 / 4);
    const QFontMetricsF metrics(TextFont(size));
    const double width = RunsWidth(runs, size);
    double x = box.left();
    if (align & Qt::AlignRight)
        x = box.right() - width;
    else if (align & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    // Centres the block from ascent to depth on the box: the baseline lies (ascent − depth) / 2
    // below the box's centre.
    const double baseline = box.center().y() + (metrics.ascent() - depth(size)) / 2;
    painter.save();
    painter.setClipRect(box);
    for (const Run &run : runs) {
        const QFont font = TextFont(run.index ? indexSize : size);
        const double advance = QFontMetricsF(font).horizontalAdvance(run.text);
        painter.setFont(font);
        painter.setPen(Ink);
        // An index is drawn a third of the ascent below the baseline, the same offset the depth
        // lambda reserves room for.
        painter.drawText(QPointF(x, baseline + (run.index ? metrics.ascent() / 3 : 0.0)), run.text);
        if (run.hat) {
            const double cx = x + advance / 2;
            // For size 10 the hat's peak is 2.2 above the x-height and each arm is 2 wide and 1.6
            // lower.
            const double top = baseline - metrics.xHeight() - size * 0.22;
            const double half = size * 0.2;
            painter.setPen(Pen(Ink, qMax(0.8, size / 11.0)));
            painter.drawPolyline(QPolygonF({QPointF(cx - half, top + half * 0.8), QPointF(cx, top),
                                            QPointF(cx + half, top + half * 0.8)}));
        }
        x += advance;
    }
    painter.restore();
}

// A triangle ArrowLength long and twice ArrowHalfWidth wide along the unit direction u. A
// zero-length segment has no direction, so nothing is drawn.
void DrawArrowHead(QPainter &painter, QPointF from, QPointF tip)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * ArrowLength;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawPolygon(QPolygonF({tip, base + n * ArrowHalfWidth, base - n * ArrowHalfWidth}));
}

void DrawWire(QPainter &painter, const Wire &wire)
{
    // A wire of fewer than two points draws nothing.
    if (wire.points.size() < 2)
        return;
    QPolygonF line;
    for (const QPoint &p : wire.points)
        line << QPointF(p);
    // The line stops where the arrow head begins.
    if (wire.arrow) {
        const QPointF tip = line.last();
        const QPointF d = tip - line[line.size() - 2];
        const double length = std::hypot(d.x(), d.y());
        // The end is pulled back by ArrowLength − 0.5, so the flat cap stays hidden inside the
        // head without leaving a gap. A last segment no longer than the head is left as it is.
        if (length > ArrowLength)
            line.last() = tip - d / length * (ArrowLength - 0.5);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Pen(Ink, wire.power ? 2.0 : 1.0));
    painter.drawPolyline(line);
    if (wire.power) {
        // Three strokes across the cable: three phases.
        const QPointF a = wire.points[0], b = wire.points[1];
        // The strokes sit 30 % along the first segment, 3 units apart, each slanting 4 wide by 8
        // tall.
        const QPointF mid = a + (b - a) * 0.3;
        painter.setPen(Pen(Ink, 1.0));
        for (int i = -1; i <= 1; ++i)
            painter.drawLine(mid + QPointF(i * 3.0 - 2.0, 4.0), mid + QPointF(i * 3.0 + 2.0, -4.0));
    }
    // The head is aimed from the unshortened points, so it follows the true direction of the last
    // segment.
    if (wire.arrow)
        DrawArrowHead(painter, wire.points[wire.points.size() - 2], wire.points.last());
}

// The sign boxes of 7 by 9 lie outside the circle: a left input's sign at the upper left, a top
// input's at the upper right, a bottom input's at the lower left.
void DrawSum(QPainter &painter, const Sum &sum)
{
    const QPointF c = sum.centre;
    painter.setPen(Pen(BlockEdge, 1.0));
    painter.setBrush(Paper);
    painter.drawEllipse(c, SumRadius, SumRadius);
    // The classic cross divides the point into its input quadrants.
    const double k = SumRadius * M_SQRT1_2;
    painter.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    painter.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    for (const SumInput &input : sum.inputs) {
        QRectF box;
        switch (input.side) {
        case Side::Left: box = QRectF(c.x() - SumRadius - 7, c.y() - SumRadius - 10, 7, 9); break;
        case Side::Top: box = QRectF(c.x() + 2, c.y() - SumRadius - 10, 7, 9); break;
        case Side::Bottom: box = QRectF(c.x() - SumRadius - 7, c.y() + SumRadius, 7, 9); break;
        }
        // U+2212 is the typographic minus, as wide as the plus.
        WriteSymbol(painter, box, input.minus ? QStringLiteral("\u2212") : QStringLiteral("+"), 10, Qt::AlignHCenter);
    }
}

// Light axes of a small characteristic: origin at (x, y).
void DrawAxes(QPainter &painter, const QRectF &area, QPointF origin)
{
    painter.setPen(Pen(Axis, 0.8));
    painter.drawLine(QPointF(area.left(), origin.y()), QPointF(area.right(), origin.y()));
    painter.drawLine(QPointF(origin.x(), area.top()), QPointF(origin.x(), area.bottom()));
}

void DrawCurve(QPainter &painter, const QPolygonF &curve)
{
    painter.setPen(Pen(Curve, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
}

// A characteristic y = f(x) over axes at the bottom left of area, both
// running from 0 to 1 across it.
void DrawCharacteristic(QPainter &painter, const QRectF &area, const std::function<double(double)> &f)
{
    DrawAxes(painter, area, area.bottomLeft());
    constexpr int Steps = 16;
    QPolygonF curve;
    for (int i = 0; i <= Steps; ++i) {
        const double t = static_cast<double>(i) / Steps;
        curve << QPointF(area.left() + t * area.width(), area.bottom() - f(t) * (area.height() - 2));
    }
    DrawCurve(painter, curve);
}

void DrawSymbol(QPainter &painter, const Block &block, const QRectF &r)
{
    const QPointF c = r.center();
    switch (block.symbol) {
    case Symbol::None:
    case Symbol::Motor:
        break;
    case Symbol::Selector: {
        // Four contacts 8.6 apart around the centre (offsets −12.9, −4.3, 4.3, 12.9). The arm runs
        // from the pivot to the second contact from the top.
        const double contactX = r.left() + 9;
        const double pivotX = r.right() - 10;
        painter.setPen(Pen(Ink, 1.0));
        for (int i = 0; i < 4; ++i) {
            const double y = c.y() + (i - 1.5) * 8.6;
            painter.setBrush(Paper);
            painter.drawLine(QPointF(r.left() + 3, y), QPointF(contactX - 1.6, y));
            painter.drawEllipse(QPointF(contactX, y), 1.6, 1.6);
        }
        painter.drawLine(QPointF(pivotX, c.y()), QPointF(contactX + 1.6, c.y() - 0.5 * 8.6));
        painter.drawLine(QPointF(pivotX, c.y()), QPointF(r.right(), c.y()));
        painter.setBrush(Ink);
        painter.drawEllipse(QPointF(pivotX, c.y()), 1.6, 1.6);
        break;
    }
    case Symbol::Limiter:
        // A limiter: flat, rising between ±8 of the centre, then flat again, 11 units above and
        // below the centre.
        DrawAxes(painter, r.adjusted(4, 6, -4, -6), c);
        DrawCurve(painter, QPolygonF({QPointF(r.left() + 5, c.y() + 11), QPointF(c.x() - 8, c.y() + 11),
                                      QPointF(c.x() + 8, c.y() - 11), QPointF(r.right() - 5, c.y() - 11)}));
        break;
    case Symbol::Ramp: {
        const QPointF origin(r.left() + 8, r.bottom() - 9);
        DrawAxes(painter, QRectF(origin.x(), r.top() + 7, r.width() - 14, origin.y() - r.top() - 7), origin);
        const double top = r.top() + 11;
        DrawCurve(painter, QPolygonF({origin, QPointF(r.left() + 22, top), QPointF(r.right() - 22, top),
                                      QPointF(r.right() - 8, origin.y())}));
        break;
    }
    case Symbol::Trajectory:
        // Smoothstep t²(3 − 2t): it starts and ends flat, and 0.5 maps to 0.5.
        DrawCharacteristic(painter, r.adjusted(3, 5, -3, -5), [](double t) { return t * t * (3 - 2 * t); });
        break;
    case Symbol::Controller: {
        // The caption on the left of the top line, "PI" on its right, the
        // step response below: a jump, then the integral's ramp.
        WriteSymbol(painter, QRectF(r.right() - 20, r.top() + 2, 17, 11), QStringLiteral("PI"), 9, Qt::AlignRight);
        // The step response rises at the origin plus 3 to 45 % of the height, then ramps straight
        // to the top right corner.
        const QRectF s(r.left() + 6, r.top() + 15, r.width() - 12, r.height() - 19);
        const QPointF origin(s.left() + 4, s.bottom());
        DrawAxes(painter, QRectF(s.left(), s.top(), s.width(), s.height()), origin);
        DrawCurve(painter, QPolygonF({QPointF(s.left(), origin.y()), QPointF(origin.x() + 3, origin.y()),
                                      QPointF(origin.x() + 3, s.bottom() - s.height() * 0.45),
                                      QPointF(s.right(), s.top() + 1)}));
        break;
    }
    case Symbol::Inverter: {
        const QRectF s = r.adjusted(3, 3, -3, -3);
        painter.setPen(Pen(BlockEdge, 1.0));
        // The diagonal separates the DC side (upper left) from the AC side (lower right).
        painter.drawLine(s.bottomLeft(), s.topRight());
        // "=" upper left, "~" lower right.
        const QPointF dc(s.left() + s.width() * 0.3, s.top() + s.height() * 0.28);
        painter.setPen(Pen(Ink, 1.4));
        painter.drawLine(dc + QPointF(-6, -2), dc + QPointF(6, -2));
        painter.drawLine(dc + QPointF(-6, 2), dc + QPointF(6, 2));
        const QPointF ac(s.left() + s.width() * 0.7, s.top() + s.height() * 0.72);
        QPainterPath wave;
        wave.moveTo(ac + QPointF(-7, 0));
        wave.cubicTo(ac + QPointF(-4, -6), ac + QPointF(-1, -6), ac);
        wave.cubicTo(ac + QPointF(1, 6), ac + QPointF(4, 6), ac + QPointF(7, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
        break;
    }
    case Symbol::VfCurve: {
        const QPointF origin(r.left() + 9, r.bottom() - 8);
        DrawAxes(painter, QRectF(origin.x(), r.top() + 5, r.right() - 5 - origin.x(), origin.y() - r.top() - 5), origin);
        WriteSymbol(painter, QRectF(r.left() + 1, r.top() + 3, 8, 10), QStringLiteral("U"), 8, Qt::AlignHCenter);
        WriteSymbol(painter, QRectF(r.right() - 10, origin.y(), 8, 8), QStringLiteral("f"), 8, Qt::AlignHCenter);
        const double top = r.top() + 12;
        DrawCurve(painter, QPolygonF({QPointF(origin.x(), origin.y() - 7), QPointF(r.left() + 42, top),
                                      QPointF(r.right() - 6, top)}));
        break;
    }
    case Symbol::MagnetisingCurve:
        // Normalised so that f(1) = 1; f(0.5) = tanh(1.3) / tanh(2.6) ≈ 0.87, a saturating curve.
        DrawCharacteristic(painter, r.adjusted(7, 5, -5, -6), [](double t) { return std::tanh(2.6 * t) / std::tanh(2.6); });
        break;
    case Symbol::DcBrake: {
        // Direct current: a full line over a broken one.
        const QPointF m(c.x(), r.top() + r.height() * 0.62);
        painter.setPen(Pen(Ink, 1.4));
        painter.drawLine(m + QPointF(-10, -3), m + QPointF(10, -3));
        for (int i = 0; i < 3; ++i)
            painter.drawLine(m + QPointF(-10 + i * 7.5, 3), m + QPointF(-5 + i * 7.5, 3));
        break;
    }
    }
}

void DrawBlock(QPainter &painter, const Block &block)
{
    const QRectF r(block.rect);
    if (block.symbol == Symbol::Motor) {
        // A circle in the smaller side of the rectangle, half a unit inside it.
        const double radius = qMin(r.width(), r.height()) / 2 - 0.5;
        painter.setPen(Pen(BlockEdge, 1.2));
        painter.setBrush(BlockFill);
        painter.drawEllipse(r.center(), radius, radius);
        WriteSymbol(painter, QRectF(r.left(), r.top() + 10, r.width(), 16), QStringLiteral("M"), 14, Qt::AlignHCenter);
        WriteSymbol(painter, QRectF(r.left(), r.top() + 27, r.width(), 12), QStringLiteral("3~"), 10, Qt::AlignHCenter);
        return;
    }
    painter.setPen(Pen(BlockEdge, 1.0));
    painter.setBrush(BlockFill);
    painter.drawRect(r);
    if (block.symbol == Symbol::None) {
        // A single sign (the integrator's) fills its block.
        const int size = block.caption.size() == 1 ? qRound(r.height() * 0.75) : CaptionSize + 1;
        WriteSymbol(painter, r.adjusted(2, 1, -2, -1), block.caption, size, Qt::AlignHCenter);
        return;
    }
    // A controller keeps the right of its top line for "PI".
    const double captionWidth = r.width() - (block.symbol == Symbol::Controller ? 24 : 6);
    if (!block.caption.isEmpty())
        WriteSymbol(painter, QRectF(r.left() + 3, r.top() + 1, captionWidth, 16), block.caption, CaptionSize, Qt::AlignLeft);
    DrawSymbol(painter, block, r);
}

// A crossing without a junction: the horizontal line hops over the vertical.
void DrawHop(QPainter &painter, QPointF p)
{
    // Blanks a rectangle over the crossing to erase both lines there, redraws the vertical line
    // across the gap, then draws an upper semicircle (Qt angles in sixteenths of a degree, 0 to
    // 180 degrees) for the horizontal line.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawRect(QRectF(p.x() - HopRadius - 0.5, p.y() - HopRadius - 1, 2 * HopRadius + 1, 2 * HopRadius + 2));
    painter.setPen(Pen(Ink, 1.0));
    painter.drawLine(QPointF(p.x(), p.y() - HopRadius - 1), QPointF(p.x(), p.y() + HopRadius + 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(p.x() - HopRadius, p.y() - HopRadius, 2 * HopRadius, 2 * HopRadius), 0, 180 * 16);
}

} // namespace

// paintEvent fills the whole rectangle on every path, which is what the opaque attribute promises.
CtrlDiagramPicture::CtrlDiagramPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CtrlDiagramPicture::ShowDiagram(const QString &key)
{
    // An unknown key throws before anything changes. The same key with no note returns without
    // repainting, and a new key also clears the note.
    if (Find(key) == nullptr)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    if (key == m_key && m_note.isEmpty())
        return;
    m_key = key;
    m_note.clear();
    update();
}

void CtrlDiagramPicture::ShowNotRead(const QString &note)
{
    // An empty note removes the veil; an unchanged note causes no repaint.
    if (note == m_note)
        return;
    m_note = note;
    update();
}

void CtrlDiagramPicture::Paint(QPainter &painter, const Diagram &diagram, const QSizeF &size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Paper);
    // The scale is independent per axis, so a widget of another aspect ratio stretches the
    // diagram.
    painter.scale(size.width() / Width, size.height() / Height);
    // Lines one pixel wide fall on whole pixels.
    painter.translate(0.5, 0.5);
    for (const Wire &wire : diagram.wires)
        DrawWire(painter, wire);
    // Hops come after the wires so they can cut through them, blocks and sums cover wire ends, and
    // texts come last so nothing hides them.
    for (const QPoint &hop : Crossings(diagram))
        DrawHop(painter, hop);
    for (const Block &block : diagram.blocks)
        DrawBlock(painter, block);
    for (const Sum &sum : diagram.sums)
        DrawSum(painter, sum);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    for (const QPoint &junction : diagram.junctions)
        painter.drawEllipse(QPointF(junction), 2.0, 2.0);
    for (const Text &text : diagram.texts)
        WriteSymbol(painter, text.box, text.text, SignalTextSize, text.alignRight ? Qt::AlignRight : Qt::AlignLeft);
    painter.restore();
}

void CtrlDiagramPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A key that Find does not know, such as before the first ShowDiagram, leaves plain paper.
    if (const Diagram *diagram = Find(m_key))
        Paint(painter, *diagram, size());
    else
        painter.fillRect(rect(), Paper);
    if (m_note.isEmpty())
        return;
    // A diagram the drive may not run stays in sight only as a shadow.
    painter.fillRect(rect(), QColor(255, 255, 255, 190));
    painter.setFont(TextFont(2 * CaptionSize));
    // The note's box gets a margin of 8 by 2 and a solid paper fill, so the note stays readable
    // over the shadowed lines.
    const QRect note = painter.boundingRect(rect(), Qt::AlignCenter, m_note).adjusted(-8, -2, 8, 2);
    painter.fillRect(note, Paper);
    painter.setPen(QColor(110, 116, 124));
    painter.drawText(rect(), Qt::AlignCenter, m_note);
}
