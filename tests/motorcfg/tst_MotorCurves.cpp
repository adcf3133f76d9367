// The I2T protection's trip-time and cooling characteristics and the B-H
// curve, as the numbers the charts are drawn from.
#include "motorcfg/BHCharacteristic.h"
#include "motorcfg/MotorProtectionCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace MotorProtectionCurves;

// Each case runs TripTime at a multiple of the rated current Ir with the time of one class.
// ClassTime gives 5 s for class 0 and 40 s for class 7, and every tabled time scales with it: at
// 1.13 x Ir, 660.76 s x 40 / 5 = 5286.08 s for class 7.
TEST(TripTime, ClassTimesAndTheWorkedPoints)
{
    struct Case {
        int32_t iClass;
        double I;
        double seconds;
    };
    const Case cases[] = {
        {0, 1.13, 660.76}, {0, 2.0, 53.143}, {0, 4.0, 11.513}, {0, 6.0, 5.0},
        {1, 6.0, 10.0},    {3, 6.0, 20.0},   {7, 6.0, 40.0},
        {7, 1.13, 5286.08}, {7, 2.0, 425.148}, {7, 4.0, 92.101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.iClass << " at " << c.I << " x Ir");
        // The tolerance is relative, one part in ten thousand, so about 0.066 s at 660.76 s and
        // 0.5 s at 5286.08 s.
        EXPECT_NEAR(TripTime(c.I, ClassTime(c.iClass)), c.seconds, c.seconds * 1e-4);
    }
    EXPECT_FLOAT_EQ(ClassTime(0), 5);
    EXPECT_FLOAT_EQ(ClassTime(7), 40);
    // Towards the continuous current the time keeps growing.
    EXPECT_GT(TripTime(1.126, ClassTime(0)), TripTime(1.13, ClassTime(0)));
    EXPECT_GT(TripTime(1.12501, ClassTime(0)), TripTime(1.126, ClassTime(0)));
}

TEST(TripTime, CurveRunsFromTheTopOfTheGridToFourTimesTheRatedCurrent)
{
    const QVector<QPointF> curve = TripCurve(0);
    ASSERT_EQ(curve.size(), 1 + 88 + 4);
    EXPECT_NEAR(curve.first().x(), 5.1153, 1e-3);
    EXPECT_EQ(curve.first().y(), 400);
    EXPECT_NEAR(curve[1].y(), 282.0, 0.05);     // 1.13 x Ir: about 661 s
    EXPECT_NEAR(curve[88].x(), 30.103, 1e-3);   // 2.00 x Ir
    EXPECT_NEAR(curve[88].y(), 172.54, 0.05);
    EXPECT_NEAR(curve.last().x(), XMax(), 1e-4);
    EXPECT_NEAR(curve.last().y(), 106.12, 0.05);
    EXPECT_NEAR(XMax(), 60.206, 1e-3);
    // The times fall as the current rises; eight times as long for class 7.
    const QVector<QPointF> slowest = TripCurve(7);
    // Each point must lie strictly below the one before it.
    for (qsizetype i = 1; i < curve.size(); ++i) {
        EXPECT_LT(curve[i].y(), curve[i - 1].y());
        if (i > 1) {
            // Eight times the time moves a point up by 100 x log10(8), about 90.31. Indices 0 and
            // 1 are left out of this offset check.
            EXPECT_NEAR(slowest[i].y() - curve[i].y(), 100 * std::log10(8.0), 1e-3);
        }
    }
}

// Each cooling curve has two segments. The first is flat at 100 % from 50 to 102 on x. The second
// rises from the standstill value at 0 to 100 at 50. Functions 0 and 1 start at 60, and function 2
// starts at 100, so its line is flat throughout. Only functions 1 and 2 are drawn in red; function
// 0 is grey.
TEST(Cooling, SelfVentilatedMotorsCoolLessAtLowFrequency)
{
    struct Case {
        int32_t protection;
        double atStandstill;
        bool red;
    };
    const Case cases[] = {{0, 60, false}, {1, 60, true}, {2, 100, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.protection);
        const QVector<QLineF> curve = CoolingCurve(c.protection);
        ASSERT_EQ(curve.size(), 2);
        EXPECT_EQ(curve[0], QLineF(50, 100, 102, 100));
        EXPECT_EQ(curve[1], QLineF(0, c.atStandstill, 50, 100));
        EXPECT_EQ(CurveColor(c.protection), c.red ? QColor(255, 0, 0) : QColor(128, 128, 128));
    }
}

