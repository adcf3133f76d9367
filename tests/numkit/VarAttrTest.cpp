// Raw values under an attribute record: each kind as text and as a number,
// entered texts read back, and the limits.

#include "NumkitLibrary.h"

#include "platform/OleString.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Same sentinel as the number tests: a case that must not store anything expects it back
// unchanged.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// A test-side description of a VarAttr with defaults of 16 bits and factor 1, so designated
// initializers name only the fields a case varies.
struct Record {
    int16_t flags = 0;
    int16_t bits = 16;
    int16_t decimals = 0;
    float factor = 1.0f;
    int32_t min = 0;
    int32_t max = 0;
    int32_t offset = 0;
    const char *unit = nullptr;

    // The reserved fields are filled with -1, so the cases also hold when they are not zero.
    VarAttr attr() const
    {
        VarAttr a{};
        a.Reserved0 = -1;
        a.Flags = flags;
        a.Decimals = decimals;
        a.Factor = factor;
        a.Unit = unit;
        a.Min = min;
        a.Max = max;
        a.Offset = offset;
        a.Bits = bits;
        a.Reserved1 = -1;
        return a;
    }
};

std::string attrString(int32_t value, const Record &record)
{
    const VarAttr a = record.attr();
    return takeText(NQ(NQ_VarAttrString)(value, &a));
}

struct StringCase {
    int32_t value;
    Record record;
    const char *text;
};

void expectString(const StringCase &c)
{
    EXPECT_EQ(attrString(c.value, c.record), c.text)
        << "value " << c.value << " flags 0x" << std::hex << c.record.flags;
}

// The unit texts live as long as each test, so Records pointing at them through get() stay valid;
// they are built in the library's length-prefixed form.
class VarAttrTest : public testing::Test {
protected:
    OleString::Owned volts{unitText("V")};
    OleString::Owned millis{unitText("ms")};
    OleString::Owned noUnit{unitText("")};
};

// With Unit at 16, four bytes of padding follow Factor, which ends at 12, and Bits at 36 closes
// the record at 40 bytes.
TEST(VarAttrLayout, NaturalAlignment)
{
    EXPECT_EQ(sizeof(VarAttr), 40u);
    EXPECT_EQ(offsetof(VarAttr, Flags), 4u);
    EXPECT_EQ(offsetof(VarAttr, Decimals), 6u);
    EXPECT_EQ(offsetof(VarAttr, Factor), 8u);
    EXPECT_EQ(offsetof(VarAttr, Unit), 16u);
    EXPECT_EQ(offsetof(VarAttr, Min), 24u);
    EXPECT_EQ(offsetof(VarAttr, Max), 28u);
    EXPECT_EQ(offsetof(VarAttr, Offset), 32u);
    EXPECT_EQ(offsetof(VarAttr, Bits), 36u);
}

