#include "scheme/CtrlDiagramTables.h"

#include "platform/Twips.h"
#include "scheme/CtrlSchemeModel.h"

#include <QHash>
#include <algorithm>

namespace CtrlDiagramTables {

namespace {

// The rows the diagrams share: the reference path along y = 66 (source,
// limits, ramp, speed controller, q current controller), the d current
// controller and the flux path along y = 141, the feedback bus along
// y = 236 under the value labels.
constexpr int RowQ = 66;
constexpr int RowD = 141;
constexpr int Bus = 236;
constexpr int SpeedSumX = 214;
constexpr int CurrentSumX = 352;
// The encoder picture's signal line ends here (its bottom edge).
const QPoint EncoderOut(615, 222);

const QString Estimate = QStringLiteral("\u0302");

enum Load { Speed, Torque, Position };

void Add(Diagram &d, Block block) { d.blocks.append(std::move(block)); }
void Line(Diagram &d, QVector<QPoint> points, bool arrow = true) { d.wires.append({std::move(points), arrow, false}); }
void Write(Diagram &d, QRect box, const QString &text, bool alignRight = false)
{
    d.texts.append({box, text, alignRight});
}
void Minus(Diagram &d, QPoint centre, Side feedback)
{
    d.sums.append({centre, {{Side::Left, false}, {feedback, true}}});
}

// The reference source selected by P22 and the limits of the reference.
void Reference(Diagram &d, const QString &reference)
{
    Add(d, {QRect(10, 44, 38, 44), Symbol::Selector, QString(), 0});
    Add(d, {QRect(71, 44, 38, 44), Symbol::Limiter, QString(), 3});
    Line(d, {QPoint(48, RowQ), QPoint(71, RowQ)});
    Write(d, QRect(51, 52, 18, 12), reference);
}

void VelocityRamp(Diagram &d)
{
    Add(d, {QRect(136, 44, 64, 44), Symbol::Ramp, QString(), 4});
    Line(d, {QPoint(109, RowQ), QPoint(136, RowQ)});
}

// The inverter, the motor cable and the motor.
void PowerStage(Diagram &d)
{
    Add(d, {QRect(462, 72, 45, 57), Symbol::Inverter, QString(), 1});
    d.wires.append({{QPoint(507, 101), QPoint(544, 101)}, false, true});
    Add(d, {QRect(544, 76, 51, 51), Symbol::Motor, QString(), 2});
}

// The speed controller with its summing point; in torque control the same
// controller only holds the speed within its limit. The reference comes
// from the right edge of the ramp or of the position gain (x = 200).
void SpeedController(Diagram &d, Load load)
{
    const bool torque = load == Torque;
    Add(d, {QRect(228, 44, 64, 44), Symbol::Controller, torque ? QStringLiteral("n_{max}") : QStringLiteral("n"), 5});
    if (!torque) {
        Minus(d, QPoint(SpeedSumX, RowQ), Side::Bottom);
        Line(d, {QPoint(200, RowQ), QPoint(SpeedSumX - SumRadius, RowQ)});
        Line(d, {QPoint(SpeedSumX + SumRadius, RowQ), QPoint(228, RowQ)});
    }
    Line(d, {QPoint(292, RowQ), QPoint(CurrentSumX - SumRadius, RowQ)});
    Write(d, QRect(300, 50, 28, 14), QStringLiteral("i_q*"));
}

// Field-oriented current control: the q and d current controllers, their
// voltages to the inverter and the measured currents turned into d and q.
void CurrentControl(Diagram &d)
{
    Minus(d, QPoint(CurrentSumX, RowQ), Side::Bottom);
    Minus(d, QPoint(CurrentSumX, RowD), Side::Bottom);
    Add(d, {QRect(366, 44, 64, 44), Symbol::Controller, QStringLiteral("i_q"), 7});
    Add(d, {QRect(366, 119, 64, 44), Symbol::Controller, QStringLiteral("i_d"), 7});
    Line(d, {QPoint(CurrentSumX + SumRadius, RowQ), QPoint(366, RowQ)});
    Line(d, {QPoint(CurrentSumX + SumRadius, RowD), QPoint(366, RowD)});
    Line(d, {QPoint(430, RowQ), QPoint(456, RowQ), QPoint(456, 84), QPoint(462, 84)});
    Line(d, {QPoint(430, RowD), QPoint(456, RowD), QPoint(456, 117), QPoint(462, 117)});
    Write(d, QRect(440, 50, 16, 14), QStringLiteral("u_q"));
    Write(d, QRect(441, 143, 15, 14), QStringLiteral("u_d"));

    Add(d, {QRect(434, 170, 72, 22), Symbol::None, QStringLiteral("abc\u2192dq"), -1});
    Line(d, {QPoint(527, 101), QPoint(527, 181), QPoint(506, 181)});
    d.junctions.append(QPoint(527, 101));
    Write(d, QRect(530, 136, 30, 14), QStringLiteral("i_{abc}"));
    Line(d, {QPoint(438, 170), QPoint(438, 104), QPoint(CurrentSumX, 104), QPoint(CurrentSumX, RowQ + SumRadius)});
    Write(d, QRect(372, 89, 20, 14), QStringLiteral("i_q"));
    Line(d, {QPoint(434, 181), QPoint(CurrentSumX, 181), QPoint(CurrentSumX, RowD + SumRadius)});
    Write(d, QRect(372, 166, 20, 14), QStringLiteral("i_d"));
}

// The d current reference: from the flux controller over the magnetising
// curve for an induction motor, zero for a permanent-magnet motor.
void FluxPath(Diagram &d, bool induction)
{
    if (induction) {
        Add(d, {QRect(228, 122, 52, 39), Symbol::Controller, QStringLiteral("\u03A8"), 6});
        Add(d, {QRect(288, 122, 44, 39), Symbol::MagnetisingCurve, QString(), 8});
        Line(d, {QPoint(245, 194), QPoint(245, 161)});
        Line(d, {QPoint(280, RowD), QPoint(288, RowD)});
        Line(d, {QPoint(332, RowD), QPoint(CurrentSumX - SumRadius, RowD)});
    } else {
        Line(d, {QPoint(316, RowD), QPoint(CurrentSumX - SumRadius, RowD)});
        Write(d, QRect(258, 134, 56, 14), QStringLiteral("i_d* = 0"), true);
    }
}

// The speed (and in position control the position) fed back: estimated
// from the motor's voltages and currents, or measured by the encoder.
void Feedback(Diagram &d, Load load, bool encoder)
{
    QVector<QPoint> bus;
    if (encoder) {
        bus = {EncoderOut, QPoint(EncoderOut.x(), Bus)};
    } else {
        Add(d, {QRect(434, 202, 72, 24), Symbol::None, QStringLiteral("n") + Estimate + QStringLiteral(" = f(u, i)"), -1});
        Line(d, {QPoint(472, 192), QPoint(472, 202)});
        bus = {QPoint(472, 226), QPoint(472, Bus)};
    }
    const QString speed = encoder ? QStringLiteral("n") : QStringLiteral("n") + Estimate;
    switch (load) {
    case Speed:
        Line(d, bus + QVector<QPoint>{QPoint(SpeedSumX, Bus), QPoint(SpeedSumX, RowQ + SumRadius)});
        Write(d, QRect(200, 96, 12, 12), speed, true);
        break;
    case Torque:
        Line(d, bus + QVector<QPoint>{QPoint(SpeedSumX, Bus), QPoint(SpeedSumX, 80), QPoint(228, 80)});
        Write(d, QRect(200, 96, 12, 12), speed, true);
        break;
    case Position:
        // The encoder gives the position; the speed is its derivative.
        Line(d, bus + QVector<QPoint>{QPoint(164, Bus), QPoint(164, RowQ + SumRadius)});
        d.junctions.append(QPoint(SpeedSumX, Bus));
        Add(d, {QRect(205, 150, 18, 16), Symbol::None, QStringLiteral("d/dt"), -1});
        Line(d, {QPoint(SpeedSumX, Bus), QPoint(SpeedSumX, 166)});
        Line(d, {QPoint(SpeedSumX, 150), QPoint(SpeedSumX, RowQ + SumRadius)});
        Write(d, QRect(150, 96, 12, 12), QStringLiteral("x"), true);
        Write(d, QRect(200, 96, 12, 12), QStringLiteral("n"), true);
        break;
    }
}

// Trajectory, position comparison and position gain, in the place of the
// velocity ramp.
void PositionController(Diagram &d)
{
    Add(d, {QRect(134, 50, 18, 32), Symbol::Trajectory, QString(), 4});
    Minus(d, QPoint(164, RowQ), Side::Bottom);
    Add(d, {QRect(176, 52, 24, 28), Symbol::None, QStringLiteral("K_v"), 4});
    Line(d, {QPoint(109, RowQ), QPoint(134, RowQ)});
    Line(d, {QPoint(152, RowQ), QPoint(164 - SumRadius, RowQ)});
    Line(d, {QPoint(164 + SumRadius, RowQ), QPoint(176, RowQ)});
}

Diagram VectorControl(Load load, bool induction, bool encoder)
{
    Diagram d;
    const QString reference[] = {QStringLiteral("n*"), QStringLiteral("T*"), QStringLiteral("x*")};
    Reference(d, reference[load]);
    if (load == Speed)
        VelocityRamp(d);
    else if (load == Position)
        PositionController(d);
    else
        Line(d, {QPoint(109, RowQ), QPoint(228, RowQ)});
    SpeedController(d, load);
    CurrentControl(d);
    FluxPath(d, induction);
    Feedback(d, load, encoder);
    PowerStage(d);
    return d;
}

// V/f control: the frequency turns the voltage angle; the V/f curve gives
// the voltage's amount; the DC brake feeds the inverter when stopping.
Diagram VfControl()
{
    Diagram d;
    Reference(d, QStringLiteral("n*"));
    VelocityRamp(d);
    Line(d, {QPoint(200, RowQ), QPoint(300, RowQ)});
    d.junctions.append(QPoint(SpeedSumX, RowQ));
    Write(d, QRect(222, 52, 16, 12), QStringLiteral("f*"));
    Add(d, {QRect(300, 50, 40, 32), Symbol::None, QStringLiteral("\u222B"), -1});
    Line(d, {QPoint(340, RowQ), QPoint(456, RowQ), QPoint(456, 84), QPoint(462, 84)});
    Write(d, QRect(376, 52, 12, 12), QStringLiteral("\u03B8"));

    Add(d, {QRect(228, 106, 64, 56), Symbol::VfCurve, QString(), 11});
    Line(d, {QPoint(SpeedSumX, RowQ), QPoint(SpeedSumX, 134), QPoint(228, 134)});
    Line(d, {QPoint(245, 194), QPoint(245, 162)});
    Line(d, {QPoint(292, 134), QPoint(456, 134), QPoint(456, 117), QPoint(462, 117)});
    Write(d, QRect(376, 121, 18, 12), QStringLiteral("U*"));

    Add(d, {QRect(458, 188, 52, 36), Symbol::DcBrake, QStringLiteral("I_{DC}"), 9});
    Line(d, {QPoint(484, 188), QPoint(484, 129)});
    PowerStage(d);
    return d;
}

const QHash<QString, Diagram> &Diagrams()
{
    static const QHash<QString, Diagram> diagrams{
        {QStringLiteral("vf"), VfControl()},
        {QStringLiteral("spd_ol_im"), VectorControl(Speed, true, false)},
        {QStringLiteral("spd_cl_sm"), VectorControl(Speed, false, true)},
        {QStringLiteral("spd_cl_im"), VectorControl(Speed, true, true)},
        {QStringLiteral("trq_ol_im"), VectorControl(Torque, true, false)},
        {QStringLiteral("trq_cl_sm"), VectorControl(Torque, false, true)},
        {QStringLiteral("trq_cl_im"), VectorControl(Torque, true, true)},
        {QStringLiteral("pos_sm"), VectorControl(Position, false, true)},
        {QStringLiteral("pos_im"), VectorControl(Position, true, true)},
    };
    return diagrams;
}

bool Inside(int value, int a, int b)
{
    return value > std::min(a, b) && value < std::max(a, b);
}

} // namespace

const QStringList &Keys()
{
    static const QStringList keys{QStringLiteral("vf"),        QStringLiteral("spd_ol_im"), QStringLiteral("spd_cl_sm"),
                                  QStringLiteral("spd_cl_im"), QStringLiteral("trq_ol_im"), QStringLiteral("trq_cl_sm"),
                                  QStringLiteral("trq_cl_im"), QStringLiteral("pos_sm"),    QStringLiteral("pos_im")};
    return keys;
}

const Diagram *Find(const QString &key)
{
    const auto it = Diagrams().constFind(key);
    return it == Diagrams().constEnd() ? nullptr : &*it;
}

QVector<QPoint> Crossings(const Diagram &diagram)
{
    QVector<QPoint> crossings;
    for (const Wire &vertical : diagram.wires) {
        for (qsizetype i = 1; i < vertical.points.size(); ++i) {
            const QPoint a = vertical.points[i - 1], b = vertical.points[i];
            if (a.x() != b.x())
                continue;
            for (const Wire &horizontal : diagram.wires) {
                for (qsizetype j = 1; j < horizontal.points.size(); ++j) {
                    const QPoint c = horizontal.points[j - 1], e = horizontal.points[j];
                    if (c.y() == e.y() && Inside(a.x(), c.x(), e.x()) && Inside(c.y(), a.y(), b.y()))
                        crossings.append(QPoint(a.x(), c.y()));
                }
            }
        }
    }
    return crossings;
}

QVector<QRect> ReservedAreas()
{
    QVector<QRect> areas;
    for (const CtrlSchemeModel::ControlPlace &place : CtrlSchemeModel::ControlPlaces())
        areas.append(Twips::ToPixels(place.twips));
    return areas;
}

} // namespace CtrlDiagramTables
