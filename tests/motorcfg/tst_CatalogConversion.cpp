// A motor's data sheet as the drive's motor data: the rotary direct drive,
// the linear motors as virtual rotary ones, and the linear/rotary
// conversion the main window shows as well.
#include "motorcfg/CatalogConversion.h"
#include "motorcfg/LinRotConversion.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"

#include "support/TestLanguage.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace CatalogConversion {

void PrintTo(const Write &w, std::ostream *os)
{
    *os << "P" << w.par << " := " << w.raw << " (box " << w.box << ")";
}

} // namespace CatalogConversion

namespace {

using namespace CatalogConversion;

// The number of the run-time error a step ends in; 0 when it ends without.
int errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// The facts a conversion reads of one parameter.
struct Facts {
    int16_t digits = 0;
    int16_t minimum = 0;
    int16_t maximum = 32767;
    int16_t value = 0;
    bool read = true;
};

// The parameters as the sample set 12 describes them, the drive's nominal
// current 10.0 A; a case changes what it is about.
std::map<int, Facts> sampleFacts()
{
    return {
        {3, {0, 0, 300}},       {5, {0, 0, 9000}},      {8, {0, 0, 10000}},    {69, {0, 0, 9}},
        {70, {0, 100, 9999}},   {100, {0, 10, 400}},    {101, {0, 100, 9000}}, {102, {0, 50, 480}},
        {103, {1, 1, 2000}},    {105, {0, 0, 1}},       {110, {1, 0, 2000}},   {111, {4, 0, 30000}},
        {112, {3, 0, 30000}},   {113, {3, 0, 30000}},   {243, {0, 0, 32767, 3120}}, {248, {1, 0, 32767, 100}},
    };
}

class Conversion : public testing::Test {
protected:
    void SetUp() override { facts = sampleFacts(); }

    const Drive &drive()
    {
        params.clear();
        for (const auto &[par, f] : facts) {
            auto tag = std::make_shared<clsParamTag>();
            tag->setIParNum(static_cast<int16_t>(par));
            tag->setIDigits(f.digits);
            tag->setIMinimum(f.minimum);
            tag->setIMaximum(f.maximum);
            tag->setIValue(f.value);
            tag->setFValueRead(f.read);
            params.add(QString::number(0x2000 + par), tag);
        }
        current.emplace(Drive{params, swVersion});
        return *current;
    }

    // The current question, answered with answer and counted.
    CurrentQuestion answering(bool answer)
    {
        return [this, answer] {
            ++questions;
            return answer;
        };
    }

    std::optional<QVector<Write>> rotary(const RotaryData &data, bool answer = true)
    {
        return Rotary(data, drive(), answering(answer));
    }
    std::optional<LinearResult> linear(const LinearData &data, bool answer = true)
    {
        return Linear(data, drive(), answering(answer), mmPerRev);
    }
    // The series motor of seriesMotor() with another pole pitch and encoder
    // resolution.
    std::optional<LinearResult> linearWith(float pitch, float resolution);

    static int32_t valueOf(const QVector<Write> &writes, int par)
    {
        for (const Write &w : writes) {
            if (w.par == par)
                return w.raw;
        }
        ADD_FAILURE() << "P" << par << " is not written";
        return std::numeric_limits<int32_t>::min();
    }
    static bool writes(const QVector<Write> &list, int par)
    {
        return std::any_of(list.begin(), list.end(), [par](const Write &w) { return w.par == par; });
    }