// For the percent, linear and reciprocal kinds VARATTR_SIGNED_RAW sign-extends the raw value from
// the width and puts an explicit sign on the number, while the unsigned kind ignores it.
TEST_F(VarAttrTest, StringOfEachKind)
{
    const int16_t sgn = VARATTR_SIGNED_RAW;
    // Percent shows raw * 100 / max: 25 of 200 is 12.5 %, and 0xFF38 read signed is -200, giving
    // -20.0 %. Linear shows (raw + offset) * factor, so 0xFFFF plus 1 is 65536 unsigned but +0
    // signed. Reciprocal shows factor / (raw + offset): 1000 / 4 is 250.0 and 10 / (3 - 1) is 5. A
    // zero divisor gives <Div by 0>, negative decimals act as 0, 0x100 masked to 8 bits reads Off,
    // and a unit follows one blank unless it is empty.
    const StringCase cases[] = {
        {0, {.flags = VARATTR_ONOFF, .bits = 8}, "Off"},
        {0x100, {.flags = VARATTR_ONOFF, .bits = 8}, "Off"},
        {1, {.flags = VARATTR_ONOFF, .bits = 8}, "On"},
        {0xFFFF, {.flags = VARATTR_SIGNED_KIND, .bits = 16}, "-1"},
        {5, {.flags = VARATTR_SIGNED_KIND, .bits = 16}, "+5"},
        {0x10, {.flags = VARATTR_SIGNED_KIND, .bits = 5}, "-16"},
        {0x1FF, {.flags = VARATTR_UNSIGNED, .bits = 8}, "255"},
        {-1, {.flags = VARATTR_UNSIGNED, .bits = 32}, "4294967295"},
        {0xFFFF, {.flags = VARATTR_UNSIGNED | sgn, .bits = 16}, "65535"},
        {0xABC, {.flags = VARATTR_HEX, .bits = 12}, "0xabc"},
        {5, {.flags = VARATTR_HEX, .bits = 0}, "0x5"},
        {500, {.flags = VARATTR_PERCENT, .decimals = 1, .max = 1000}, "50.0 %"},
        {25, {.flags = VARATTR_PERCENT, .decimals = 1, .max = 200}, "12.5 %"},
        {0xFF38, {.flags = VARATTR_PERCENT | sgn, .decimals = 1, .max = 1000}, "-20.0 %"},
        {100, {.flags = VARATTR_PERCENT | sgn, .decimals = 1, .max = 1000}, "+10.0 %"},
        {0xFF38, {.flags = VARATTR_PERCENT, .decimals = 0, .max = 65280}, "100 %"},
        {500, {.flags = VARATTR_PERCENT, .decimals = -3, .max = 1000}, "50 %"},
        {500, {.flags = VARATTR_PERCENT, .decimals = 1, .max = 0}, "<Div by 0>"},
        {1234, {.flags = VARATTR_LINEAR, .decimals = 2, .factor = 0.1f, .unit = volts.get()}, "123.40 V"},
        {0xFFFF, {.flags = VARATTR_LINEAR | sgn, .decimals = 2, .factor = 0.1f, .unit = volts.get()}, "-0.10 V"},
        {1, {.flags = VARATTR_LINEAR | sgn, .decimals = 2, .factor = 0.1f, .unit = volts.get()}, "+0.10 V"},
        {0xFFFF, {.flags = VARATTR_LINEAR, .factor = 1.0f, .offset = 1}, "65536"},
        {0xFFFF, {.flags = VARATTR_LINEAR | sgn, .factor = 1.0f, .offset = 1}, "+0"},
        {10, {.flags = VARATTR_LINEAR, .factor = 2.0f, .unit = noUnit.get()}, "20"},
        {0, {.flags = VARATTR_RECIPROCAL, .decimals = 1, .factor = 1000.0f, .unit = millis.get()}, "<Div by 0>"},
        {4, {.flags = VARATTR_RECIPROCAL, .decimals = 1, .factor = 1000.0f, .unit = millis.get()}, "250.0 ms"},
        {0xFE, {.flags = VARATTR_RECIPROCAL | sgn, .bits = 8, .decimals = 1, .factor = 10.0f}, "-5.0"},
        {3, {.flags = VARATTR_RECIPROCAL, .bits = 8, .factor = 10.0f, .offset = -1}, "5"},
        {1, {.flags = VARATTR_RECIPROCAL, .bits = 8, .factor = 10.0f, .offset = -1}, "<Div by 0>"},
        // Only the sign-extended sum is 0 here; the masked one is 0x100.
        {0xFF, {.flags = VARATTR_RECIPROCAL | sgn, .bits = 8, .factor = 10.0f, .offset = 1}, "<Div by 0>"},
        {1234, {.flags = VARATTR_INVALID}, ""},
    };
    for (const auto &c : cases)
        expectString(c);
}

// The text the C library's "%.<decimals>lf" gives, followed by tail, cut to
// the 255 characters of every text result.
std::string printfText(double x, int decimals, bool explicitSign, const std::string &tail)
{
    // 310 covers the integer digits of any finite double, 64 leaves room for the sign, the point
    // and more, and decimals adds the fraction digits.
    std::string text(64 + 310 + static_cast<std::size_t>(decimals), '\0');
    const int n = std::snprintf(text.data(), text.size(), explicitSign ? "%+.*f" : "%.*f", decimals, x);
    // snprintf returns the length it wrote, so this drops the unused NULs before the tail is
    // appended.
    text.resize(static_cast<std::size_t>(n));
    return (text + tail).substr(0, 255);
}