// The trip chart is redrawn only when the function moves between 0 and a nonzero value. A switch
// between 1 and 2, or to the same value, leaves it as it is.
TEST(Cooling, OnlySwitchingOnOrOffRedrawsTheTripChart)
{
    const struct {
        int32_t from, to;
        bool redraw;
    } cases[] = {{0, 1, true}, {0, 2, true}, {1, 0, true}, {2, 0, true}, {1, 2, false}, {2, 1, false}, {0, 0, false},
                 {1, 1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ChangesTripChart(c.from, c.to), c.redraw) << c.from << " -> " << c.to;
    // From a function not read the trip chart had no curve.
    EXPECT_TRUE(ChangesTripChart(std::nullopt, 1));
    EXPECT_TRUE(ChangesTripChart(std::nullopt, 0));
}

// The trip chart needs both the function and the class, while the cooling chart needs only the
// function. A missing value yields no curve at all, not a grey one.
TEST(Charts, ACurveMadeOfAValueNotReadIsNotDrawn)
{
    // -1: not read.
    const struct {
        int32_t protection, iClass;
        bool trip, cooling;
    } cases[] = {{1, 0, true, true}, {0, 7, true, true}, {-1, 3, false, false}, {2, -1, false, true},
                 {-1, -1, false, false}};
    // Any negative value in the table becomes an empty optional, meaning not read.
    const auto held = [](int32_t value) { return value < 0 ? std::nullopt : std::optional<int32_t>(value); };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "function " << c.protection << ", class " << c.iClass);
        const std::optional<ChartCurve> trip = TripChart(held(c.protection), held(c.iClass));
        const std::optional<ChartCurve> cooling = CoolingChart(held(c.protection));
        ASSERT_EQ(trip.has_value(), c.trip);
        ASSERT_EQ(cooling.has_value(), c.cooling);
        if (trip) {
            const QVector<QPointF> points = TripCurve(c.iClass);
            // The chart joins consecutive points of TripCurve, so n points give n - 1 lines from
            // the first point to the last.
            ASSERT_EQ(trip->lines.size(), points.size() - 1);
            EXPECT_EQ(trip->lines.first().p1(), points.first());
            EXPECT_EQ(trip->lines.last().p2(), points.last());
            EXPECT_EQ(trip->color, CurveColor(c.protection));
        }
        if (cooling) {
            EXPECT_EQ(cooling->lines, CoolingCurve(c.protection));
            EXPECT_EQ(cooling->color, CurveColor(c.protection));
        }
    }
}

