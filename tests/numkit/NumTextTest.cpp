// Raw values of a bit width to text and back.

#include "NumkitLibrary.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Filled into the output before each call, a pattern no case expects, so a test can tell whether
// the routine stored anything; a syntax error must leave it in place.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Single-precision values travel through the same int32 slot as integers, so a float is passed and
// compared as its raw bit pattern.
int32_t bitsOf(float f)
{
    return std::bit_cast<int32_t>(f);
}

// The routine reads the value through a pointer, so the by-value parameter supplies the address;
// takeText checks and frees the returned text.
std::string numToStr(int32_t value, int16_t type, int16_t bits)
{
    return takeText(NQ(NQ_NumToStr)(&value, type, bits));
}

// The value is unsigned so patterns such as 0xFFFFFFFF fit without a cast; it becomes int32 only
// at the call.
struct ToStrCase {
    uint32_t value;
    int16_t type;
    int16_t bits;
    const char *text;
};

// The value is masked to the width, and a signed type then sign-extends from that width's top bit:
// 0x180 at 8 bits keeps 0x80 and reads -128, and 0x2F at 5 bits keeps 0x0F and reads +15. Width 0
// means all 32 bits, and 40 masks like 8. Signed texts always carry a sign, even for zero. Hex
// pads to one digit per started group of four bits, so 12 bits give 3 digits and 5 bits give 2;
// width 0 gives no padding.
TEST(NumToStr, MasksAndSignsByWidth)
{
    const ToStrCase cases[] = {
        {0x1234, NUM_TYPE_UNSIGNED, 8, "52"},
        {0x1234, NUM_TYPE_UNSIGNED, 16, "4660"},
        {0xFFFFFFFF, NUM_TYPE_UNSIGNED, 32, "4294967295"},
        {0xFFFFFFFF, NUM_TYPE_UNSIGNED, 0, "4294967295"},
        {0x3F, NUM_TYPE_UNSIGNED, 5, "31"},
        {0x1FF, NUM_TYPE_UNSIGNED, 40, "255"},
        {0xFFFF, NUM_TYPE_SIGNED, 16, "-1"},
        {5, NUM_TYPE_SIGNED, 16, "+5"},
        {0, NUM_TYPE_SIGNED, 8, "+0"},
        {0x7F, NUM_TYPE_SIGNED, 8, "+127"},
        {0x180, NUM_TYPE_SIGNED, 8, "-128"},
        {0x80000000, NUM_TYPE_SIGNED, 32, "-2147483648"},
        {0x80000000, NUM_TYPE_SIGNED, 0, "-2147483648"},
        {0x7FFFFFFF, NUM_TYPE_SIGNED, 0, "+2147483647"},
        {0x1F, NUM_TYPE_SIGNED, 5, "-1"},
        {0x2F, NUM_TYPE_SIGNED, 5, "+15"},
        {0x10, NUM_TYPE_SIGNED, 5, "-16"},
        {255, NUM_TYPE_HEX, 8, "0xff"},
        {0x1234, NUM_TYPE_HEX, 8, "0x34"},
        {0xABC, NUM_TYPE_HEX, 12, "0xabc"},
        {5, NUM_TYPE_HEX, 12, "0x005"},
        {5, NUM_TYPE_HEX, 16, "0x0005"},
        {5, NUM_TYPE_HEX, 32, "0x00000005"},
        {5, NUM_TYPE_HEX, 0, "0x5"},
        {0xDEADBEEF, NUM_TYPE_HEX, 0, "0xdeadbeef"},
        {0x3F, NUM_TYPE_HEX, 5, "0x1f"},
        {0x3F, NUM_TYPE_HEX, 1, "0x1"},
        // A width beyond 32 wraps for the mask; the padding never exceeds
        // the 8 digits a 32-bit value can have.
        {0x112, NUM_TYPE_HEX, 40, "0x00000012"},
        {0x112, NUM_TYPE_HEX, 32767, "0x00000112"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numToStr(int32_t(c.value), c.type, c.bits), c.text)
            << "value 0x" << std::hex << c.value << std::dec << " type " << c.type << " bits " << c.bits;
}

// A float shows fixed with one decimal while its magnitude is below 1000 and at least 0.1, so
// 999.96 still qualifies and rounds up to 1000.0. Anything else, zero included, gets three
// decimals and a three-digit signed exponent. Infinity and NaN come out lowercase, and the width
// plays no part.
TEST(NumToStr, SingleInFixedOrThreeDigitExponentForm)
{
    const struct {
        float v;
        const char *text;
    } cases[] = {
        {0.1f, "0.1"},
        {999.96f, "1000.0"},
        {999.9f, "999.9"},
        {1000.0f, "1.000e+003"},
        {0.05f, "5.000e-002"},
        {0.0f, "0.000e+000"},
        {-0.0f, "-0.000e+000"},
        {-0.1f, "-0.1"},
        {-999.9f, "-999.9"},
        {-1000.0f, "-1.000e+003"},
        {12345.678f, "1.235e+004"},
        {3.0e38f, "3.000e+038"},
        {1.0e-40f, "1.000e-040"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(numToStr(bitsOf(c.v), NUM_TYPE_SINGLE, 8), c.text) << c.v;
        // Type 99 is none of the listed types and still reads as single precision, with width 0 as
        // well.
        EXPECT_EQ(numToStr(bitsOf(c.v), 99, 0), c.text) << "any other type is single precision";
    }
}

// Unsigned and hex values are masked to the width, signed ones are sign-extended from it (0x10 at
// 5 bits is -16), and a single-precision pattern gives 0.0 rather than its float value.
TEST(NumToFloat, ByType)
{
    auto toFloat = NQ(NQ_NumToFloat);
    EXPECT_EQ(toFloat(0x1234, NUM_TYPE_UNSIGNED, 8), 52.0);
    EXPECT_EQ(toFloat(-1, NUM_TYPE_UNSIGNED, 0), 4294967295.0);
    EXPECT_EQ(toFloat(0xFF, NUM_TYPE_HEX, 8), 255.0);
    EXPECT_EQ(toFloat(-1, NUM_TYPE_HEX, 32), 4294967295.0);
    EXPECT_EQ(toFloat(0xFF, NUM_TYPE_SIGNED, 8), -1.0);
    EXPECT_EQ(toFloat(0x7F, NUM_TYPE_SIGNED, 8), 127.0);
    EXPECT_EQ(toFloat(0x10, NUM_TYPE_SIGNED, 5), -16.0);
    EXPECT_EQ(toFloat(-1, NUM_TYPE_SIGNED, 32), -1.0);
    EXPECT_EQ(toFloat(bitsOf(1.5f), NUM_TYPE_SINGLE, 32), 0.0);
}

// Width 0 means all 32 bits, 40 gives the mask of 8 and -1 the mask of 31, as a width taken modulo
// 32 would.
TEST(MaxValue, MaskOfTheWidth)
{
    const struct {
        int16_t bits;
        uint32_t mask;
    } cases[] = {{8, 0xFF}, {16, 0xFFFF}, {32, 0xFFFFFFFF}, {0, 0xFFFFFFFF}, {1, 1},
                 {5, 0x1F}, {31, 0x7FFFFFFF}, {40, 0xFF}, {-1, 0x7FFFFFFF}};
    // Compared as uint32 so the all-ones mask matches however the result's type treats its top
    // bit.
    for (const auto &c : cases)
        EXPECT_EQ(uint32_t(NQ(NQ_MaxValue)(c.bits)), c.mask) << "bits " << c.bits;
}

// value is the whole 32-bit slot after the call, checked even when the status is out of range.
struct FromStrCase {
    const char *text;
    int16_t type;
    int16_t bits;
    NumStatus status;
    uint32_t value;
};

TEST(StrToNum, StatusAndStoredValue)
{
    // Out of range still stores the value cut to the width: 300 at 8 bits stores 300 & 0xFF = 44,
    // and -129 stores 0x7F. An unsigned type takes small negatives in two's complement, so -1 at 8
    // bits stores 255. The 0x prefix works for every type, and leading zeros stay decimal. Empty
    // text, a lone sign or a bare prefix read as 0. Texts past 32 bits store all ones of the width
    // when positive and 0x80000000 when negative.
    const FromStrCase cases[] = {
        {"300", NUM_TYPE_UNSIGNED, 8, NUM_OUT_OF_RANGE, 44},
        {"255", NUM_TYPE_UNSIGNED, 8, NUM_ACCEPTED, 255},
        {"256", NUM_TYPE_UNSIGNED, 8, NUM_OUT_OF_RANGE, 0},
        {"-1", NUM_TYPE_UNSIGNED, 8, NUM_ACCEPTED, 255},
        {"0x1FF", NUM_TYPE_HEX, 8, NUM_OUT_OF_RANGE, 255},
        {"0Xff", NUM_TYPE_UNSIGNED, 8, NUM_ACCEPTED, 255},
        {"", NUM_TYPE_UNSIGNED, 8, NUM_ACCEPTED, 0},
        {"-", NUM_TYPE_SIGNED, 8, NUM_ACCEPTED, 0},
        {"0x", NUM_TYPE_HEX, 8, NUM_ACCEPTED, 0},
        {"010", NUM_TYPE_UNSIGNED, 16, NUM_ACCEPTED, 10},
        {"+010", NUM_TYPE_UNSIGNED, 16, NUM_ACCEPTED, 10},
        {"-129", NUM_TYPE_SIGNED, 8, NUM_OUT_OF_RANGE, 0x7F},
        {"-128", NUM_TYPE_SIGNED, 8, NUM_ACCEPTED, 128},
        {"127", NUM_TYPE_SIGNED, 8, NUM_ACCEPTED, 127},
        {"128", NUM_TYPE_SIGNED, 8, NUM_OUT_OF_RANGE, 128},
        {"0x7f", NUM_TYPE_SIGNED, 8, NUM_ACCEPTED, 127},
        {"0xFF", NUM_TYPE_SIGNED, 8, NUM_OUT_OF_RANGE, 255},
        {"-0x10", NUM_TYPE_HEX, 8, NUM_ACCEPTED, 0xF0},
        {"31", NUM_TYPE_UNSIGNED, 5, NUM_ACCEPTED, 31},
        {"32", NUM_TYPE_UNSIGNED, 5, NUM_OUT_OF_RANGE, 0},
        {"-16", NUM_TYPE_UNSIGNED, 5, NUM_ACCEPTED, 0x10},
        {"-17", NUM_TYPE_SIGNED, 5, NUM_OUT_OF_RANGE, 0x0F},
        {"15", NUM_TYPE_SIGNED, 5, NUM_ACCEPTED, 15},
        {"16", NUM_TYPE_SIGNED, 5, NUM_OUT_OF_RANGE, 16},
        {"65535", NUM_TYPE_UNSIGNED, 16, NUM_ACCEPTED, 0xFFFF},
        {"-32769", NUM_TYPE_SIGNED, 16, NUM_OUT_OF_RANGE, 0x7FFF},
        {"4294967295", NUM_TYPE_UNSIGNED, 32, NUM_ACCEPTED, 0xFFFFFFFF},
        {"4294967295", NUM_TYPE_UNSIGNED, 0, NUM_ACCEPTED, 0xFFFFFFFF},
        {"0xffffffff", NUM_TYPE_HEX, 32, NUM_ACCEPTED, 0xFFFFFFFF},
        {"-2147483648", NUM_TYPE_SIGNED, 32, NUM_ACCEPTED, 0x80000000},
        {"2147483647", NUM_TYPE_SIGNED, 32, NUM_ACCEPTED, 0x7FFFFFFF},
        {"2147483648", NUM_TYPE_SIGNED, 32, NUM_OUT_OF_RANGE, 0x80000000},
        // Beyond 32 bits the text cannot be stored: out of range at every
        // width, never a silent all-ones or wrapped value.
        {"4294967296", NUM_TYPE_UNSIGNED, 32, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"99999999999999999999", NUM_TYPE_UNSIGNED, 16, NUM_OUT_OF_RANGE, 0xFFFF},
        // Beyond 64 bits too: 2^64 + 5 must not wrap round to 5.
        {"18446744073709551621", NUM_TYPE_UNSIGNED, 32, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"0x100000000", NUM_TYPE_HEX, 32, NUM_OUT_OF_RANGE, 0xFFFFFFFF},
        {"-2147483649", NUM_TYPE_SIGNED, 32, NUM_OUT_OF_RANGE, 0x80000000},
        {"-4294967295", NUM_TYPE_UNSIGNED, 32, NUM_OUT_OF_RANGE, 0x80000000},
    };
    for (const auto &c : cases) {
        int32_t value = kUntouched;
        EXPECT_EQ(NQ(NQ_StrToNum)(c.text, &value, c.type, c.bits), c.status)
            << '"' << c.text << "\" type " << c.type << " bits " << c.bits;
        EXPECT_EQ(uint32_t(value), c.value) << '"' << c.text << "\" type " << c.type << " bits " << c.bits;
    }
}

// Only an optional sign, an optional 0x prefix and digits are read: blanks at either end, an
// exponent, a point, a doubled sign or a sign after the prefix are rejected, and a hex type still
// needs the prefix, so "ab" fails.
TEST(StrToNum, SyntaxErrorLeavesTheValue)
{
    const struct {
        const char *text;
        int16_t type;
    } cases[] = {{"12a", NUM_TYPE_UNSIGNED}, {" 1", NUM_TYPE_UNSIGNED}, {"1 ", NUM_TYPE_SIGNED},
                 {"1e3", NUM_TYPE_UNSIGNED}, {"0xg", NUM_TYPE_HEX}, {"1.5", NUM_TYPE_SIGNED},
                 {"--1", NUM_TYPE_SIGNED}, {"0x-1", NUM_TYPE_HEX}, {"ab", NUM_TYPE_HEX}};
    for (const auto &c : cases) {
        int32_t value = kUntouched;
        EXPECT_EQ(NQ(NQ_StrToNum)(c.text, &value, c.type, 16), NUM_SYNTAX_ERROR) << '"' << c.text << '"';
        EXPECT_EQ(value, kUntouched) << '"' << c.text << '"';
    }
    // A null destination is reported as a syntax error.
    EXPECT_EQ(NQ(NQ_StrToNum)("1", nullptr, NUM_TYPE_UNSIGNED, 16), NUM_SYNTAX_ERROR);
}

// Single precision reports no error in any of these cases: leading blanks are skipped, trailing
// text is ignored, text without a number gives 0 and an overflowing exponent gives infinity.
TEST(StrToNum, SingleReadLikeAtof)
{
    const struct {
        const char *text;
        float v;
    } cases[] = {{"1.5", 1.5f}, {"  -2.5e1xyz", -25.0f}, {"abc", 0.0f}, {"", 0.0f},
                 {"1e999", std::numeric_limits<float>::infinity()}, {"0.1", 0.1f}};
    for (const auto &c : cases) {
        int32_t value = kUntouched;
        EXPECT_EQ(NQ(NQ_StrToNum)(c.text, &value, NUM_TYPE_SINGLE, 8), NUM_ACCEPTED) << c.text;
        EXPECT_EQ(value, bitsOf(c.v)) << c.text;
    }
}

// A thousand leading zeros do not overflow the 8-bit parse, and a thousand nines read as single
// precision saturate to infinity.
TEST(StrToNum, LongTextsAreSafe)
{
    int32_t value = kUntouched;
    const std::string zeros = std::string(1000, '0') + "7";
    EXPECT_EQ(NQ(NQ_StrToNum)(zeros.c_str(), &value, NUM_TYPE_UNSIGNED, 8), NUM_ACCEPTED);
    EXPECT_EQ(value, 7);
    const std::string nines(1000, '9');
    EXPECT_EQ(NQ(NQ_StrToNum)(nines.c_str(), &value, NUM_TYPE_SINGLE, 8), NUM_ACCEPTED);
    EXPECT_EQ(value, bitsOf(std::numeric_limits<float>::infinity()));
}

} // namespace