    std::map<int, Facts> facts;
    int32_t swVersion = 3120;
    ParamCollection params;
    std::optional<Drive> current;
    int questions = 0;
    float mmPerRev = 0;
};

// A rotary direct drive with 8 poles, 3000 rpm, 4000 rpm at most, 8 A
// continuous and 20 A peak, 230 V, 2.4 ohm and 12 mH phase to phase.
RotaryData rotaryMotor()
{
    return {3000, 4000, 8, 8, 20, 230, 2.4f, 12};
}

TEST_F(Conversion, RotaryWritesTheMotorDataInTheDrivesOrder)
{
    const std::optional<QVector<Write>> result = rotary(rotaryMotor());
    ASSERT_TRUE(result);
    // Per phase: 1.2 ohm in P112's 3 decimals, 0.006 H in P111's 4.
    EXPECT_EQ(*result, QVector<Write>({{105, 1, -1},
                                       {103, 80, 15},
                                       {102, 230, 17},
                                       {112, 1200, 18},
                                       {111, 60, 19},
                                       {3, 150, -1},
                                       {100, 200, 14},
                                       {101, 3000, 12},
                                       {5, 4000, 13},
                                       {8, 4400, 13}}));
    EXPECT_EQ(questions, 0);
}

TEST_F(Conversion, RotarySpeedIsWholeRevolutionsPerSecond)
{
    const struct {
        float speed;
        int32_t p100;
        int32_t p101;
    } cases[] = {
        {3000, 200, 3000},
        {3010, 200, 3000},   // 50.17 r/s
        {3030, 200, 3000},   // 50.5 r/s, a half to the even 50
        {3090, 208, 3120},   // 51.5 r/s to 52
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        RotaryData motor = rotaryMotor();
        motor.ratedSpeed = c.speed;
        const auto result = rotary(motor);
        ASSERT_TRUE(result);
        EXPECT_EQ(valueOf(*result, 100), c.p100);
        EXPECT_EQ(valueOf(*result, 101), c.p101);
    }
}

TEST_F(Conversion, PolePairsOfEvenWholePoleCountsOnly)
{
    EXPECT_EQ(PolePairs(8), std::optional<int16_t>(4));
    EXPECT_EQ(PolePairs(2), std::optional<int16_t>(1));
    EXPECT_EQ(PolePairs(7), std::nullopt);
    EXPECT_EQ(PolePairs(7.9f), std::nullopt);
    EXPECT_EQ(PolePairs(8.5f), std::nullopt);
    EXPECT_THROW(PolePairs(1e6f), RuntimeError);
    EXPECT_THROW(PolePairs(std::numeric_limits<float>::quiet_NaN()), RuntimeError);
    EXPECT_THROW(rotary({3000, 4000, 7, 8, 20, 230, 2.4f, 12}), RuntimeError);
}

TEST_F(Conversion, PeakCurrentInPerCentOfTheContinuousOne)
{
    // Drive nominal current 10 A: 150 % once the motor's peak reaches 15 A.
    const struct {
        float peak;
        int16_t p3Digits;
        int32_t p3;
    } cases[] = {
        {20, 0, 150}, {15, 0, 150}, {12, 0, 150}, {11, 0, 138},   // 137.5 to the even 138
        {10, 0, 125}, {11, 1, 1375},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.peak << " A, P3 with " << c.p3Digits << " decimals");
        facts[3].digits = c.p3Digits;
        RotaryData motor = rotaryMotor();
        motor.peakCurrent = c.peak;
        const auto result = rotary(motor);
        ASSERT_TRUE(result);
        EXPECT_EQ(valueOf(*result, 3), c.p3);
    }
    EXPECT_EQ(questions, 0);
}

TEST_F(Conversion, TargetsCountInTheirOwnParametersDecimals)
{
    // One decimal on the speeds and the frequency: the same motor, each
    // value ten times its count. The frequency still follows 50 r/s.
    for (int par : {5, 8, 100, 101})
        facts[par].digits = 1;
    auto result = rotary(rotaryMotor());
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(*result, 100), 2000);
    EXPECT_EQ(valueOf(*result, 101), 30000);
    EXPECT_EQ(valueOf(*result, 5), 40000);   // beyond 16 bits: for the apply list to refuse, not cut
    EXPECT_EQ(valueOf(*result, 8), 44000);

    // The overspeed limit is 110 % of the maximum speed as written.
    facts = sampleFacts();
    facts[5].digits = 1;
    RotaryData motor = rotaryMotor();
    motor.maxSpeed = 4000.06f;
    result = rotary(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(*result, 5), 40001);
    EXPECT_EQ(valueOf(*result, 8), 4400);
}

