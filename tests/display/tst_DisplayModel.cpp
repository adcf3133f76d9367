// The drive's front panel as data: which elements the display bytes light,
// where they stand, and the colours of the LEDs and the status strip.
#include "display/DisplayModel.h"
#include "platform/RuntimeError.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace DisplayModel;
using Kind = PanelElement::Kind;

namespace {

// The seven-segment patterns as a drive sends them in a digit byte (bits 1
// to 7; bit 5 lights segment 6 and bit 6 segment 5).
const QHash<QChar, int> Patterns{
    {'0', 0xEE}, {'1', 0x28}, {'2', 0xDA}, {'3', 0xBA}, {'4', 0x3C}, {'5', 0xB6},
    {'6', 0xF6}, {'7', 0x2A}, {'8', 0xFE}, {'9', 0xBE}, {'E', 0xD6}, {'r', 0x50}, {' ', 0x00},
};

// Reads the digits back from what the panel lights: each digit's segments
// matched against the patterns; '?' for a pattern that is none of them.
QString ShownDigits(const QVector<PanelElement> &lit)
{
    std::array<QSet<int>, DigitCount> segments;
    for (const PanelElement &e : lit) {
        if (e.kind == Kind::Segment)
            segments[static_cast<size_t>(e.digit)].insert(e.number);
    }
    QString text;
    for (const QSet<int> &shown : segments) {
        QChar found = QLatin1Char('?');
        for (auto it = Patterns.begin(); it != Patterns.end(); ++it) {
            DisplayBytes probe{};
            probe[5] = static_cast<int16_t>(it.value());
            QSet<int> expected;
            for (const PanelElement &e : LitElements(probe)) {
                if (e.kind == Kind::Segment)
                    expected.insert(e.number);
            }
            if (expected == shown)
                found = it.key();
        }
        text += found;
    }
    return text;
}

QStringList ShownLegends(const QVector<PanelElement> &lit)
{
    QStringList legends;
    for (const PanelElement &e : lit) {
        if (e.kind == Kind::Legend)
            legends << QString::fromLatin1(Legends()[static_cast<size_t>(e.number)].text);
    }
    legends.sort();
    return legends;
}

QVector<PanelElement> Lit(int byte, int value)
{
    DisplayBytes bytes{};
    bytes[static_cast<size_t>(byte)] = static_cast<int16_t>(value);
    return LitElements(bytes);
}

PanelElement Seg(int segment, int digit) { return {Kind::Segment, segment, digit}; }

} // namespace

TEST(DisplayModel, EachBitLightsOneElementOfItsOwn)
{
    QSet<QString> seen;
    for (int byte = 0; byte < ByteCount; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            const QVector<PanelElement> lit = Lit(byte, 1 << bit);
            ASSERT_EQ(lit.size(), 1) << "byte " << byte << " bit " << bit;
            seen.insert(QStringLiteral("%1.%2.%3").arg(lit[0].kind).arg(lit[0].number).arg(lit[0].digit));
        }
    }
    EXPECT_EQ(seen.size(), 64);
    EXPECT_TRUE(Lit(0, 0).isEmpty());
}