TEST(BHCurve, StepsFollowTheRangeEnd)
{
    using namespace BHCharacteristic;
    const struct {
        float c;
        int32_t divisor;
        double steps;
    } cases[] = {{1.0f, 200, 200}, {0.5f, 200, 100}, {0.1000001f, 200, 20}, {0.1f, 2000, 200}, {0.05f, 2000, 100},
                 {0.0100001f, 2000, 20}, {0.01f, 20000, 200}, {0.005f, 20000, 100}, {1.3f, 200, 260},
                 {0.0025f, 20000, 50}, {0.0f, 20000, 0}, {-1.0f, 20000, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(StepDivisor(c.c), c.divisor);
        EXPECT_EQ(StepCount(c.c), c.steps);
    }
    // The exponent is rounded half to even and must fit 16 bits.
    EXPECT_EQ(Exponent(2.5f), 2);
    EXPECT_EQ(Exponent(3.5f), 4);
    EXPECT_EQ(Exponent(-32768.4f), -32768);
    // 32767.6 rounds to 32768, which does not fit int16, so no exponent is returned; infinity is
    // refused the same way.
    EXPECT_FALSE(Exponent(32767.6f));
    EXPECT_FALSE(Exponent(std::numeric_limits<float>::infinity()));
}

// A drawn curve has its step count plus two points: 200 steps give 202, and 100 steps give 102.
// Every drawn curve is scaled to end at (100, 100). With b = -2 nothing is drawn.
TEST(BHCurve, CurvesRunFromTheOriginToTheTopRightCorner)
{
    using namespace BHCharacteristic;
    struct Case {
        float a;
        int16_t b;
        float c;
        qsizetype points;
    };
    const Case cases[] = {{1.0f, 9, 1.0f, 202}, {0.5f, 3, 1.0f, 202}, {0.6f, 7, 1.3f, 262},
                          {0.5f, 3, 0.05f, 102}, {0.2f, 0, 0.5f, 102}, {0.5f, -2, 0.5f, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        const Plot plot = Curve(c.a, c.b, c.c);
        ASSERT_EQ(plot.points.size(), c.points);
        if (plot.points.isEmpty())
            continue;
        EXPECT_EQ(plot.points.first(), QPointF(0, 0));
        EXPECT_NEAR(plot.points.last().x(), 100, 1e-3);
        EXPECT_NEAR(plot.points.last().y(), 100, 1e-3);
    }

    // a = 1: the diagonal, whatever b is.
    for (const QPointF &p : Curve(1.0f, 9, 1.0f).points)
        EXPECT_NEAR(p.x(), p.y(), 1e-3);
    // a = 0.5, b = 3, c = 1: at u = 0.5 the curve passes (31.25, 50), and the
    // vertical coordinate never exceeds 100: no marker.
    const Plot worked = Curve(0.5f, 3, 1.0f);
    // points[i] holds step i - 1, so index 101 is step 100, which is u = 100 / 200 = 0.5 for c =
    // 1.
    EXPECT_NEAR(worked.points[101].x(), 31.25, 1e-4);
    EXPECT_NEAR(worked.points[101].y(), 50, 1e-4);
    EXPECT_FALSE(worked.marker);
}

TEST(BHCurve, MarkerSitsWhereTheCurveFirstPassesTheRangeEnd)
{
    using namespace BHCharacteristic;
    // c = 0.5: the vertical coordinate is u x 200; it first exceeds 50 at
    // u = 0.255 (step 51), the marker halfway from step 50.
    const Plot plot = Curve(0.5f, 3, 0.5f);
    ASSERT_TRUE(plot.marker);
    EXPECT_NEAR(plot.marker->y(), 50.5, 1e-3);
    // The marker lies halfway between step 50 (points[51]) and step 51 (points[52]), both in x and
    // at y = 50.5.
    EXPECT_NEAR(plot.marker->x(), (plot.points[51].x() + plot.points[52].x()) / 2, 1e-6);
    // c = 0.05 draws 100 steps of 1/2000.
    const Plot fine = Curve(0.5f, 3, 0.05f);
    ASSERT_TRUE(fine.marker);
    EXPECT_NEAR(fine.marker->y(), 5.5, 1e-3);
}

// Each case here yields no points and no marker.
TEST(BHCurve, ValuesWithoutACurveLeaveOnlyTheAxes)
{
    using namespace BHCharacteristic;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float a;
        int16_t b;
        float c;
    } cases[] = {
        {0.5f, 3, 0.0f},        // no range
        {0.5f, 3, -1.0f},
        {0.5f, 3, nan},
        {nan, 3, 1.0f},
        {2.0f, 2, 2.0f},        // f(c) = 4 - 4 = 0
        {1.0f, -3, 1.0f},       // 0 to a negative power at u = 0
        {0.5f, 32767, 3.0f},    // beyond double precision at c
        {2.0f, 2, 1.9999f},     // a curve value of almost 0: points far outside
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        const Plot plot = Curve(c.a, c.b, c.c);
        EXPECT_TRUE(plot.points.isEmpty());
        EXPECT_FALSE(plot.marker);
    }
}

// However long the range, the number of points stays at most MaxSegments + 2, and the curve still
// ends at the top right corner to within 0.01.
TEST(BHCurve, AVeryLongRangeIsDrawnWithBoundedSegments)
{
    using namespace BHCharacteristic;
    for (float c : {20.0f, 1e6f, 1e30f}) {
        SCOPED_TRACE(c);
        const Plot plot = Curve(1.0f, 1, c);
        ASSERT_FALSE(plot.points.isEmpty());
        EXPECT_LE(plot.points.size(), MaxSegments + 2);
        EXPECT_NEAR(plot.points.last().x(), 100, 1e-2);
        EXPECT_NEAR(plot.points.last().y(), 100, 1e-2);
    }
}

} // namespace