TEST_F(Conversion, CurrentAboveTheDrivesIsComparedInAmperes)
{
    const struct {
        const char *what;
        int16_t motorDigits;   // P103
        int16_t driveDigits;   // P248
        int16_t driveRaw;
        float current;
        int asked;
        int32_t p103;
    } cases[] = {
        {"equal decimals, below", 1, 1, 100, 9.5f, 0, 95},
        {"equal decimals, equal", 1, 1, 100, 10, 0, 100},
        {"equal decimals, above", 1, 1, 100, 12, 1, 100},
        // The raw 950 is above the drive's raw 100, yet 9.5 A is below 10.0 A.
        {"more motor decimals, below", 2, 1, 100, 9.5f, 0, 950},
        {"more motor decimals, above", 2, 1, 100, 12, 1, 1000},
        {"fewer motor decimals, above", 0, 1, 105, 12, 1, 10},   // 10.5 A: 10 A, never above
        {"fewer motor decimals, below", 0, 2, 1050, 10, 0, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        facts[103].digits = c.motorDigits;
        facts[248] = {c.driveDigits, 0, 32767, c.driveRaw};
        questions = 0;
        RotaryData motor = rotaryMotor();
        motor.contCurrent = c.current;
        motor.peakCurrent = c.current;
        const auto result = rotary(motor);
        ASSERT_TRUE(result);
        EXPECT_EQ(questions, c.asked);
        EXPECT_EQ(valueOf(*result, 103), c.p103);
        if (c.asked) {
            EXPECT_EQ(valueOf(*result, 3), 150);
        }
    }

    // Cancel: no writes at all.
    facts = sampleFacts();
    questions = 0;
    RotaryData motor = rotaryMotor();
    motor.contCurrent = 12;
    EXPECT_EQ(rotary(motor, false), std::nullopt);
    EXPECT_EQ(questions, 1);
}

TEST_F(Conversion, RotaryValuesThatAreNoNumberEndInAnError)
{
    const auto errorOf = [this](const RotaryData &motor) { return errorNumberOf([&] { rotary(motor); }); };
    RotaryData motor = rotaryMotor();
    motor.contCurrent = 0;
    motor.peakCurrent = 5;   // below 15 A: a per cent of 0 A
    EXPECT_EQ(errorOf(motor), ErrNo::DivisionByZero);
    motor = rotaryMotor();
    motor.voltage = std::numeric_limits<float>::infinity();
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
    motor = rotaryMotor();
    motor.inductance = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
    motor = rotaryMotor();
    motor.ratedSpeed = 3e10f;   // beyond 32 bits
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
}

// A series linear motor: 2 m/s, pole pitch 32 mm, 1 um after quadrature,
// 400 V, 5 A continuous and 10 A peak, 2.4 ohm and 12 mH phase to phase.
LinearData seriesMotor()
{
    return {.series = true, .maxVelocity = 2, .polePitch = 32, .resolution = 1, .voltage = 400,
            .contCurrent = 5, .peakCurrent = 10, .resistance = 2.4f, .inductance = 12};
}

std::optional<LinearResult> Conversion::linearWith(float pitch, float resolution)
{
    LinearData motor = seriesMotor();
    motor.polePitch = pitch;
    motor.resolution = resolution;
    return linear(motor);
}

TEST_F(Conversion, SeriesLinearMotorWritesInTheDrivesOrder)
{
    const auto result = linear(seriesMotor());
    ASSERT_TRUE(result);
    // k = 1: 8000 lines over 32 mm. 10 Hz gives 600 rpm; the limits allow
    // 15 times that, half of it rounded to the even 8: 80 Hz, 4800 rpm. The
    // encoder allows 4 um x 150 kHz = 0.6 m/s: 1125 rpm, 110 % 1237.5.
    EXPECT_EQ(result->writes, QVector<Write>({{3, 200, -1},
                                              {105, 1, -1},
                                              {100, 80, -1},
                                              {101, 4800, -1},
                                              {70, 8000, -1},
                                              {69, 0, -1},
                                              {5, 1125, -1},
                                              {8, 1238, -1},
                                              {102, 400, -1},
                                              {103, 50, -1},
                                              {112, 1200, -1},
                                              {111, 60, -1}}));
    EXPECT_EQ(result->encoderLimit, std::optional<float>(0.6f));
    EXPECT_EQ(mmPerRev, 32.0f);
}

TEST_F(Conversion, VirtualRevolutionSpansWholePolePitchesAndLines)
{
    const struct {
        float pitch;
        float resolution;
        int16_t fewestLines;
        int32_t lines;
        float mm;
    } cases[] = {
        {32, 1, 100, 8000, 32},
        {3, 7, 100, 750, 21},             // 3000 / 28 is not whole; 7 pitches are
        {3, 7, 751, 1500, 42},
        {2.4f, 7, 100, 1800, 2.4f * 21},  // single precision: 21 pitches, not the exact 7
        {1.2f, 7, 100, 900, 1.2f * 21},
        {0.5f, 0.25f, 100, 500, 0.5f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " mm at " << c.resolution << " um");
        facts[70].minimum = c.fewestLines;
        const auto result = linearWith(c.pitch, c.resolution);
        ASSERT_TRUE(result);
        EXPECT_EQ(valueOf(result->writes, 70) + 10000 * valueOf(result->writes, 69), c.lines);
        EXPECT_EQ(mmPerRev, c.mm);
    }
}

TEST_F(Conversion, RatedFrequencyAndSpeedOfTheVirtualRevolution)
{
    // 7 pitches: 5 and 6 Hz give no whole speed, 7 Hz gives 60 rpm; the
    // limits allow min(6000 \ 60, 400 \ 7) = 57 times that, half of it 28.
    facts[100].minimum = 5;
    facts[101].maximum = 6000;
    LinearData motor = seriesMotor();
    motor.polePitch = 3;
    motor.resolution = 7;
    auto result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 100), 196);
    EXPECT_EQ(valueOf(result->writes, 101), 1680);

    // With a decimal each, the same frequency and speed.
    facts[100].digits = 1;
    facts[100].minimum = 50;
    facts[100].maximum = 4000;
    facts[101].digits = 1;
    facts[101].maximum = 30000;   // 3000.0 rpm: 50 times 60 rpm, half of it 25
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 100), 1750);
    EXPECT_EQ(valueOf(result->writes, 101), 15000);
}