TEST(DisplayModel, BytesLightTheElementsOfTheDrivesPanel)
{
    struct Case {
        int byte;
        int value;
        QVector<PanelElement> lit;
    };
    const QList<Case> cases{
        // A 0 in the leftmost digit, a 1 in the rightmost.
        {5, 0xEE, {Seg(1, 0), Seg(2, 0), Seg(3, 0), Seg(6, 0), Seg(5, 0), Seg(7, 0)}},
        {2, 0x28, {Seg(3, 3), Seg(6, 3)}},
        {5, 0xEF, {Seg(1, 0), Seg(2, 0), Seg(3, 0), Seg(6, 0), Seg(5, 0), Seg(7, 0), {Kind::Legend, 0}}},
        {1, 0x80, {{Kind::Minus}}},
        {0, 0x15, {{Kind::DecimalPoint, 2}, {Kind::DecimalPoint, 1}, {Kind::DecimalPoint, 0}}},
        {6, 0x04, {{Kind::BarMark, 0}}},
        {6, 0x01, {{Kind::BarMark, 7}}},
        {7, 0x03, {{Kind::Legend, 16}, {Kind::Legend, 17}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Lit(c.byte, c.value), c.lit) << "byte " << c.byte << " = " << c.value;
}

TEST(DisplayModel, DigitsAndLegendsOfDriveDisplayValues)
{
    struct Case {
        DisplayBytes bytes;
        QString digits;
        QStringList legends;
        bool minus;
        int decimalPoints;   // bit n set: decimal point n
    };
    const QList<Case> cases{
        // 1500 rpm.
        {{0x40, 0x00, 0xEE, 0xEE, 0xB6, 0x28, 0x00, 0x00}, "1500", {"rpm"}, false, 0},
        // -12.5 % with the bar graph half full.
        {{0x10, 0x81, 0xB6, 0xDA, 0x28, 0x00, 0xCC, 0x00}, " 125", {"%"}, true, 0b100},
        // A fault: "Err" with its legend, the last digit showing fault 3.
        {{0x00, 0x00, 0xBB, 0x50, 0x50, 0xD6, 0x00, 0x00}, "Err3", {"ERR"}, false, 0},
        // 23.0 V on parameter set P2, keypad field 5.
        {{0x10, 0x08, 0xEE, 0xBA, 0xDA, 0x00, 0x00, 0x09}, " 230", {"5", "P2", "V"}, false, 0b100},
        // Every legend at once.
        {{0xEA, 0x7F, 0x01, 0x01, 0x01, 0x01, 0x00, 0xFF}, "    ",
         {"%", "5", "6", "7", "8", "9", "A", "ERR", "Hz", "IMAX", "N MAX", "N MIN", "OC", "OV", "P1", "P2",
          "PARA", "R", "T+", "T-", "TEMP", "V", "rpm", "s"},
         false, 0},
    };
    for (const Case &c : cases) {
        const QVector<PanelElement> lit = LitElements(c.bytes);
        EXPECT_EQ(ShownDigits(lit), c.digits);
        EXPECT_EQ(ShownLegends(lit), c.legends) << c.digits.toStdString();
        EXPECT_EQ(lit.contains(PanelElement{Kind::Minus}), c.minus) << c.digits.toStdString();
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(lit.contains(PanelElement{Kind::DecimalPoint, n}), (c.decimalPoints >> n & 1) != 0)
                << c.digits.toStdString() << " point " << n;
    }
}

TEST(DisplayModel, ElementsStandOnThePanelsPixels)
{
    // The top segment of digit 0 and the bottom segment of digit 3.
    EXPECT_EQ(ElementLines(Seg(1, 0)),
              QVector<QRect>({QRect(63, 15, 16, 1), QRect(64, 16, 14, 1), QRect(65, 17, 12, 1)}));
    EXPECT_EQ(ElementLines(Seg(7, 3)),
              QVector<QRect>({QRect(140, 49, 12, 1), QRect(139, 50, 14, 1), QRect(138, 51, 16, 1)}));
    // The upper-left segment of digit 1 (base 84), vertical strokes.
    EXPECT_EQ(ElementLines(Seg(2, 1)).first(), QRect(86, 29, 1, 4));
    EXPECT_EQ(ElementLines({Kind::DecimalPoint, 2}).at(1), QRect(130, 48, 5, 1));
    EXPECT_EQ(ElementLines({Kind::Minus}), QVector<QRect>({QRect(48, 32, 9, 1), QRect(48, 33, 9, 1), QRect(48, 34, 9, 1)}));
    // The bottom mark points down, the top one up; marks 6 and 7 sit one higher.
    EXPECT_EQ(ElementLines({Kind::BarMark, 0}),
              QVector<QRect>({QRect(12, 49, 21, 1), QRect(12, 50, 21, 1), QRect(16, 51, 13, 1), QRect(20, 52, 5, 1)}));
    EXPECT_EQ(ElementLines({Kind::BarMark, 7}),
              QVector<QRect>({QRect(20, 13, 5, 1), QRect(16, 14, 13, 1), QRect(12, 15, 21, 1), QRect(12, 16, 21, 1)}));
    EXPECT_EQ(ElementLines({Kind::BarMark, 6}).first(), QRect(12, 18, 21, 1));
    // A boxed legend gets its frame from one pixel left of its text, 12 high.
    EXPECT_EQ(ElementLines({Kind::Legend, 16}),
              QVector<QRect>({QRect(3, 1, 13, 1), QRect(3, 12, 13, 1), QRect(3, 1, 1, 12), QRect(15, 1, 1, 12)}));
    EXPECT_TRUE(ElementLines({Kind::Legend, 9}).isEmpty());

    const QRect panel(0, 0, PanelWidth, PanelHeight);
    for (int byte = 0; byte < ByteCount; ++byte) {
        for (const PanelElement &e : Lit(byte, 0xFF)) {
            for (const QRect &line : ElementLines(e))
                EXPECT_TRUE(panel.contains(line)) << byte << ": " << e.kind << " " << e.number;
        }
    }
}

TEST(DisplayModel, PanelIsDrawnOnlyWhenAByteChanged)
{
    PanelBytes panel;
    EXPECT_FALSE(panel.TakeDrawing(false));
    EXPECT_TRUE(panel.TakeDrawing(true));

    panel.SetByte(0, 0x15);
    panel.SetByte(7, 0);
    EXPECT_TRUE(panel.TakeDrawing(false));
    // The same eight bytes again draw nothing.
    panel.SetByte(0, 0x15);
    panel.SetByte(7, 0);
    EXPECT_FALSE(panel.TakeDrawing(false));
    // A change of any byte counts, whatever byte 7 holds.
    panel.SetByte(3, 0x28);
    EXPECT_TRUE(panel.TakeDrawing(false));
    EXPECT_EQ(panel.Byte(3), 0x28);

    // A byte not given: "not read" is drawn once, the byte held kept; the
    // same bytes given again are drawn anew.
    panel.SetByte(3, std::nullopt);
    EXPECT_FALSE(panel.Given());
    EXPECT_TRUE(panel.TakeDrawing(false));
    EXPECT_FALSE(panel.TakeDrawing(false));
    EXPECT_EQ(panel.Byte(3), 0x28);
    panel.SetByte(3, 0x28);
    EXPECT_TRUE(panel.Given());
    EXPECT_TRUE(panel.TakeDrawing(false));

    for (int16_t index : {-1, 8}) {
        try {
            panel.SetByte(index, 1);
            ADD_FAILURE() << "index " << index << " taken";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), ErrNo::SubscriptRange);
        }
        EXPECT_THROW(panel.Byte(index), RuntimeError);
    }
}

