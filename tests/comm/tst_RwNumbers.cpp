// Numbers typed into the read/write window and the three forms it shows.
#include "comm/windows/frmRw.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Expected both for 0x80000000 at four bytes and for decimal 2147483648, which wraps to the same
// bit pattern.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();

// One parse input: the typed text, the byte width it is read at, and the value expected back.
struct ParseCase {
    const char *text;
    int32_t bytes;
    int32_t value;
};

// Besides the prefixes and the h suffix, the table fixes that empty text and a bare "0x" give 0,
// surrounding spaces are ignored, 0x8000 is negative only at width 2 because the sign bit follows
// the width, and decimals round half to even (2.5 to 2, 3.5 to 4, -2.5 to -2).
TEST(RwNumbers, ParsesEveryNumberForm)
{
    const ParseCase cases[] = {
        {"", 2, 0},
        {"  12  ", 2, 12},
        {"0x6041", 2, 0x6041},
        {"0X6041", 2, 0x6041},
        {"6041h", 2, 0x6041},
        {"6041H", 2, 0x6041},
        {"&h6041", 2, 0x6041},
        {"&H6041", 2, 0x6041},
        {"24641", 2, 0x6041},
        // Hexadecimal is a signed number of the given width.
        {"0xFFFF", 2, -1},
        {"0xFFFF", 4, 65535},
        {"0x80", 1, -128},
        {"0x7F", 1, 127},
        {"0xFF", 1, -1},
        {"0x8", 1, 8},
        {"0x8000", 2, -32768},
        {"0x8000", 3, 32768},
        {"0xFFFFFFFF", 4, -1},
        {"0x80000000", 4, Min32},
        {"ffh", 4, 255},
        {"0x", 2, 0},
        // Decimal is the plain number.
        {"255", 1, 255},
        {"65535", 2, 65535},
        {"-1", 2, -1},
        {"-2147483648", 4, Min32},
        {"2147483648", 4, Min32},
        {"4294967295", 4, -1},
        {"2.5", 2, 2},
        {"3.5", 2, 4},
        {"-2.5", 2, -2},
        {"+7", 2, 7},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(frmRw::ParseNumber(QString::fromLatin1(c.text), c.bytes), c.value);
    }
}

struct ErrorCase {
    const char *text;
    int32_t bytes;
    int number;
};

// Overflow covers hex wider than the width (even width 0), nine hex digits at width 8, and
// decimals outside -2147483648 to 4294967295; type mismatch covers bad digits, inner spaces,
// trailing text and a minus sign on hex.
TEST(RwNumbers, RefusesWhatIsNoNumberOfTheWidth)
{
    const ErrorCase cases[] = {
        {"0x12345", 2, ErrNo::Overflow},
        {"0x100", 1, ErrNo::Overflow},
        {"123456789h", 8, ErrNo::Overflow},
        {"0x1", 0, ErrNo::Overflow},
        {"4294967296", 4, ErrNo::Overflow},
        {"-2147483649", 4, ErrNo::Overflow},
        {"0xG1", 2, ErrNo::TypeMismatch},
        {"0x 12", 2, ErrNo::TypeMismatch},
        {"12x", 2, ErrNo::TypeMismatch},
        {"abc", 2, ErrNo::TypeMismatch},
        {"-5h", 2, ErrNo::TypeMismatch},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        // ParseNumber reports refusal by throwing RuntimeError; reaching ADD_FAILURE means the
        // text was accepted.
        try {
            frmRw::ParseNumber(QString::fromLatin1(c.text), c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

// One value with its length and the expected text in each of the three display forms.
struct FormatCase {
    int32_t value;
    int32_t length;
    const char *hex;
    const char *unsignedText;
    const char *signedText;
};

// Hex pads to two digits per byte, unsigned shows the masked bits, and signed sign-extends from
// the length with an explicit plus; 200 at one byte is 0xC8 and 200 - 256 = -56.
TEST(RwNumbers, FormatsInTheThreeDisplayForms)
{
    const FormatCase cases[] = {
        {0, 2, "0x0000", "0", "0"},
        {5, 1, "0x05", "5", "+5"},
        {-5, 2, "0xFFFB", "65531", "-5"},
        {-1, 2, "0xFFFF", "65535", "-1"},
        {65535, 2, "0xFFFF", "65535", "-1"},
        {0x6041, 2, "0x6041", "24641", "+24641"},
        {32767, 2, "0x7FFF", "32767", "+32767"},
        {32768, 2, "0x8000", "32768", "-32768"},
        {127, 1, "0x7F", "127", "+127"},
        {128, 1, "0x80", "128", "-128"},
        {200, 1, "0xC8", "200", "-56"},
        {-128, 1, "0x80", "128", "-128"},
        {-1, 4, "0xFFFFFFFF", "4294967295", "-1"},
        {5, 4, "0x00000005", "5", "+5"},
        {Min32, 4, "0x80000000", "2147483648", "-2147483648"},
        {std::numeric_limits<int32_t>::max(), 4, "0x7FFFFFFF", "2147483647", "+2147483647"},
        // Lengths outside 1 to 4 are taken as the nearest.
        {255, 0, "0xFF", "255", "-1"},
        {0x12345, 6, "0x00012345", "74565", "+74565"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " length " << c.length);
        EXPECT_EQ(frmRw::FormatValue(c.value, c.length, frmRw::Hexadecimal), QString::fromLatin1(c.hex));
        EXPECT_EQ(frmRw::FormatValue(c.value, c.length, frmRw::Unsigned), QString::fromLatin1(c.unsignedText));
        EXPECT_EQ(frmRw::FormatValue(c.value, c.length, frmRw::Signed), QString::fromLatin1(c.signedText));
    }
}

// 0xFF parses to -1 and 255 to 255, yet at one byte both format to -1, since only the low byte is
// shown.
TEST(RwNumbers, OneByteTypedEitherWayShowsTheSameSignedValue)
{
    for (const char *typed : {"0xFF", "255"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(frmRw::FormatValue(frmRw::ParseNumber(QString::fromLatin1(typed), 1), 1, frmRw::Signed),
                  QStringLiteral("-1"));
    }
}

} // namespace
