/*
 * Tests for the recorder's time-per-division texts in both directions: a code and a sample rate
 * are shown as a time, and typed text is read back as a code. The cases show that a division spans
 * ten samples of (code + 1) / rate, so code 799 at 8000 Hz gives 800 × 10 / 8000 = 1.00 s. Typed
 * times give the ladder code at or below them, limited to 0..255. The rate comes from the number
 * of the loaded parameter set.
 */
#include "RecorderFixture.h"

#include "recorder/RecorderTimeBase.h"

#include <QLocale>

namespace {

using namespace RecorderTimeBase;

class RecorderTimeBaseTest : public RecorderFixture {};

TEST_F(RecorderTimeBaseTest, TimePerDivisionText)
{
    struct Case {
        int16_t code;
        int rate;
        const char *text;
    };
    const Case cases[] = {
        {0, 8000, "1.25 ms"},   {1, 8000, "2.50 ms"},   {3, 8000, "5.00 ms"},    {4, 8000, "6.25 ms"},
        {7, 8000, "10.0 ms"},   {15, 8000, "20.0 ms"},  {31, 8000, "40.0 ms"},   {79, 8000, "100 ms"},
        {159, 8000, "200 ms"},  {255, 8000, "320 ms"},  {799, 8000, "1.00 s"},
        // The older sets sample twice as fast.
        {0, 16000, "0.625 ms"}, {15, 16000, "10.0 ms"}, {159, 16000, "100 ms"}, {255, 16000, "160 ms"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeDivText(c.code, c.rate), QString::fromLatin1(c.text)) << c.code << " at " << c.rate;
    // The default locale decides the decimal separator both when showing and when reading.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TimeDivText(0, 8000), QStringLiteral("1,25 ms"));
}

TEST_F(RecorderTimeBaseTest, TypedTimesGiveTheCodeBelowThem)
{
    struct Case {
        const char *typed;
        int rate;
        int16_t code;
    };
    // For 7 ms at 8000 Hz, 7 / 1.25 = 5.6 divisions; the code below is 4, shown as 6.25 ms. A bare
    // number is taken as seconds, so "0.32" reaches the top code 255.
    const Case cases[] = {
        {"10 ms", 8000, 7},      {"10 MS", 8000, 7},      {"10 msec", 8000, 7},     {"10 Msek", 8000, 7},
        {"0.32", 8000, 255},     {"1", 8000, 255},        {"1e30", 8000, 255},      {"0", 8000, 0},
        {"200 us", 8000, 0},     {"-5 ms", 8000, 0},      {"7 ms", 8000, 4},        {"0.01 s", 8000, 7},
        {"0.01 anything", 8000, 7}, {"2500 usec", 8000, 1}, {"2500 USEK", 8000, 1},
        // Micro sign and Greek mu alike, in either case.
        {"2500 \u00B5s", 8000, 1}, {"2500 \u00B5SEC", 8000, 1}, {"2500 \u03BCs", 8000, 1},
        {"  20 ms  ", 8000, 15}, {"10 ms", 16000, 15},    {"0.32", 16000, 255},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.typed);
        int16_t code = -1;
        EXPECT_TRUE(ParseTimeDiv(text, code, c.rate)) << c.typed;
        EXPECT_EQ(code, c.code) << c.typed << " at " << c.rate;
        // ParseTimeDiv trims the text it is given in place.
        EXPECT_EQ(text, QString::fromUtf8(c.typed).trimmed());
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString german = QStringLiteral("2,5 ms");
    int16_t code = -1;
    EXPECT_TRUE(ParseTimeDiv(german, code, 8000));
    EXPECT_EQ(code, 1);
}

TEST_F(RecorderTimeBaseTest, TextsThatGiveNoCodeAreRefused)
{
    // Under the default locale "1,5" is not a number, and a unit has to be set apart by a space.
    for (const char *typed : {"", "   ", "abc", "10ms", "ms 10", "1,5 ms", "nan", "1e39"}) {
        QString text = QString::fromLatin1(typed);
        // The preset 42 shows that a refused text leaves the code as it was.
        int16_t code = 42;
        EXPECT_FALSE(ParseTimeDiv(text, code, 8000)) << typed;
        EXPECT_EQ(code, 42) << typed;
    }
}

TEST_F(RecorderTimeBaseTest, LadderTimesReadBackAsTheirCodes)
{
    const int16_t codes[] = {0, 1, 3, 7, 15, 31, 79, 159, 255};
    for (int position = 0; position <= LastLadderPosition; ++position) {
        ASSERT_EQ(LadderCode(position), codes[position]) << position;
        // Each ladder code must read back as itself at both rates, including after rounding for
        // display.
        for (const int rate : {CurrentSetRate, OlderSetRate}) {
            QString text = TimeDivText(codes[position], rate);
            int16_t code = -1;
            EXPECT_TRUE(ParseTimeDiv(text, code, rate)) << text.toStdString();
            EXPECT_EQ(code, codes[position]) << text.toStdString();
        }
    }
    // A position outside the ladder gives a value that tests false.
    EXPECT_FALSE(LadderCode(-1));
    EXPECT_FALSE(LadderCode(LastLadderPosition + 1));
}

TEST_F(RecorderTimeBaseTest, RateFollowsTheLoadedParameterSet)
{
    // Set numbers up to 119 sample at 16000 Hz, and from 120 on at 8000 Hz.
    EXPECT_EQ(BaseRate(119), 16000);
    EXPECT_EQ(BaseRate(120), 8000);
    EXPECT_EQ(LoadedSetRate(), 8000);
    gParamSet->setIParSetNo(12);
    EXPECT_EQ(LoadedSetRate(), 16000);
    // With no parameter set loaded, the rate is 8000 Hz.
    gParamSet.reset();
    EXPECT_EQ(LoadedSetRate(), 8000);
}

} // namespace