TEST(DisplayModel, StatusColoursFollowTheStatusClass)
{
    const QColor grey(224, 224, 224), yellow(255, 255, 0), red(255, 0, 0);
    const QList<std::pair<int16_t, QColor>> cases{
        {0, yellow}, {1500, yellow}, {1999, yellow}, {-500, yellow}, {-999, yellow},
        {-1000, grey}, {-1, yellow}, {2000, grey}, {3000, grey}, {6999, grey},
        {7000, red}, {7001, red}, {7999, red}, {8000, grey}, {32767, grey}, {-32768, grey},
    };
    for (const auto &[status, colour] : cases)
        EXPECT_EQ(StatusColor(StatusLevelOf(status)), colour) << status;
}

TEST(DisplayModel, TemperatureAndVoltageColoursFollowTheirThresholds)
{
    using L = StatusLevel;
    const std::optional<int16_t> none;
    struct Case {
        int16_t value;
        std::optional<int16_t> lower, upper;
        L level;
    };
    const QList<Case> cases{
        {60, 70, 85, L::Normal}, {69, 70, 85, L::Normal}, {70, 70, 85, L::Warning},
        {84, 70, 85, L::Warning}, {85, 70, 85, L::Alarm}, {-5, 70, 85, L::Normal},
        {399, 400, 780, L::Normal}, {560, 400, 780, L::Warning}, {780, 400, 780, L::Alarm},
        // Below the lower threshold stays normal even where it lies above the upper one.
        {60, 70, 50, L::Normal}, {70, 70, 50, L::Alarm},
        // A threshold the description does not hold never raises its level.
        {0, none, none, L::Normal}, {500, none, none, L::Normal},
        {60, none, 85, L::Normal}, {85, none, 85, L::Alarm},
        {60, 70, none, L::Normal}, {500, 70, none, L::Warning},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThresholdLevel(c.value, c.lower, c.upper), c.level)
            << c.value << " " << c.lower.value_or(-1) << " " << c.upper.value_or(-1);
    EXPECT_EQ(StatusColor(L::Normal), QColor(224, 224, 224));
    EXPECT_EQ(StatusColor(L::Warning), QColor(255, 255, 0));
    EXPECT_EQ(StatusColor(L::Alarm), QColor(255, 0, 0));
}

TEST(DisplayModel, LedByteIsActiveLow)
{
    const QColor bright_green(0, 255, 0), dark_green(0, 128, 0), bright_red(255, 0, 0), dark_red(128, 0, 0);
    const QList<std::tuple<int16_t, QColor, QColor>> cases{
        {0xFF, dark_green, dark_red},
        {0x00, bright_green, bright_red},
        {0xEF, bright_green, dark_red},
        {0xBF, dark_green, bright_red},
        {0x50, dark_green, dark_red},
        {0xAF, bright_green, bright_red},
    };
    for (const auto &[led, operate, error] : cases) {
        EXPECT_EQ(OperateLampColor(led), operate) << led;
        EXPECT_EQ(ErrorLampColor(led), error) << led;
    }
    // A LED byte the drive has not given lights neither lamp, nor shows it dark.
    EXPECT_EQ(OperateLampColor(std::nullopt), QColor(128, 128, 128));
    EXPECT_EQ(ErrorLampColor(std::nullopt), QColor(128, 128, 128));
}