// Decimals beyond 20 are honoured, not clamped: the text is what the C library prints, cut to 255
// characters, so 1000 decimals of 50 fill all 255.
TEST_F(VarAttrTest, ManyDecimalsGiveTheFormattedTextCutTo255Characters)
{
    const int16_t sgn = VARATTR_SIGNED_RAW;
    struct Case {
        int32_t value;
        Record record;
        double x;       // the scaled value the text shows
        std::string tail;
    };
    const Case cases[] = {
        {500, {.flags = VARATTR_PERCENT, .decimals = 21, .max = 1000}, 50.0, " %"},
        {500, {.flags = VARATTR_PERCENT, .decimals = 1000, .max = 1000}, 50.0, " %"},
        {1, {.flags = VARATTR_LINEAR, .decimals = 30, .factor = 0.1f, .unit = volts.get()}, double(0.1f), " V"},
        {0xFFFF, {.flags = VARATTR_LINEAR | sgn, .decimals = 300, .factor = 0.1f}, -double(0.1f), ""},
        {3, {.flags = VARATTR_RECIPROCAL, .decimals = 60, .factor = 1000.0f, .unit = millis.get()}, 1000.0 / 3,
         " ms"},
        {1, {.flags = VARATTR_LINEAR | sgn, .decimals = 32767, .factor = 1.0f}, 1.0, ""},
    };
    for (const Case &c : cases) {
        // The sign flag alone decides whether the expected text carries an explicit plus.
        const std::string expected = printfText(c.x, c.record.decimals, (c.record.flags & sgn) != 0, c.tail);
        const std::string text = attrString(c.value, c.record);
        EXPECT_EQ(text, expected) << "decimals " << c.record.decimals;
        EXPECT_LE(text.size(), 255u);
    }
    // Past the 20th decimal the digits are the value's own, not zeros.
    EXPECT_EQ(attrString(1, cases[2].record), "0.100000001490116119384765625000 V");
}

// The hex form follows in parentheses: unsigned, on/off and unsigned linear values are masked and
// padded to the width, while a signed kind or a signed linear value shows all 32 sign-extended
// bits, so -1 at 16 bits shows 0xffffffff. The invalid kind shows only the hex part, masked to 12
// bits as 0x345.
TEST_F(VarAttrTest, StringWithHexadecimalForm)
{
    const int16_t hex = VARATTR_SHOW_HEX;
    const int16_t sgn = VARATTR_SIGNED_RAW;
    const StringCase cases[] = {
        {255, {.flags = VARATTR_UNSIGNED | hex, .bits = 16}, "255 (0x00ff)"},
        {0xFFFF, {.flags = VARATTR_SIGNED_KIND | hex, .bits = 16}, "-1 (0xffffffff)"},
        {5, {.flags = VARATTR_SIGNED_KIND | hex, .bits = 16}, "+5 (0x0005)"},
        {0xFFFF, {.flags = VARATTR_LINEAR | sgn | hex, .bits = 16}, "-1 (0xffffffff)"},
        {0xFFFF, {.flags = VARATTR_LINEAR | hex, .bits = 16}, "65535 (0xffff)"},
        {0xFF, {.flags = VARATTR_UNSIGNED | sgn | hex, .bits = 8}, "255 (0xff)"},
        {1, {.flags = VARATTR_ONOFF | hex, .bits = 8}, "On (0x01)"},
        {0xFF, {.flags = VARATTR_HEX | hex, .bits = 8}, "0xff (0xff)"},
        {0x12345, {.flags = VARATTR_INVALID | hex, .bits = 12}, " (0x345)"},
    };
    for (const auto &c : cases)
        expectString(c);
}

TEST_F(VarAttrTest, StringIsCutAt255)
{
    OleString::Owned longUnit(unitText(std::string(300, 'u')));
    // With factor 1e30 and 20 decimals the number alone is 52 characters, and the 300-character
    // unit pushes the whole past 255, where it is cut.
    const std::string text = attrString(1, {.flags = VARATTR_LINEAR, .decimals = 20, .factor = 1e30f,
                                            .unit = longUnit.get()});
    EXPECT_EQ(text.size(), 255u);
    // 31 integer digits, the point, 20 decimals, a blank and the first unit character make 54.
    EXPECT_EQ(text.substr(0, 54), "1000000015047466219876688855040.00000000000000000000 u");
}

