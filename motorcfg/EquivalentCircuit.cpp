/*
 * Draws the equivalent-circuit pictures into white ARGB images of one fixed size and tells where
 * each value box goes. statorPicture draws the part that both motor types share. Picture and
 * NotReadPicture each start from that image and paint the rest with a painter of their own, set up
 * by begin. Every position comes from the pixel constants below, which ValuePlace reads as well,
 * so an element that is moved keeps its value box beside it.
 */
#include "motorcfg/EquivalentCircuit.h"

#include <QPainter>
#include <QPainterPath>

namespace EquivalentCircuit {

namespace {

// These are pixel coordinates: TopRail and BottomRail are the y of the two horizontal wires, the
// branches are the x of the vertical elements, and each vertical element lies between BranchTop
// and BranchBottom.
constexpr int Width = 660;
constexpr int Height = 200;
constexpr int TopRail = 44;
constexpr int BottomRail = 172;
constexpr int Terminal = 24;
// Room above Rs and Ls for a box as wide as "not read" in any language,
// with its unit.
constexpr int RsLeft = 64, RsRight = 124;
constexpr int LsLeft = 196, LsRight = 276;
constexpr int MagBranch = 320;
constexpr int RotorBranch = 490;
constexpr int SourceBranch = 440;
constexpr int BranchTop = 76, BranchBottom = 136;

// A coil of four turns between two points on a horizontal or vertical line,
// the turns bulging up or to the right.
void coil(QPainter &p, QPointF from, QPointF to)
{
    // Each turn is a half circle on a square one quarter of the span wide. It starts where the
    // path already stands, so no joining line appears. For Ls from x 196 to 276 the step is 20,
    // and each turn rises 10 px above the rail.
    QPainterPath path(from);
    const QPointF step = (to - from) / 4;
    const bool horizontal = step.y() == 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF start = from + step * i;
        const QRectF turn = horizontal ? QRectF(start.x(), start.y() - step.x() / 2, step.x(), step.x())
                                       : QRectF(start.x() - step.y() / 2, start.y(), step.y(), step.y());
        // A horizontal turn starts at its left end (180) and goes clockwise over the top; a
        // vertical turn starts at its top (90) and goes clockwise over the right side.
        path.arcTo(turn, horizontal ? 180 : 90, -180);
    }
    p.drawPath(path);
}

void dot(QPainter &p, QPointF at)
{
    p.save();
    p.setBrush(Qt::black);
    p.drawEllipse(at, 3, 3);
    p.restore();
}

void terminal(QPainter &p, QPointF at)
{
    p.save();
    p.setBrush(Qt::white);
    p.drawEllipse(at, 4, 4);
    p.restore();
}

void arrowHead(QPainter &p, QPointF tip, QPointF direction)
{
    // direction must be a unit vector, so the head is 8 px long and 8 px wide at its base; side is
    // direction turned by a right angle.
    const QPointF back = tip - direction * 8;
    const QPointF side(-direction.y() * 4, direction.x() * 4);
    QPolygonF head;
    head << tip << back + side << back - side;
    p.save();
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    p.restore();
}

void text(QPainter &p, QPointF at, const QString &name, Qt::Alignment align)
{
    // at marks the left edge, the middle or the right edge of the text, as align says, and always
    // its vertical middle. For example, "Rr" with AlignRight at x 476 ends at 476.
    const QRectF box(at.x() - (align & Qt::AlignRight ? 200 : align & Qt::AlignHCenter ? 100 : 0),
                     at.y() - 100, 200, 200);
    p.drawText(box, static_cast<int>(align | Qt::AlignVCenter), name);
}

void begin(QPainter &p, const QFont &font)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setFont(font);
}

// A picture with the terminals, Rs and Ls: what both motor types have.
QImage statorPicture(const QFont &font)
{
    QImage image(PictureSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    // begin has to follow each new QPainter, because a painter starts with the default pen and
    // font and without antialiasing.
    begin(p, font);
    // The stator terminals and the voltage between them.
    terminal(p, QPointF(Terminal, TopRail));
    terminal(p, QPointF(Terminal, BottomRail));
    // The voltage line ends 10 px above the lower terminal, and the arrow tip sits 10 px below the
    // upper one, so both stay clear of the terminal circles of radius 4.
    p.drawLine(QPointF(Terminal, BottomRail - 10), QPointF(Terminal, TopRail + 12));
    arrowHead(p, QPointF(Terminal, TopRail + 10), QPointF(0, -1));
    text(p, QPointF(Terminal + 8, (TopRail + BottomRail) / 2.0), QStringLiteral("U"), Qt::AlignLeft);

    // Rs and Ls in series along the top.
    p.drawLine(QPointF(Terminal + 4, TopRail), QPointF(RsLeft, TopRail));
    // Rs is a box 16 px high centred on the top wire; the wires around it start at Terminal + 4,
    // the edge of the terminal circle.
    p.drawRect(QRectF(RsLeft, TopRail - 8, RsRight - RsLeft, 16));
    text(p, QPointF((RsLeft + RsRight) / 2.0, TopRail + 20), QStringLiteral("Rs"), Qt::AlignHCenter);
    p.drawLine(QPointF(RsRight, TopRail), QPointF(LsLeft, TopRail));
    coil(p, QPointF(LsLeft, TopRail), QPointF(LsRight, TopRail));
    text(p, QPointF((LsLeft + LsRight) / 2.0, TopRail + 20), QStringLiteral("Ls"), Qt::AlignHCenter);
    return image;
}

} // namespace

