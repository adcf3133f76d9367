// The control scheme without its window: the diagram, caption and controls
// of each control mode and motor type, a mode or motor not read, the
// parameter values it takes once read, the hot spots' menus and the windows
// registered for them (the program's own in tests/shell), the texts
// of the live values, the vector tips, and the nine diagrams as drawings
// (every block under its hot spot, every arrow ending on something, the
// value labels' places left free).
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "resources/TextId.h"
#include "scheme/CtrlDiagramTables.h"
#include "scheme/CtrlSchemeModel.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

using namespace CtrlSchemeModel;
using CtrlDiagramTables::Diagram;

namespace {

QSet<int> shownHotSpots(const SchemeView &view)
{
    QSet<int> spots;
    for (int i = 0; i < HotSpotCount; ++i) {
        if (view.hotSpots[static_cast<size_t>(i)])
            spots.insert(i);
    }
    return spots;
}

// Where a drawn element lies: blocks, sum circles, text boxes, wire segments.
QVector<QRect> footprints(const Diagram &d)
{
    QVector<QRect> areas;
    for (const auto &block : d.blocks)
        areas.append(block.rect);
    for (const auto &sum : d.sums) {
        const int r = CtrlDiagramTables::SumRadius;
        areas.append(QRect(sum.centre - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)));
    }
    for (const auto &text : d.texts)
        areas.append(text.box);
    for (const auto &wire : d.wires) {
        for (qsizetype i = 1; i < wire.points.size(); ++i)
            areas.append(QRect(wire.points[i - 1], wire.points[i]).normalized());
    }
    return areas;
}

// A point on a block's outline or a sum point's circle: where an arrow ends.
bool endsOnSomething(const Diagram &d, QPoint tip)
{
    for (const auto &block : d.blocks) {
        const QRect r = block.rect;
        const bool onVertical = (tip.x() == r.left() || tip.x() == r.left() + r.width()) && tip.y() >= r.top()
                                && tip.y() <= r.top() + r.height();
        const bool onHorizontal = (tip.y() == r.top() || tip.y() == r.top() + r.height()) && tip.x() >= r.left()
                                  && tip.x() <= r.left() + r.width();
        if (onVertical || onHorizontal)
            return true;
    }
    for (const auto &sum : d.sums) {
        const QPoint v = tip - sum.centre;
        if (std::abs(std::hypot(v.x(), v.y()) - CtrlDiagramTables::SumRadius) < 0.01)
            return true;
    }
    return false;
}

} // namespace

