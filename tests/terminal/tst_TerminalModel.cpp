// The terminal strip and the extension board as data: the lamps a new I/O
// word recolours, the inversion marks, the analog bars at their ends and in
// each range, a range or an inversion not read, what the analog input's
// click configures, and the software version that has the board.
#include "terminal/ExtBoardModel.h"
#include "terminal/TerminalModel.h"

#include <gtest/gtest.h>

using namespace TerminalModel;

TEST(TerminalModel, OnlyChangedLampsAreRecolouredUnlessForced)
{
    struct Case {
        int16_t previous, word;
        int firstBit, count;
        bool force;
        QVector<LampChange> changes;
    };
    const Case cases[] = {
        // L5 and L7 light; nothing else changed.
        {0x00, 0x05, 0, 5, false, {{1, true}, {3, true}}},
        {0x05, 0x05, 0, 5, false, {}},
        {0x05, 0x05, 0, 5, true, {{1, true}, {2, false}, {3, true}, {4, false}, {5, false}}},
        // L7 goes out while L9 lights; bit 5 (the relay) is no lamp of the inputs.
        {0x05, 0x31, 0, 5, false, {{3, false}, {5, true}}},
        // The board's inputs from bit 8 on, its outputs from bit 0: 0x0305
        // lights E1 and E2, O1 and O3.
        {0x0000, 0x0305, 8, 5, false, {{1, true}, {2, true}}},
        {0x0000, 0x0305, 0, 3, false, {{1, true}, {3, true}}},
        // Bit 12 (E5) is the top input; the sign bit of the word is none.
        {0x1000, -32768, 8, 5, false, {{5, false}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChangedLamps(c.previous, c.word, c.firstBit, c.count, c.force), c.changes)
            << c.previous << " -> " << c.word << " from bit " << c.firstBit;
}

TEST(TerminalModel, InversionMarksFollowTheBitsOfTheirParameter)
{
    constexpr Mark o = Mark::None, I = Mark::Inverted, N = Mark::NotRead;
    EXPECT_EQ(InversionMarks(5, 5), QVector<Mark>({I, o, I, o, o}));
    EXPECT_EQ(InversionMarks(0x11, 5), QVector<Mark>({I, o, o, o, I}));
    EXPECT_EQ(InversionMarks(4, 3), QVector<Mark>({o, o, I}));
    // Bits beyond the terminals are not shown.
    EXPECT_EQ(InversionMarks(0x38, 3), QVector<Mark>({o, o, o}));
    // A parameter not read inverts no terminal, and leaves none plain.
    EXPECT_EQ(InversionMarks(std::nullopt, 3), QVector<Mark>({N, N, N}));
}

TEST(TerminalModel, AnalogInputIsShownInItsRangeWithTheBarLimited)
{
    struct Case {
        int16_t raw, mode, shownRange;   // shownRange -1: no valid range yet
        const char *text;
        double bar;
    };
    const Case cases[] = {
        {4000, 1, 1, "8.0 mA", 8.0},
        {1000, 1, 1, "2.0 mA", 4.0},      // below 4 mA the bar is empty
        {-5000, 2, 2, "-5.00 V", 5.0},
        {-12000, 2, 2, "-12.00 V", 0.0},
        {12000, 0, 0, "12.00 V", 10.0},
        {-300, 0, 0, "-0.30 V", 0.0},
        {2500, 0, 0, "2.50 V", 2.5},
        // A range the drive reports that is none of the three: the volts in
        // the last valid range's format, on the bar as it stands.
        {4000, 7, 1, "4.0 mA", 4.0},
        {4000, 7, -1, "4 ", 4.0},
    };
    for (const Case &c : cases) {
        const AnaInRange *shown = c.shownRange < 0 ? nullptr : AnaInRangeOf(c.shownRange);
        const double barMin = shown != nullptr ? shown->barMin : 0.0;
        const double barMax = shown != nullptr ? shown->barMax : 10.0;
        const BarReading reading = AnaInReading(c.raw, c.mode, shown, barMin, barMax);
        EXPECT_EQ(reading.text, QLatin1String(c.text)) << c.raw << " in range " << c.mode;
        EXPECT_DOUBLE_EQ(reading.bar, c.bar) << c.raw << " in range " << c.mode;
    }
    EXPECT_EQ(AnaInRangeOf(-1), nullptr);
    EXPECT_EQ(AnaInRangeOf(3), nullptr);
}

TEST(TerminalModel, AnalogInputRangeIsShownOnlyOnceP32IsRead)
{
    const AnaInRange *volts = AnaInRangeOf(0);
    const AnaInRange *current = AnaInRangeOf(1);
    struct Case {
        std::optional<int16_t> mode;
        const AnaInRange *shown, *after;
    };
    const Case cases[] = {
        {1, volts, current},
        {1, nullptr, current},
        // A value that is none of the three keeps the range shown.
        {7, current, current},
        {7, nullptr, nullptr},
        // P32 not read: none, whatever was shown.
        {std::nullopt, current, nullptr},
        {std::nullopt, nullptr, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnaInRangeAfter(c.mode, c.shown), c.after) << "P32 = " << c.mode.value_or(-1);
    // Not read, the reading is plain: neither twice the volts nor moved by 10.
    const BarReading plain = AnaInReading(-4000, std::nullopt, nullptr, AnaInBarMin, AnaInBarMax);
    EXPECT_EQ(plain.text, QStringLiteral("-4 "));
    EXPECT_DOUBLE_EQ(plain.bar, 0.0);
}

TEST(TerminalModel, AnalogOutputShowsTheVoltsBeforeTheBarLimitsThem)
{
    const BarReading high = AnaOutReading(1234);
    EXPECT_EQ(high.text, QStringLiteral("12.34 V"));
    EXPECT_DOUBLE_EQ(high.bar, 10.0);
    const BarReading low = AnaOutReading(-100);
    EXPECT_EQ(low.text, QStringLiteral("-1.00 V"));
    EXPECT_DOUBLE_EQ(low.bar, 0.0);
    const BarReading middle = AnaOutReading(455);
    EXPECT_EQ(middle.text, QStringLiteral("4.55 V"));
    EXPECT_DOUBLE_EQ(middle.bar, static_cast<double>(455.0f / 100.0f));
}

TEST(TerminalModel, AnalogInputConfiguresTheReferenceOfTheControlMode)
{
    const int16_t p30 = 0x201E, p34 = 0x2022, p37 = 0x2025;
    const int16_t expected[] = {p30, p30, p30, p34, p34, p37, p30};
    for (int16_t mode = 0; mode <= 6; ++mode)
        EXPECT_EQ(AnaInConfigObject(mode), expected[mode]) << "P23 = " << mode;
    // P23 not read: the window offers the three.
    EXPECT_EQ(AnaInConfigObject(std::nullopt), -1);
}

TEST(ExtBoardModel, TheBoardNeedsSoftwareVersion3100)
{
    EXPECT_FALSE(ExtBoardModel::BoardSupported(0));
    EXPECT_FALSE(ExtBoardModel::BoardSupported(3099));
    EXPECT_TRUE(ExtBoardModel::BoardSupported(3100));
    EXPECT_TRUE(ExtBoardModel::BoardSupported(3120));
}