// The numeric value per kind: on/off returns the raw number (5 stays 5), percent is a fraction of
// max (500 of 1000 is 0.5), linear is (raw + offset) * factor ((4 + 10) * 0.5 is 7) and reciprocal
// is factor / (raw + offset) (100 / 4 is 25). A zero divisor and the invalid kind give 0.
TEST_F(VarAttrTest, FloatOfEachKind)
{
    const int16_t sgn = VARATTR_SIGNED_RAW;
    const struct {
        int32_t value;
        Record record;
        double v;
    } cases[] = {
        {5, {.flags = VARATTR_ONOFF}, 5.0},
        {-1, {.flags = VARATTR_UNSIGNED, .bits = 32}, 4294967295.0},
        {0x1FF, {.flags = VARATTR_HEX, .bits = 8}, 255.0},
        {0xFFFF, {.flags = VARATTR_SIGNED_KIND}, -1.0},
        {500, {.flags = VARATTR_PERCENT, .max = 1000}, 0.5},
        {0xFF38, {.flags = VARATTR_PERCENT | sgn, .max = 1000}, -0.2},
        {-1, {.flags = VARATTR_PERCENT, .bits = 32, .max = 1000}, -0.001},
        {500, {.flags = VARATTR_PERCENT, .max = 0}, 0.0},
        {4, {.flags = VARATTR_LINEAR, .factor = 0.5f, .offset = 10}, 7.0},
        {0xFE, {.flags = VARATTR_LINEAR | sgn, .bits = 8, .factor = 0.5f}, -1.0},
        {0xFE, {.flags = VARATTR_LINEAR, .bits = 8, .factor = 0.5f}, 127.0},
        {0, {.flags = VARATTR_RECIPROCAL, .factor = 100.0f}, 0.0},
        {4, {.flags = VARATTR_RECIPROCAL, .factor = 100.0f}, 25.0},
        {0xFF, {.flags = VARATTR_RECIPROCAL | sgn, .bits = 8, .factor = 10.0f, .offset = 1}, 0.0},
        {1234, {.flags = VARATTR_INVALID}, 0.0},
    };
    for (const auto &c : cases) {
        const VarAttr a = c.record.attr();
        EXPECT_DOUBLE_EQ(NQ(NQ_VarAttrFloat)(c.value, &a), c.v)
            << "value " << c.value << " flags 0x" << std::hex << c.record.flags;
    }
}

// The limits are compared signed when VARATTR_SIGNED_RAW is set and unsigned otherwise, at the
// record's width, and the value is replaced by the limit it crosses. At 16 bits signed, min 0xFF9C
// is -100, so 0xFF00 (-256) is raised to it; unsigned, 0xFF00 is above max 100 and is lowered, and
// that clip is reported even though it is also below min.
TEST(VarAttrLimit, SignedAndUnsignedComparison)
{
    const struct {
        Record record;
        uint32_t value;
        NumStatus status;
        uint32_t limited;
    } cases[] = {
        {{.flags = VARATTR_SIGNED_RAW, .min = 0xFF9C, .max = 100}, 0xFF00, NUM_CLIPPED_MIN, 0xFF9C},
        {{.flags = VARATTR_SIGNED_RAW, .min = 0xFF9C, .max = 100}, 0x7FFF, NUM_CLIPPED_MAX, 100},
        {{.flags = VARATTR_SIGNED_RAW, .min = 0xFF9C, .max = 100}, 0xFFCE, NUM_ACCEPTED, 0xFFCE},
        {{.flags = VARATTR_SIGNED_RAW, .min = 0xFF9C, .max = 100}, 50, NUM_ACCEPTED, 50},
        {{.flags = VARATTR_UNSIGNED, .min = 0xFF9C, .max = 100}, 0xFF00, NUM_CLIPPED_MAX, 100},
        {{.flags = VARATTR_UNSIGNED, .min = 10, .max = 100}, 5, NUM_CLIPPED_MIN, 10},
        {{.flags = VARATTR_UNSIGNED, .bits = 32, .min = -10, .max = 10}, 0xFFFFFFF5, NUM_CLIPPED_MAX, 10},
        {{.flags = VARATTR_SIGNED_RAW, .bits = 32, .min = -10, .max = 10}, 0xFFFFFFF5, NUM_CLIPPED_MIN, 0xFFFFFFF6},
        {{.flags = VARATTR_SIGNED_RAW | VARATTR_LINEAR, .bits = 5, .min = 0x1E, .max = 3}, 0x1D, NUM_CLIPPED_MIN, 0x1E},
    };
    for (const auto &c : cases) {
        const VarAttr a = c.record.attr();
        int32_t value = int32_t(c.value);
        EXPECT_EQ(NQ(NQ_VarAttrLimit)(&value, &a), c.status) << std::hex << c.value;
        EXPECT_EQ(uint32_t(value), c.limited) << std::hex << c.value;
    }
}