TEST(CtrlSchemeModel, EachModeShowsItsDiagramCaptionAndControls)
{
    struct Case {
        int16_t mode;
        int16_t motor;
        bool encoder;
        const char *key;
        QVector<int32_t> texts;
        QSet<int> spots;
        std::optional<bool> ramps;
        bool flux;
        bool plot;
    };
    const QList<Case> cases{
        {0, 0, false, "vf", {326}, {0, 1, 2, 3, 4, 9, 11}, true, true, false},
        {0, 1, true, "vf", {326}, {0, 1, 2, 3, 4, 9, 10, 11}, true, true, false},
        {1, 0, false, "spd_ol_im", {328}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, true, true},
        {1, 1, false, "spd_ol_im", {328}, {0, 1, 2, 3, 4, 5, 7}, true, false, true},
        {2, 1, false, "spd_cl_sm", {330, 240}, {0, 1, 2, 3, 4, 5, 7}, true, false, true},
        {2, 1, true, "spd_cl_sm", {330, 240}, {0, 1, 2, 3, 4, 5, 7, 10}, true, false, true},
        {2, 0, true, "spd_cl_im", {330, 242}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, true, true, true},
        {3, 0, false, "trq_ol_im", {332}, {0, 1, 2, 3, 5, 6, 7, 8}, false, true, true},
        {4, 1, true, "trq_cl_sm", {334, 240}, {0, 1, 2, 3, 5, 7, 10}, false, false, true},
        {4, 0, false, "trq_cl_im", {334, 242}, {0, 1, 2, 3, 5, 6, 7, 8}, false, true, true},
        {5, 1, true, "pos_sm", {336, 240}, {0, 1, 2, 3, 4, 5, 7, 10}, false, false, true},
        {5, 0, true, "pos_im", {336, 242}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, false, true, true},
        // Any motor type but 1 is an induction motor.
        {2, 7, false, "spd_cl_im", {330, 242}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, true, true},
        // No diagram: only the fixed spots and the flux path of the vector modes.
        {6, 0, false, "", {}, {0, 1, 2, 3, 6, 8}, std::nullopt, true, true},
        {-1, 1, true, "", {}, {0, 1, 2, 3, 10}, std::nullopt, false, true},
    };
    for (const Case &c : cases) {
        const SchemeView view = ViewOf(c.mode, c.motor, c.encoder);
        const std::string at = "mode " + std::to_string(c.mode) + " motor " + std::to_string(c.motor);
        EXPECT_EQ(view.pictureKey, QLatin1String(c.key)) << at;
        EXPECT_EQ(view.modeTextIds, c.texts) << at;
        EXPECT_EQ(shownHotSpots(view), c.spots) << at;
        EXPECT_EQ(view.rampLabels, c.ramps) << at;
        EXPECT_EQ(view.fluxLabels, c.flux) << at;
        EXPECT_EQ(view.encoder, c.encoder) << at;
        EXPECT_EQ(view.vectorPlot, c.plot) << at;
    }
}

// A mode, or the motor of a mode whose diagrams differ by it, that is not
// read chooses no diagram: the mode text says "not read" where its text
// would stand, and only the hot spots of every mode are shown.
TEST(CtrlSchemeModel, AModeOrMotorNotReadChoosesNoDiagram)
{
    constexpr int32_t notRead = TextId::NotRead;
    constexpr std::nullopt_t NotRead = std::nullopt;
    struct Case {
        std::optional<int16_t> mode;
        std::optional<int16_t> motor;
        bool encoder;
        bool notRead;
        const char *key;
        QVector<int32_t> texts;
        QSet<int> spots;
    };
    const QList<Case> cases{
        {NotRead, 0, false, true, "", {notRead}, {0, 1, 2, 3}},
        {NotRead, NotRead, true, true, "", {notRead}, {0, 1, 2, 3, 10}},
        {2, NotRead, false, true, "", {330, notRead}, {0, 1, 2, 3}},
        {4, NotRead, true, true, "", {334, notRead}, {0, 1, 2, 3, 10}},
        {5, NotRead, false, true, "", {336, notRead}, {0, 1, 2, 3}},
        // A mode with one diagram for any motor needs no motor type.
        {0, NotRead, false, false, "vf", {326}, {0, 1, 2, 3, 4, 9, 11}},
        {3, NotRead, false, false, "trq_ol_im", {332}, {0, 1, 2, 3, 5, 6, 7, 8}},
    };
    for (const Case &c : cases) {
        const SchemeView view = ViewOf(c.mode, c.motor, c.encoder);
        const auto text = [](std::optional<int16_t> v) { return v ? std::to_string(*v) : std::string("not read"); };
        const std::string at = "mode " + text(c.mode) + " motor " + text(c.motor);
        EXPECT_EQ(view.notRead, c.notRead) << at;
        EXPECT_EQ(view.pictureKey, QLatin1String(c.key)) << at;
        EXPECT_EQ(view.modeTextIds, c.texts) << at;
        EXPECT_EQ(shownHotSpots(view), c.spots) << at;
        EXPECT_EQ(view.encoder, c.encoder) << at;
    }
}