QSize PictureSize()
{
    return {Width, Height};
}

QImage Picture(MotorType type, const QFont &font)
{
    // Starts from the shared stator image and paints over it with a second painter.
    QImage image = statorPicture(font);
    QPainter p(&image);
    begin(p, font);

    if (type == Induction) {
        // Both wires run on to the rotor branch, and the dots mark where the magnetizing branch
        // joins them.
        p.drawLine(QPointF(LsRight, TopRail), QPointF(RotorBranch, TopRail));
        p.drawLine(QPointF(Terminal + 4, BottomRail), QPointF(RotorBranch, BottomRail));
        dot(p, QPointF(MagBranch, TopRail));
        dot(p, QPointF(MagBranch, BottomRail));
        // The magnetizing branch with its current I0.
        p.drawLine(QPointF(MagBranch, TopRail), QPointF(MagBranch, BranchTop));
        // The I0 arrow points down, with its tip 6 px above the coil.
        arrowHead(p, QPointF(MagBranch, BranchTop - 6), QPointF(0, 1));
        text(p, QPointF(MagBranch - 8, (TopRail + BranchTop) / 2.0), QStringLiteral("I0"), Qt::AlignRight);
        coil(p, QPointF(MagBranch, BranchTop), QPointF(MagBranch, BranchBottom));
        p.drawLine(QPointF(MagBranch, BranchBottom), QPointF(MagBranch, BottomRail));
        // The rotor resistance.
        p.drawLine(QPointF(RotorBranch, TopRail), QPointF(RotorBranch, BranchTop));
        p.drawRect(QRectF(RotorBranch - 8, BranchTop, 16, BranchBottom - BranchTop));
        text(p, QPointF(RotorBranch - 14, (BranchTop + BranchBottom) / 2.0), QStringLiteral("Rr"), Qt::AlignRight);
        p.drawLine(QPointF(RotorBranch, BranchBottom), QPointF(RotorBranch, BottomRail));
    } else {
        // The induced voltage as a source.
        constexpr double radius = 24;
        // The source sits midway between the wires, at y 108, and the wires stop at the circle, 24
        // px above and below its centre.
        const QPointF centre(SourceBranch, (TopRail + BottomRail) / 2.0);
        p.drawLine(QPointF(LsRight, TopRail), QPointF(SourceBranch, TopRail));
        p.drawLine(QPointF(SourceBranch, TopRail), centre - QPointF(0, radius));
        p.drawEllipse(centre, radius, radius);
        // Two cubic curves make one period of a sine-like wave across the middle 24 px of the
        // circle.
        QPainterPath wave(centre - QPointF(12, 0));
        wave.cubicTo(centre + QPointF(-6, -12), centre + QPointF(0, -12), centre);
        wave.cubicTo(centre + QPointF(0, 12), centre + QPointF(6, 12), centre + QPointF(12, 0));
        p.drawPath(wave);
        text(p, centre + QPointF(radius + 8, 0), QStringLiteral("Up"), Qt::AlignLeft);
        p.drawLine(centre + QPointF(0, radius), QPointF(SourceBranch, BottomRail));
        p.drawLine(QPointF(Terminal + 4, BottomRail), QPointF(SourceBranch, BottomRail));
    }
    return image;
}

QImage NotReadPicture(const QFont &font, const QString &notRead, const QColor &grey)
{
    QImage image = statorPicture(font);
    QPainter p(&image);
    begin(p, font);
    p.setPen(grey);
    // notRead is centred where the branches would be, right of Ls at x 468, halfway down the
    // picture.
    text(p, QPointF((LsRight + Width) / 2.0, (TopRail + BottomRail) / 2.0), notRead, Qt::AlignHCenter);
    return image;
}

QPoint ValuePlace(Element element, int boxWidth)
{
    switch (element) {
    case Ls:
        // The box is centred over its element, 4 px below the top of the picture: a 64 px box over
        // Ls starts at x = (196 + 276 - 64) / 2 = 204.
        return {(LsLeft + LsRight - boxWidth) / 2, 4};
    case Rs:
        return {(RsLeft + RsRight - boxWidth) / 2, 4};
    case I0:
        // Beside a vertical element the box starts to its right, with its top 12 px above the
        // middle of the branch, at y 94.
        return {MagBranch + 20, (BranchTop + BranchBottom) / 2 - 12};
    case Rr:
        return {RotorBranch + 16, (BranchTop + BranchBottom) / 2 - 12};
    }
    // Reached only for a value outside the enum, which gets the origin of the picture.
    return {};
}

} // namespace EquivalentCircuit