struct NumCase {
    const char *text;
    Record record;
    NumStatus status;
    uint32_t value;
};

// The output is preset to kUntouched so a case can prove nothing was stored.
void expectNum(const NumCase &c)
{
    const VarAttr a = c.record.attr();
    int32_t value = kUntouched;
    EXPECT_EQ(NQ(NQ_VarAttrNum)(c.text, &value, &a), c.status)
        << '"' << c.text << "\" flags 0x" << std::hex << c.record.flags;
    EXPECT_EQ(uint32_t(value), c.value) << '"' << c.text << "\" flags 0x" << std::hex << c.record.flags;
}

// The expected value for cases that must not write the output.
constexpr uint32_t kSame = uint32_t(kUntouched);

// The words ein/aus, true/false and on/off in any case set 1 or 0, and numbers are stored as they
// are, masked to the width (300 at 8 bits is 44, out of range). A trailing blank or a longer word
// is a syntax error.
TEST(VarAttrNum, OnOffWordsAndNumbers)
{
    const Record onOff{.flags = VARATTR_ONOFF, .bits = 8};
    const NumCase cases[] = {
        {"ein", onOff, NUM_ACCEPTED, 1}, {"True", onOff, NUM_ACCEPTED, 1},
        {"ON", onOff, NUM_ACCEPTED, 1}, {"aus", onOff, NUM_ACCEPTED, 0},
        {"false", onOff, NUM_ACCEPTED, 0}, {"Off", onOff, NUM_ACCEPTED, 0},
        {"1", onOff, NUM_ACCEPTED, 1}, {"2", onOff, NUM_ACCEPTED, 2},
        {"300", onOff, NUM_OUT_OF_RANGE, 44}, {"on ", onOff, NUM_SYNTAX_ERROR, kSame},
        {"einschalten", onOff, NUM_SYNTAX_ERROR, kSame}, {"1.0", onOff, NUM_SYNTAX_ERROR, kSame},
    };
    for (const auto &c : cases)
        expectNum(c);
    // The words belong to the on/off kind only; an unsigned record rejects them.
    expectNum({"true", {.flags = VARATTR_UNSIGNED}, NUM_SYNTAX_ERROR, kSame});
}

// Stricter than NQ_StrToNum: empty text, a lone sign, a bare prefix and a negative hex text are
// syntax errors, yet text after a blank is ignored, so "12 junk" reads 12 while "12a" fails. A hex
// text sets the raw bits directly, so 0xFFFF is accepted for a signed 16-bit record, and it is the
// only form the invalid kind accepts.
TEST(VarAttrNum, IntegerKinds)
{
    const Record u8{.flags = VARATTR_UNSIGNED, .bits = 8};
    const Record s16{.flags = VARATTR_SIGNED_KIND | VARATTR_SIGNED_RAW, .bits = 16};
    const Record u32{.flags = VARATTR_UNSIGNED, .bits = 32};
    const Record odd{.flags = VARATTR_SIGNED_KIND | VARATTR_SIGNED_RAW, .bits = 5};
    const NumCase cases[] = {
        {"255", u8, NUM_ACCEPTED, 255}, {"256", u8, NUM_OUT_OF_RANGE, 0},
        {"-1", u8, NUM_ACCEPTED, 255}, {"-129", u8, NUM_OUT_OF_RANGE, 0x7F},
        {"+5", u8, NUM_ACCEPTED, 5}, {"010", u8, NUM_ACCEPTED, 10},
        {"0x1FF", u8, NUM_OUT_OF_RANGE, 0xFF}, {"0xfE", u8, NUM_ACCEPTED, 0xFE},
        {"1.5", u8, NUM_SYNTAX_ERROR, kSame}, {"5%", u8, NUM_SYNTAX_ERROR, kSame},
        {"1e2", u8, NUM_SYNTAX_ERROR, kSame}, {"-0x10", u8, NUM_SYNTAX_ERROR, kSame},
        {"0x", u8, NUM_SYNTAX_ERROR, kSame}, {"", u8, NUM_SYNTAX_ERROR, kSame},
        {"+", u8, NUM_SYNTAX_ERROR, kSame}, {"12a", u8, NUM_SYNTAX_ERROR, kSame},
        {"12 junk", u8, NUM_ACCEPTED, 12},
        {"32767", s16, NUM_ACCEPTED, 0x7FFF}, {"32768", s16, NUM_OUT_OF_RANGE, 0x8000},
        {"-32768", s16, NUM_ACCEPTED, 0x8000}, {"-32769", s16, NUM_OUT_OF_RANGE, 0x7FFF},
        {"0xFFFF", s16, NUM_ACCEPTED, 0xFFFF},
        {"-16", odd, NUM_ACCEPTED, 0x10}, {"15", odd, NUM_ACCEPTED, 15}, {"16", odd, NUM_OUT_OF_RANGE, 16},
        {"4294967295", u32, NUM_ACCEPTED, 0xFFFFFFFF},
        {"+3000000000", u32, NUM_ACCEPTED, 3000000000u},
        {"4294967296", u32, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"-2147483649", u32, NUM_OUT_OF_RANGE, 0x80000000},
        {"0x1f", {.flags = VARATTR_HEX, .bits = 8}, NUM_ACCEPTED, 0x1F},
        {"5", {.flags = VARATTR_INVALID}, NUM_SYNTAX_ERROR, kSame},
        {"0x5", {.flags = VARATTR_INVALID}, NUM_ACCEPTED, 5},
    };
    for (const auto &c : cases)
        expectNum(c);
}