// What the diagram takes from the parameter set counts only once read.
TEST(CtrlSchemeModel, ParameterValuesCountOnlyOnceRead)
{
    gParamSet = std::make_unique<clsParamSet>();
    const auto add = [](int number, int16_t value, int16_t digits, bool read) {
        auto param = std::make_shared<clsParamTag>();
        param->setIParNum(static_cast<int16_t>(number));
        param->setIObjIdx(static_cast<int16_t>(0x2000 + number));
        param->setIValue(value);
        param->setIDigits(digits);
        param->setFValueRead(read);
        gParamSet->colParams().add(QString::number(0x2000 + number), param);
    };
    add(23, 4, 0, true);
    add(105, 1, 0, false);
    add(102, 400, 0, false);
    add(103, 55, 1, true);
    EXPECT_EQ(ParameterOr(0x2000 + 23, 0), 4);
    EXPECT_EQ(ParameterOr(0x2000 + 105, 0), std::nullopt);
    EXPECT_EQ(ParameterOr(0x2000 + 22, 0), 0);
    EXPECT_DOUBLE_EQ(RatedValue(0x2000 + 103).value_or(0.0), 5.5);
    EXPECT_EQ(RatedValue(0x2000 + 102), std::nullopt);
    EXPECT_EQ(RatedValue(0x2000 + 104), std::nullopt);
    gParamSet.reset();
    EXPECT_EQ(ParameterOr(0x2000 + 23, 0), 0);
}

TEST(CtrlSchemeModel, HotSpotsOpenTheirMenusAndTheWindowsRegisteredForThem)
{
    using A = HotSpotAction;
    UnregisterHotSpots();
    for (int16_t mode : {0, 2, 4}) {
        EXPECT_EQ(HotSpotActionOf(2, mode), (A{A::PopupMenu, "mnuPCtrlMotor", -1})) << mode;
        EXPECT_FALSE(HotSpotActionOf(LimitsHotSpot, mode)) << mode;
    }
    RegisterHotSpots(QStringLiteral("frmRamps"), {{RampsHotSpot, 1}});
    RegisterHotSpots(QStringLiteral("frmLimits"), {{LimitsHotSpot}, {SpeedControllerHotSpot, 72}});
    EXPECT_EQ(HotSpotActionOf(3, 0), (A{A::ConfigWindow, "frmLimits", -1}));
    EXPECT_EQ(HotSpotActionOf(4, 0), (A{A::ConfigWindow, "frmRamps", 0x2001}));
    EXPECT_EQ(HotSpotActionOf(5, 0), (A{A::ConfigWindow, "frmLimits", 0x2048}));
    // In position control the ramp block is the positioning: its menu.
    EXPECT_EQ(HotSpotActionOf(4, 5), (A{A::PopupMenu, "mnuPCtrlPos", -1}));
    EXPECT_EQ(HotSpotActionOf(5, 5), (A{A::ConfigWindow, "frmLimits", 0x2048}));
    EXPECT_FALSE(HotSpotActionOf(-1, 0));
    EXPECT_FALSE(HotSpotActionOf(12, 0));
    // A hot spot outside the diagram, the motor's menu or one taken opens
    // no second window.
    for (int spot : {-1, 12, int(MotorHotSpot), int(RampsHotSpot)})
        EXPECT_THROW(RegisterHotSpots(QStringLiteral("frmOther"), {{spot}}), RuntimeError) << spot;
    EXPECT_EQ(HotSpotActionOf(4, 0), (A{A::ConfigWindow, "frmRamps", 0x2001}));
    UnregisterHotSpots();
    EXPECT_FALSE(HotSpotActionOf(4, 0));

    EXPECT_EQ(SelectControlAction(), (A{A::ConfigWindow, "frmEditParameter", 0x2017}));
    EXPECT_EQ(HotSpotRect(10), QRect(9000, 1335, 375, 375));
}

