/*
 * Checks RecorderSources and modNormalization, the conversions between a recorder source's raw
 * 16-bit values and the shown values with units. It also checks the conversion of a trigger level
 * into raw units. The current scalings depend on the drive version, parameter P321 and the
 * parameter set number. The voltage scaling depends on a monitor reference held in gP1031Values.
 * Conversion faults reach the caller as RuntimeError numbers, and errorOf collects them. The
 * source list comes from a key-to-name collection in the parameter set.
 */
#include "RecorderFixture.h"

#include "platform/RuntimeError.h"
#include "recorder/modNormalization.h"
#include "recorder/RecorderSources.h"

#include <cmath>

namespace {

using namespace RecorderSources;

class SourceConversion : public RecorderFixture {};

// Runs f and returns the number of the RuntimeError it throws, or 0 if it throws none.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

TEST_F(SourceConversion, FixedSourcesFromRawToShownValue)
{
    struct Case {
        int16_t source;
        int16_t raw;
        float real;
        const char *text;
    };
    // Each row gives a source, a raw value, the expected real value and the formatted text.
    // Sources 0, 21 and 25 pass raw values through. Source 26 keeps the value but has no format,
    // so it shows "<err>". Source 27 and negative sources give 0.
    const Case cases[] = {
        {0, -7, -7, "-7"},
        {1, -1000, 1, "1.00 V"},
        {2, 1000, 250, "250 rpm"},
        {6, 16384, 1, "1.00 Vs"},
        {11, 2304, 230.4f, "230 V"},
        {16, 3250, 325, "325 V"},
        {17, 204, 50, "50.0 Hz"},
        {19, 16384, 90, "90 \u00B0"},
        {20, -32768, -2, "-2.00 Vs"},
        {21, 123, 123, "123"},
        {25, -32768, -32768, "-32768"},
        {26, 55, 55, "<err>"},
        {27, 55, 0, "<err>"},
        {-1, 55, 0, "<err>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const float real = RawToReal(c.raw, c.source);
        EXPECT_FLOAT_EQ(real, c.real);
        EXPECT_EQ(FormatRecValue(real, c.source), QString::fromUtf8(c.text));
    }
}

TEST_F(SourceConversion, UnitsAndClassesOfTheTable)
{
    // Both tables are indexed by source number. Sources that share a unit share a class number,
    // and the unitless ones have class 0.
    const QString units[] = {"", "V", "rpm", "rpm", "rpm", "rpm", "Vs", "A", "A", "A", "A", "V", "V", "A", "A",
                             "A", "V", "Hz", "Hz", QString::fromUtf8("\u00B0"), "Vs", "", "", "", "", ""};
    const int16_t classes[] = {0, 2, 1, 1, 1, 1, 4, 3, 3, 3, 3, 2, 2, 3, 3, 3, 2, 6, 6, 5, 4, 0, 0, 0, 0, 0};
    for (int16_t i = 0; i <= LastSource; ++i) {
        EXPECT_EQ(UnitText(i), units[i]) << i;
        EXPECT_EQ(UnitClass(i), classes[i]) << i;
    }
    EXPECT_EQ(UnitClass(26), None);
    EXPECT_EQ(UnitText(26), QString());
}

TEST_F(SourceConversion, TriggerLevelsOfFixedSources)
{
    setParam(306, 100);
    setParam(307, 900);
    struct Case {
        int16_t source;
        float level;
        int16_t raw;
    };
    // Levels are rounded down, not to the nearest value: -12.3 becomes -13, and -0.1 rpm becomes
    // -0.4 raw, then -1. Sources without a conversion, such as 26 and -3, give 0.
    const Case cases[] = {
        {0, 12.3f, 12}, {0, -12.3f, -13}, {1, 5, 500}, {2, 250, 1000}, {3, -0.1f, -1}, {6, 1, 16384},
        {16, 325, 2048}, {17, 50, 204}, {19, 90, 16384}, {21, 7.9f, 7}, {26, 5, 0}, {-3, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrigRealToRaw(c.level, c.source), c.raw) << c.source << " " << c.level;
}

TEST_F(SourceConversion, TriggerLevelBeyondSixteenBitsIsAnOverflow)
{
    EXPECT_EQ(errorOf([] { TrigRealToRaw(40000, 0); }), ErrNo::Overflow);
    // 9000 rpm is 36000 raw, which is past 32767. -32768 itself still fits.
    EXPECT_EQ(errorOf([] { TrigRealToRaw(9000, 2); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { TrigRealToRaw(-32768, 0); }), 0);
}

TEST_F(SourceConversion, CurrentScalingFollowsVersionAndParameterSet)
{
    // The edge values of the current scaling: P321 = 2000, raw 16384.
    setVersion(1037);
    // Versions 1037 and 1038 differ by a factor of 16 for the same raw value: 0.70724 × 16 ≈
    // 11.3158.
    EXPECT_NEAR(modNormalization::CurrRawToReal(16384), 0.70724, 1e-5);
    setVersion(1038);
    EXPECT_NEAR(modNormalization::CurrRawToReal(16384), 11.3158, 1e-4);

    setParam(321, 100);
    EXPECT_NEAR(modNormalization::CurrRawToRealNew(1000, 0), 1.01725, 1e-5);
    EXPECT_NEAR(modNormalization::CurrRawToRealNew(1000, 1), 0.71931, 1e-5);
    EXPECT_EQ(modNormalization::CurrRawToReal(0), 0.0f);
    EXPECT_EQ(modNormalization::CurrRawToRealNew(0, 0), 0.0f);

    // Sources 7 to 10: the newer scaling from parameter set 120 on.
    gParamSet->setIParSetNo(120);
    EXPECT_NEAR(RawToReal(1000, 7), 1.01725, 1e-5);
    gParamSet->setIParSetNo(119);
    EXPECT_FLOAT_EQ(RawToReal(1000, 10), modNormalization::CurrRawToReal(1000));

    // Sources 13 to 15: x 1.414, and x 1.5 more before version 1038.
    setParam(321, 2000);
    setVersion(1038);
    EXPECT_NEAR(RawToReal(16384, 13), 11.3158 * 1.414, 1e-3);
    setVersion(1037);
    EXPECT_NEAR(RawToReal(16384, 15), 0.70724 * 1.414 * 1.5, 1e-4);
}

TEST_F(SourceConversion, CurrentTriggerLevelDividesBySixteenFromVersion1038)
{
    // The drive scales its currents by 16 from version 1038 on, so a level in
    // amperes gives a sixteenth of the raw value, each rounded down.
    setParam(321, 2000);
    setVersion(1037);
    // From version 1038 on, 23166 / 16 = 1447.875 is rounded down to 1447.
    EXPECT_EQ(modNormalization::CurrRealToRaw(1), 23166);
    EXPECT_EQ(TrigRealToRaw(1, 7), 23166);
    setVersion(1038);
    EXPECT_EQ(modNormalization::CurrRealToRaw(1), 1447);
    EXPECT_EQ(TrigRealToRaw(1.414f, 13), modNormalization::CurrRealToRaw(1.414f / 1.414f));
    setVersion(1037);
    EXPECT_EQ(TrigRealToRaw(1.5f * 1.414f, 14), modNormalization::CurrRealToRaw(1));
    // At version 1037, 2 A would be 2 × 23166 raw, which is beyond 16 bits.
    EXPECT_EQ(errorOf([] { modNormalization::CurrRealToRaw(2); }), ErrNo::Overflow);
}

TEST_F(SourceConversion, VoltageTriggerLevelFromTheMonitorReference)
{
    // gP1031Values[21] is the voltage reference that VoltRealToRaw divides by.
    gP1031Values[21] = 400;
    EXPECT_EQ(modNormalization::VoltRealToRaw(100), 4729);
    setVersion(1037);
    EXPECT_EQ(TrigRealToRaw(100, 11), 4729);
    // 4729 x 1.5 = 7093.5, to the even neighbour.
    setVersion(1038);
    EXPECT_EQ(TrigRealToRaw(100, 12), 7094);
}

TEST_F(SourceConversion, FaultsOfTheScalingGoToTheCaller)
{
    // With P321 at 0, the scalings that divide by it throw DivisionByZero.
    setParam(321, 0);
    EXPECT_EQ(errorOf([] { modNormalization::CurrRawToRealNew(5, 0); }), ErrNo::DivisionByZero);
    EXPECT_EQ(errorOf([] { modNormalization::CurrRealToRaw(1); }), ErrNo::DivisionByZero);
    EXPECT_EQ(errorOf([] { RawToReal(5, 8); }), ErrNo::DivisionByZero);
    // The older scaling multiplies by P321: a 0 there gives 0 A, no error.
    EXPECT_EQ(modNormalization::CurrRawToReal(5), 0.0f);
    gP1031Values[21] = 0;
    EXPECT_EQ(errorOf([] { TrigRealToRaw(10, 11); }), ErrNo::DivisionByZero);
    // With an empty parameter collection, reading P321, or P306 and P307 for source 1, throws
    // SubscriptRange.
    gParamSet->colParams() = ParamCollection();
    EXPECT_EQ(errorOf([] { modNormalization::CurrRawToReal(5); }), ErrNo::SubscriptRange);
    EXPECT_EQ(errorOf([] { TrigRealToRaw(5, 1); }), ErrNo::SubscriptRange);
}

TEST_F(SourceConversion, SourceListFromTheDescription)
{
    // Items read "key: name" for every source, 0 to 25. SourceName of a number outside the list
    // returns the number as text.
    const QStringList items = SourceListItems();
    ASSERT_EQ(items.size(), 26);
    EXPECT_EQ(items.at(0), QStringLiteral("0: Off"));
    EXPECT_EQ(items.at(19), QStringLiteral("19: Angle"));
    EXPECT_EQ(SourceName(2), QStringLiteral("Speed reference"));
    EXPECT_EQ(SourceName(40), QStringLiteral("40"));

    // Keys that are not 0 to count - 1 are refused at the first gap.
    KeyedCollection<clsValKeyTag> gap;
    gap.add(QStringLiteral("0"), clsValKeyTag(QStringLiteral("0"), QStringLiteral("Off")));
    gap.add(QStringLiteral("2"), clsValKeyTag(QStringLiteral("2"), QStringLiteral("Speed")));
    gParamSet->setColRecSelStrings(gap);
    EXPECT_EQ(errorOf([] { SourceListItems(); }), ErrNo::SubscriptRange);
}

} // namespace