TEST_F(Conversion, LineCountInOneOrTwoParametersByTheDrivesVersion)
{
    LinearData motor = seriesMotor();
    motor.polePitch = 60;   // 15000 lines
    auto result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 70), 5000);
    EXPECT_EQ(valueOf(result->writes, 69), 1);

    swVersion = 3099;
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 70), 15000);
    EXPECT_FALSE(writes(result->writes, 69));

    // A count beyond P70's limits is found before anything is written.
    motor.polePitch = 200;
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(OutsideLimits(result->writes, drive()), std::optional<Write>({70, 50000, -1}));
}

TEST_F(Conversion, SpeedLimitsFollowTheEncoderAndStayWithinTheDrives)
{
    // 0.6 m/s reachable with 1 um: a motor of 0.5 m/s keeps its own.
    LinearData motor = seriesMotor();
    motor.maxVelocity = 0.5f;
    auto result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->encoderLimit, std::nullopt);
    EXPECT_EQ(valueOf(result->writes, 5), 938);   // 937.5
    EXPECT_EQ(valueOf(result->writes, 8), 1032);  // 1031.8
    motor.maxVelocity = 0.6f;
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->encoderLimit, std::nullopt);

    // A fine encoder and a fast motor: the drive's limits are the ceiling.
    motor.maxVelocity = 20;
    motor.resolution = 10;    // 6 m/s
    motor.polePitch = 30;     // 750 lines, 6 m/s = 12000 rpm
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->encoderLimit, std::optional<float>(6.0f));
    EXPECT_EQ(valueOf(result->writes, 5), 9000);
    EXPECT_EQ(valueOf(result->writes, 8), 10000);
    facts[8].maximum = 9500;
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 8), 9500);
}

LinearData generalMotor(bool induction)
{
    return {.induction = induction, .maxVelocity = 1, .polePitch = 3, .resolution = 7, .voltage = 230,
            .contCurrent = 4, .peakCurrent = 8, .resistance = 1.5f, .inductance = 6, .rotorResistance = 1.1f,
            .excitationCurrent = 2.5f, .slip = 4};
}