// Entered texts are scaled back to raw values and rounded. For percent, a text ending in % is
// divided by 100 and a bare number is already the fraction: 25% and 0.25 both store 250 of max
// 1000, while 25 stores 25000. A comma works as the point, a blank may precede the unit, and hex
// stores its digits unscaled. Linear stores value / factor - offset (1 / 0.1 - 10 = 0), reciprocal
// factor / value - offset (1000 / 4 - 50 = 200). Out of range stores the value cut to the width:
// 6553.6 V is 65536 raw and stores 0.
TEST_F(VarAttrTest, ScaledKinds)
{
    const Record percent{.flags = VARATTR_PERCENT, .decimals = 1, .max = 1000};
    const Record volt{.flags = VARATTR_LINEAR, .decimals = 2, .factor = 0.1f, .unit = volts.get()};
    const Record signedVolt{.flags = VARATTR_LINEAR | VARATTR_SIGNED_RAW, .factor = 0.1f};
    const Record recip{.flags = VARATTR_RECIPROCAL, .factor = 1000.0f};
    const NumCase cases[] = {
        {"25%", percent, NUM_ACCEPTED, 250}, {"0.25", percent, NUM_ACCEPTED, 250},
        {"25", percent, NUM_ACCEPTED, 25000}, {"0,25", percent, NUM_ACCEPTED, 250},
        {"50.5%", percent, NUM_ACCEPTED, 505}, {"0.5%", percent, NUM_ACCEPTED, 5},
        {"0x10", percent, NUM_ACCEPTED, 16}, {"5%%", percent, NUM_SYNTAX_ERROR, kSame},
        // Halves round away from zero on both sides.
        {"-0.25", percent, NUM_ACCEPTED, 0xFF06}, {"-0.0005", percent, NUM_ACCEPTED, 0xFFFF},
        {"123,4", volt, NUM_ACCEPTED, 1234}, {"123.4", volt, NUM_ACCEPTED, 1234},
        {"12.3 V", volt, NUM_ACCEPTED, 123}, {"12.3V", volt, NUM_SYNTAX_ERROR, kSame},
        {"1e2", volt, NUM_ACCEPTED, 1000}, {"1.5e", volt, NUM_SYNTAX_ERROR, kSame},
        {"1E-1", volt, NUM_ACCEPTED, 1}, {"10%", volt, NUM_ACCEPTED, 0},
        {"0x10", volt, NUM_ACCEPTED, 16}, {"-0x10", volt, NUM_SYNTAX_ERROR, kSame},
        {"1e10", volt, NUM_OUT_OF_RANGE, 0xFFFF}, {"6553.5", volt, NUM_ACCEPTED, 65535},
        {"6553.6", volt, NUM_OUT_OF_RANGE, 0},
        // Beyond 32 bits the offset makes no value of it.
        {"1e10", {.flags = VARATTR_LINEAR, .bits = 32}, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"1e10", {.flags = VARATTR_LINEAR, .bits = 32, .offset = 5}, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"-5", signedVolt, NUM_ACCEPTED, 0xFFCE}, {"3276.7", signedVolt, NUM_ACCEPTED, 0x7FFF},
        {"3276.8", signedVolt, NUM_OUT_OF_RANGE, 0x8000},
        {"1", {.flags = VARATTR_LINEAR, .factor = 0.1f, .offset = 10}, NUM_ACCEPTED, 0},
        {"4", recip, NUM_ACCEPTED, 250}, {"4", {.flags = VARATTR_RECIPROCAL, .factor = 1000.0f, .offset = 50}, NUM_ACCEPTED, 200},
        // A factor of 0, or an entered 0 for a reciprocal, has no finite raw
        // value: out of range, never an undefined integer conversion.
        {"0", recip, NUM_OUT_OF_RANGE, 0xFFFF}, {"5", {.flags = VARATTR_LINEAR, .factor = 0.0f}, NUM_OUT_OF_RANGE, 0xFFFF},
        {"-5", {.flags = VARATTR_LINEAR, .factor = 0.0f}, NUM_OUT_OF_RANGE, 0},
        {"0", {.flags = VARATTR_LINEAR, .factor = 0.0f}, NUM_SYNTAX_ERROR, kSame},
    };
    for (const auto &c : cases)
        expectNum(c);
}