TEST(CtrlSchemeModel, LiveValuesReadInTheirUnits)
{
    const QList<std::pair<QString, QString>> cases{
        {FreqText(204), "50.0 Hz"},       {FreqText(0), "0.0 Hz"},          {FreqText(102), "25.0 Hz"},
        {FreqText(-204), "-50.0 Hz"},     {CurrentText(1234), "12.34 A"},   {CurrentText(-50), "-0.50 A"},
        {CurrentText(0), "0.00 A"},       {RampText(-1500), "-1500 rpm"},   {RampText(0), "0 rpm"},
        {ActSpdText(1499.6f), "1500 rpm"}, {ActSpdText(-3.0f), "-3 rpm"},   {ActPosText(-70000), "-70000"},
        {VoltageText(-400), "-400 V"},    {FluxText(100.0f), "100 %"},      {FluxText(12.5f), "12.5 %"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(CtrlSchemeModel, VectorTipsArePercentOfTheRatedValuesWithinTheAxes)
{
    constexpr int32_t Valid = 0x8000;
    // 400 V, 5.5 A: UD 40 V, UQ 380 V, ID 2.75 A, IQ -4.4 A.
    std::optional<VectorEnds> ends = VectorEndsOf(Valid, 40, 380, 275, -440, 400.0, 5.5);
    ASSERT_TRUE(ends);
    EXPECT_DOUBLE_EQ(ends->voltage.x(), 10.0);
    EXPECT_DOUBLE_EQ(ends->voltage.y(), 95.0);
    EXPECT_DOUBLE_EQ(ends->current.x(), 50.0);
    EXPECT_DOUBLE_EQ(ends->current.y(), -80.0);

    // The ends of the axes hold what lies beyond them.
    ends = VectorEndsOf(Valid | 0x00EF, 800, -32768, 32767, -1100, 400.0, 5.5);
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->voltage, QPointF(100, -100));
    EXPECT_EQ(ends->current, QPointF(100, -100));

    // Nothing while the drive marks its values invalid, or without a
    // rated value to measure them against.
    EXPECT_FALSE(VectorEndsOf(0x7FFF, 40, 380, 275, -440, 400.0, 5.5));
    EXPECT_FALSE(VectorEndsOf(Valid, 40, 380, 275, -440, 400.0, 0.0));
    EXPECT_FALSE(VectorEndsOf(Valid, 40, 380, 275, -440, 0.0, 5.5));
    EXPECT_FALSE(VectorEndsOf(Valid, 40, 380, 275, -440, std::nullopt, 5.5));
    EXPECT_FALSE(VectorEndsOf(Valid, 40, 380, 275, -440, 400.0, std::nullopt));
}

TEST(CtrlDiagrams, EveryKeyOfTheModeTableHasADiagram)
{
    QSet<QString> keys;
    for (int16_t mode = 0; mode <= 5; ++mode) {
        for (int16_t motor : {0, 1})
            keys.insert(ViewOf(mode, motor, false).pictureKey);
    }
    EXPECT_EQ(keys, QSet<QString>(CtrlDiagramTables::Keys().begin(), CtrlDiagramTables::Keys().end()));
    for (const QString &key : CtrlDiagramTables::Keys())
        EXPECT_NE(CtrlDiagramTables::Find(key), nullptr) << key.toStdString();
    EXPECT_EQ(CtrlDiagramTables::Find(QString()), nullptr);
    EXPECT_EQ(CtrlDiagramTables::Find(QStringLiteral("spd")), nullptr);
}

TEST(CtrlDiagrams, EachBlockLiesUnderItsHotSpotAndEveryShownSpotHasOne)
{
    for (int16_t mode = 0; mode <= 5; ++mode) {
        for (int16_t motor : {0, 1}) {
            const SchemeView view = ViewOf(mode, motor, false);
            const Diagram &d = *CtrlDiagramTables::Find(view.pictureKey);
            QSet<int> drawn;
            for (const auto &block : d.blocks) {
                if (block.hotSpot < 0)
                    continue;
                drawn.insert(block.hotSpot);
                EXPECT_TRUE(Twips::ToPixels(HotSpotRect(block.hotSpot)).contains(block.rect))
                    << view.pictureKey.toStdString() << " block of spot " << block.hotSpot;
            }
            const QSet<int> shown = shownHotSpots(view);
            // A sensorless diagram is an induction motor's: its flux path
            // has no hot spot for a synchronous motor.
            if (motor == SynchronousMotor && view.pictureKey.endsWith(QLatin1String("_im")))
                EXPECT_TRUE(drawn.contains(shown)) << view.pictureKey.toStdString();
            else
                EXPECT_EQ(drawn, shown) << view.pictureKey.toStdString();
        }
    }
}

TEST(CtrlDiagrams, LinesRunBetweenBlocksAndLeaveTheWindowsControlsFree)
{
    const QRect area(0, 0, CtrlDiagramTables::Width, CtrlDiagramTables::Height);
    const QVector<QRect> reserved = CtrlDiagramTables::ReservedAreas();
    for (const QString &key : CtrlDiagramTables::Keys()) {
        const Diagram &d = *CtrlDiagramTables::Find(key);
        const std::string at = key.toStdString();
        for (const QRect &footprint : footprints(d)) {
            EXPECT_TRUE(area.contains(footprint)) << at;
            for (const QRect &free : reserved)
                EXPECT_FALSE(free.intersects(footprint)) << at << " draws over (" << free.x() << ", " << free.y() << ")";
        }
        for (const auto &wire : d.wires) {
            ASSERT_GE(wire.points.size(), 2) << at;
            for (qsizetype i = 1; i < wire.points.size(); ++i) {
                const QPoint a = wire.points[i - 1], b = wire.points[i];
                EXPECT_TRUE(a.x() == b.x() || a.y() == b.y()) << at << " slanted line";
            }
            if (wire.arrow) {
                EXPECT_TRUE(endsOnSomething(d, wire.points.last()))
                    << at << " arrow ends in the open at (" << wire.points.last().x() << ", " << wire.points.last().y() << ")";
            }
        }
        // A summing point compares a reference (left, plus) with a feedback
        // (minus) and has an arrow into each input.
        for (const auto &sum : d.sums) {
            ASSERT_EQ(sum.inputs.size(), 2) << at;
            EXPECT_FALSE(sum.inputs[0].minus);
            EXPECT_TRUE(sum.inputs[1].minus);
            int arrowsIn = 0;
            for (const auto &wire : d.wires) {
                const QPoint v = wire.points.last() - sum.centre;
                if (wire.arrow && std::abs(std::hypot(v.x(), v.y()) - CtrlDiagramTables::SumRadius) < 0.01)
                    ++arrowsIn;
            }
            EXPECT_EQ(arrowsIn, 2) << at << " sum at " << sum.centre.x();
        }
    }
}

TEST(CtrlDiagrams, CrossingLinesAreFoundWhereTheyDoNotJoin)
{
    Diagram d;
    d.wires.append({{QPoint(10, 50), QPoint(100, 50)}, true, false});
    d.wires.append({{QPoint(40, 10), QPoint(40, 90)}, true, false});
    // Starting on the other line is a branch, not a crossing.
    d.wires.append({{QPoint(70, 50), QPoint(70, 90)}, true, false});
    EXPECT_EQ(CtrlDiagramTables::Crossings(d), QVector<QPoint>{QPoint(40, 50)});
    // The current feedback of the field-oriented diagrams hops over the d voltage.
    EXPECT_EQ(CtrlDiagramTables::Crossings(*CtrlDiagramTables::Find(QStringLiteral("spd_cl_im"))).size(), 1);
    EXPECT_TRUE(CtrlDiagramTables::Crossings(*CtrlDiagramTables::Find(QStringLiteral("vf"))).isEmpty());
}