TEST_F(Conversion, GeneralLinearMotorSynchronousOrWithSlip)
{
    facts[100].minimum = 5;
    facts[101].maximum = 6000;
    auto result = linear(generalMotor(false));
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 105), 1);
    EXPECT_EQ(valueOf(result->writes, 101), 1680);
    EXPECT_EQ(valueOf(result->writes, 112), 1500);   // single phase as typed
    EXPECT_EQ(valueOf(result->writes, 111), 60);     // 6 mH
    EXPECT_FALSE(writes(result->writes, 113));
    EXPECT_FALSE(writes(result->writes, 110));

    // Induction: 96 % of the synchronous speed, the rotor values last.
    result = linear(generalMotor(true));
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 105), 0);
    EXPECT_EQ(valueOf(result->writes, 100), 196);
    EXPECT_EQ(valueOf(result->writes, 101), 1613);   // 1612.8
    ASSERT_GE(result->writes.size(), 2);
    EXPECT_EQ(result->writes[result->writes.size() - 2], (Write{113, 1100, -1}));
    EXPECT_EQ(result->writes.last(), (Write{110, 25, -1}));
}

TEST_F(Conversion, WindingValuesThatRoundToNothingAreTheSmallestStep)
{
    LinearData motor = generalMotor(false);
    motor.resistance = 0.0001f;
    motor.inductance = 0.001f;
    auto result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(valueOf(result->writes, 112), 1);
    EXPECT_EQ(valueOf(result->writes, 111), 1);
    // A negative value is no small one: it lies outside P112's limits.
    motor.resistance = -2;
    result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(OutsideLimits(result->writes, drive()), std::optional<Write>({112, -2000, -1}));
}