TEST(VarAttrNum, CallersTextStaysAsItIs)
{
    // The comma is accepted without writing into the caller's buffer, which still reads "123,4"
    // afterwards.
    const VarAttr a = Record{.flags = VARATTR_LINEAR, .factor = 0.1f}.attr();
    char text[] = "123,4";
    int32_t value = 0;
    EXPECT_EQ(NQ(NQ_VarAttrNum)(text, &value, &a), NUM_ACCEPTED);
    EXPECT_EQ(value, 1234);
    EXPECT_STREQ(text, "123,4");
    // A literal lives in read-only memory: writing to it would crash.
    EXPECT_EQ(NQ(NQ_VarAttrNum)("0,5", &value, &a), NUM_ACCEPTED);
    EXPECT_EQ(value, 5);
}

// 255 characters are read; at 256 the text is a syntax error and the output keeps its value.
TEST(VarAttrNum, TextLengthLimit)
{
    const VarAttr a = Record{.flags = VARATTR_UNSIGNED}.attr();
    int32_t value = kUntouched;
    EXPECT_EQ(NQ(NQ_VarAttrNum)((std::string(254, '0') + "7").c_str(), &value, &a), NUM_ACCEPTED);
    EXPECT_EQ(value, 7);
    value = kUntouched;
    EXPECT_EQ(NQ(NQ_VarAttrNum)((std::string(255, '0') + "7").c_str(), &value, &a), NUM_SYNTAX_ERROR);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(NQ(NQ_VarAttrNum)(std::string(5000, '1').c_str(), &value, &a), NUM_SYNTAX_ERROR);
}

// Each null argument gets a neutral answer, an empty text, 0.0 or a syntax error, and the output
// is never written.
TEST(VarAttr, NullArgumentsAreSafe)
{
    const VarAttr a = Record{.flags = VARATTR_UNSIGNED}.attr();
    int32_t value = kUntouched;
    EXPECT_EQ(takeText(NQ(NQ_VarAttrString)(1, nullptr)), "");
    EXPECT_EQ(NQ(NQ_VarAttrFloat)(1, nullptr), 0.0);
    EXPECT_EQ(NQ(NQ_VarAttrNum)("1", &value, nullptr), NUM_SYNTAX_ERROR);
    EXPECT_EQ(NQ(NQ_VarAttrNum)("1", nullptr, &a), NUM_SYNTAX_ERROR);
    EXPECT_EQ(NQ(NQ_VarAttrNum)(nullptr, &value, &a), NUM_SYNTAX_ERROR);
    EXPECT_EQ(NQ(NQ_VarAttrLimit)(nullptr, &a), NUM_SYNTAX_ERROR);
    EXPECT_EQ(value, kUntouched);
}

} // namespace