TEST_F(Conversion, LinearValuesOutsideTheirLimitsAreFoundBeforeAnythingIsWritten)
{
    // P101's maximum against the 600 rpm of 10 Hz on one 32 mm pitch: the
    // headroom m = (maximum \ 600) / 2, rounded half to even, is at least 1.
    const struct {
        const char *what;
        float pitch;
        float resolution;
        int16_t speedMaximum;
        std::optional<Write> outside;
    } cases[] = {
        {"the sample motor", 32, 1, 9000, std::nullopt},
        {"3 mm at 13.51 um", 3, 13.51f, 9000, Write{100, 589, -1}},
        {"m from 0 raised to 1", 32, 1, 500, Write{101, 600, -1}},
        {"m from 0.5 raised to 1", 32, 1, 600, std::nullopt},
        {"m of 1", 32, 1, 1200, std::nullopt},
        {"m from 1.5 to 2", 32, 1, 1800, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        facts = sampleFacts();
        facts[101].maximum = c.speedMaximum;
        const auto result = linearWith(c.pitch, c.resolution);
        ASSERT_TRUE(result);
        EXPECT_EQ(OutsideLimits(result->writes, drive()), c.outside);
    }

    // Every parameter written is held to its own limits, the lower ones
    // too.
    const auto first = linear(seriesMotor());
    ASSERT_TRUE(first);
    for (const Write &w : first->writes) {
        SCOPED_TRACE(testing::Message() << "P" << w.par);
        facts = sampleFacts();
        facts[w.par].maximum = static_cast<int16_t>(w.raw - 1);
        EXPECT_EQ(OutsideLimits(first->writes, drive()), std::optional<Write>(w));
        facts = sampleFacts();
        facts[w.par].minimum = static_cast<int16_t>(w.raw + 1);
        EXPECT_EQ(OutsideLimits(first->writes, drive()), std::optional<Write>(w));
    }
}

TEST_F(Conversion, AValueOutsideItsLimitsIsToldAsTheUserReadsIt)
{
    facts[100].digits = 1;
    facts[100].minimum = 100;
    facts[100].maximum = 4000;
    useLanguage(1);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(OutsideLimitsText({100, 5890, -1}, drive()),
              QStringLiteral("The conversion gives P100 = 589.0, outside its limits of 10.0 to 400.0. Nothing was written."));
    useLanguage(2);
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(OutsideLimitsText({100, 5890, -1}, drive()),
              QStringLiteral("Die Umrechnung ergibt P100 = 589,0, außerhalb der Grenzen von 10,0 bis 400,0. "
                             "Es wurde nichts geschrieben."));
    QLocale::setDefault(QLocale::c());
}

TEST_F(Conversion, NoConversionIsMadeOfADriveCurrentNotRead)
{
    EXPECT_TRUE(UnreadValues(drive(), true).isEmpty());
    facts[248].read = false;
    EXPECT_EQ(UnreadValues(drive(), false), QVector<int>{248});
    // The software version decides a linear motor's line-count parameters.
    facts[243].read = false;
    EXPECT_EQ(UnreadValues(drive(), false), QVector<int>{248});
    EXPECT_EQ(UnreadValues(drive(), true), QVector<int>({243, 248}));
    useLanguage(1);
    EXPECT_EQ(UnreadValuesText({248}),
              QStringLiteral("The conversion needs values the drive has not given (not read): P248. Nothing was written."));
    useLanguage(2);
    EXPECT_EQ(UnreadValuesText({248}), QStringLiteral("Die Umrechnung braucht Werte, die der Antrieb nicht geliefert "
                                                      "hat (nicht gelesen): P248. Es wurde nichts geschrieben."));
    useLanguage(1);
}

TEST_F(Conversion, LinearCurrentQuestion)
{
    LinearData motor = seriesMotor();
    motor.contCurrent = 12;
    auto result = linear(motor);
    ASSERT_TRUE(result);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(valueOf(result->writes, 103), 100);
    EXPECT_EQ(valueOf(result->writes, 3), 150);
    EXPECT_EQ(linear(motor, false), std::nullopt);
    EXPECT_EQ(mmPerRev, 32.0f);   // from the first conversion; Cancel comes before
}

TEST_F(Conversion, LinearDivisorsOfZeroEndInAnError)
{
    const auto errorOf = [this](const LinearData &motor) { return errorNumberOf([&] { linear(motor); }); };
    LinearData motor = seriesMotor();
    motor.resolution = 0;
    EXPECT_EQ(errorOf(motor), ErrNo::DivisionByZero);
    // No pitch spans 100 lines or more: no revolution up to 32767 pitches.
    motor = seriesMotor();
    motor.polePitch = 0;
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
    // Without a lower line limit 0 mm spans 0 lines; the speed limit then divides by it.
    facts[70].minimum = 0;
    EXPECT_EQ(errorOf(motor), ErrNo::DivisionByZero);
    facts = sampleFacts();

    // 0 Hz gives a whole speed of 0 rpm, which the headroom divides by; the
    // revolution found before stays known.
    facts[100].minimum = 0;
    mmPerRev = 0;
    EXPECT_EQ(errorOf(seriesMotor()), ErrNo::DivisionByZero);
    EXPECT_EQ(mmPerRev, 32.0f);
    facts = sampleFacts();

    motor = seriesMotor();
    motor.maxVelocity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
    motor = generalMotor(true);
    motor.slip = std::numeric_limits<float>::infinity();
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
    motor = seriesMotor();
    motor.polePitch = 3e38f;   // the line count overflows single precision
    EXPECT_EQ(errorOf(motor), ErrNo::Overflow);
}

TEST(LinRotConversion, ThreeLinesInTheUsersLanguageAndFormat)
{
    useLanguage(1);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LinRotConversion::Text(21), QStringLiteral("Conversion between linear and rotary units:\r\n"
                                                         "21.0mm per revolution, 47.6 revolution per meter\r\n"
                                                         "1m/s accords to 2857.1rpm, 1000rpm accord to 0.350m/s\r\n"));
    useLanguage(2);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LinRotConversion::Text(21), QStringLiteral("Umrechnung zwischen linearen und rotatorischen Einheiten:\r\n"
                                                         "21,0mm pro Umdrehung, 47,6 Umdrehungen pro Meter\r\n"
                                                         "1m/s entspricht 2857,1U/min, 1000U/min entsprechen 0,350m/s\r\n"));
    useLanguage(1);
    QLocale::setDefault(QLocale::c());

    const auto errorOf = [](double mm) { return errorNumberOf([mm] { LinRotConversion::Text(mm); }); };
    EXPECT_EQ(errorOf(0), ErrNo::DivisionByZero);
    EXPECT_EQ(errorOf(std::numeric_limits<double>::infinity()), ErrNo::Overflow);
    EXPECT_EQ(errorOf(std::numeric_limits<double>::quiet_NaN()), ErrNo::Overflow);
}

} // namespace
