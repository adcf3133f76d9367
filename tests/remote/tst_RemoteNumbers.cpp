// What the remote-control screens make of numbers without any window: the
// typed number texts, the values read back and shown live, the conversion
// between hexadecimal and decimal, the position formats, the status-word
// bit texts by mode of operation and the controlwords of a Goto.
#include "remote/ProfilePosition.h"
#include "remote/RemoteNumbers.h"
#include "remote/StatusWordBits.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace RemoteNumbers;

namespace {

// The user's number format for one test.
class UserLocale {
public:
    // Sets the process-wide default locale that the number texts read, so that each test picks its
    // decimal and group separators explicitly.
    explicit UserLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Restores the C locale on leaving the scope, so a later test never inherits the separators of
    // this one.
    ~UserLocale() { QLocale::setDefault(QLocale::c()); }
};

// The ends of the 32-bit range NumberText accepts; a decimal text one past either end reads as no
// number.
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

} // namespace

TEST(RemoteNumbers, NumberTextReadsDecimalAndAmpersandHex)
{
    // In English "." is the decimal separator and "," a group separator, which is why "1,000" is
    // refused.
    UserLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Row {
        const char *text;
        // std::nullopt marks a text that NumberText refuses as no number.
        std::optional<int32_t> value;
    };
    const Row rows[] = {
        {"123", 123},
        {" -45 ", -45},
        {"+7", 7},
        {"1.5", 2},          // a fraction rounds, halves to even
        {"2.5", 2},
        {"-2.5", -2},
        {"2147483647", Int32Max},
        {"-2147483648", Int32Min},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", 65535},    // read unsigned: a 2-byte field takes it as its unsigned reading
        {"&H7FFFFFFF", Int32Max},
        {"&H80000000", Int32Min},
        {"&HFFFFFFFF", -1},
        {"&H", std::nullopt},
        {"&H123456789", std::nullopt},
        {"&HFG", std::nullopt},
        {"&H-1", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {"1,000", std::nullopt},   // no group separators: nothing is guessed
        {"[Error]", std::nullopt},
    };
    // The text is streamed with each failure, so a failing row names itself.
    for (const Row &row : rows)
        EXPECT_EQ(NumberText(QLatin1String(row.text)), row.value) << row.text;
}

TEST(RemoteNumbers, NumberTextFollowsTheUsersDecimalSeparator)
{
    // German swaps the separators: "," is decimal and "." is a group separator.
    UserLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberText(QStringLiteral("1,5")), 2);
    // Rounds half to even, so -0,4 gives 0.
    EXPECT_EQ(NumberText(QStringLiteral("-0,4")), 0);
    // "1.500" is a thousands group in German: refused rather than read as 2.
    EXPECT_EQ(NumberText(QStringLiteral("1.500")), std::nullopt);
}

// ReadBackText sign-extends from the answer's byte length, so 65535 at 2 bytes shows -1 and 0x80
// at 1 byte shows -128. Hexadecimal is padded to two digits per byte, so 100000 at 4 bytes shows
// 000186A0.
TEST(RemoteNumbers, ReadBackTextFollowsTheAnswersLength)
{
    struct Row {
        int32_t value;
        int16_t length;
        const char *decimal;
        const char *hexadecimal;
    };
    const Row rows[] = {
        {0xFFFE, 2, "-2", "FFFE"},
        {0x8000, 2, "-32768", "8000"},
        {0x7FFF, 2, "32767", "7FFF"},
        {65535, 2, "-1", "FFFF"},
        {0x80, 1, "-128", "80"},
        {0xFF, 1, "-1", "FF"},
        {0x23, 1, "35", "23"},
        {-2, 4, "-2", "FFFFFFFE"},
        {-10, 4, "-10", "FFFFFFF6"},
        {100000, 4, "100000", "000186A0"},
    };
    for (const Row &row : rows) {
        // The third argument selects hexadecimal; false gives the decimal text.
        EXPECT_EQ(ReadBackText(row.value, row.length, false), QLatin1String(row.decimal)) << row.value;
        EXPECT_EQ(ReadBackText(row.value, row.length, true), QLatin1String(row.hexadecimal)) << row.value;
    }
}

// Both conversions return std::nullopt for a text they leave as it is. Decimal to hex accepts both
// the signed and the unsigned reading of a field (-1 and 255 both give FF at 1 byte) but refuses
// any value wider than the field.
TEST(RemoteNumbers, SwitchingBaseConvertsWithoutDroppingDigits)
{
    UserLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Row {
        const char *text;
        int16_t length;
        std::optional<QString> other;
    };
    const Row toDecimal[] = {
        {"FFFF", 2, QStringLiteral("-1")},
        {"FF9C", 2, QStringLiteral("-100")},
        {"8000", 2, QStringLiteral("-32768")},
        {"FF", 1, QStringLiteral("255")},      // a 1-byte field reads 16 bits back: 255
        {"FFFFFFF6", 4, QStringLiteral("-10")},
        {"ff", 4, QStringLiteral("255")},
        {"1FF", 1, std::nullopt},              // more than the field's byte: kept as it is
        {"10000", 2, std::nullopt},
        {"", 2, std::nullopt},
        {"[Error]", 2, std::nullopt},
        {"-1", 2, std::nullopt},
    };
    for (const Row &row : toDecimal)
        EXPECT_EQ(HexToDecimalText(QLatin1String(row.text), row.length), row.other) << row.text;

    const Row toHex[] = {
        {"-1", 2, QStringLiteral("FFFF")},
        {"-100", 2, QStringLiteral("FF9C")},
        {"65535", 2, QStringLiteral("FFFF")},
        {"-10", 4, QStringLiteral("FFFFFFF6")},
        {"255", 1, QStringLiteral("FF")},
        {"-1", 1, QStringLiteral("FF")},
        {"300", 1, std::nullopt},              // never cut to its low byte 2C
        {"70000", 2, std::nullopt},
        {"abc", 2, std::nullopt},
        {"", 4, std::nullopt},
    };
    for (const Row &row : toHex)
        EXPECT_EQ(DecimalToHexText(QLatin1String(row.text), row.length), row.other) << row.text;
}

// The same 32-bit value -1 in each format; the hexadecimal form is always eight digits, as
// 000186A0 shows.
TEST(RemoteNumbers, PositionInItsThreeFormats)
{
    EXPECT_EQ(PositionText(-1, SignedDecimal), QStringLiteral("-1"));
    EXPECT_EQ(PositionText(-1, UnsignedDecimal), QStringLiteral("4294967295"));
    EXPECT_EQ(PositionText(-1, Hexadecimal), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(PositionText(100000, Hexadecimal), QStringLiteral("000186A0"));
}

// Modes 1, 3, 6 and 7 have their own texts for bits 12 and 13, and modes 2 and 4 show them as
// reserved. Mode 5 and every value outside 1 to 7 (0, -1, 255) fall back to the mode-specific
// text.
TEST(StatusWordBits, BitTwelveAndThirteenFollowTheModeOfOperation)
{
    struct Row {
        int32_t mode;
        const char *bit12;
        const char *bit13;
    };
    const Row rows[] = {
        {1, "12: Set-point Ack.", "13: Following Error"},
        {2, "12: [reserved]", "13: [reserved]"},
        {3, "12: Speed", "13: Max Slippage Err."},
        {4, "12: [reserved]", "13: [reserved]"},
        {5, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
        {6, "12: Homing Attained", "13: Homing Error"},
        {7, "12: IP Mode Active", "13: [reserved]"},
        {0, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
        {-1, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
        {255, "12: Oper. Mode Specif.", "13: Oper. Mode Specif."},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(StatusWordBits::BitText(12, row.mode), QLatin1String(row.bit12)) << row.mode;
        EXPECT_EQ(StatusWordBits::BitText(13, row.mode), QLatin1String(row.bit13)) << row.mode;
        // Bit 10 reads the same whatever the mode.
        EXPECT_EQ(StatusWordBits::BitText(10, row.mode), QStringLiteral("10: Target Reached"));
    }
    EXPECT_EQ(StatusWordBits::BitText(0, 1), QStringLiteral("0: Ready to Switch On"));
    EXPECT_EQ(StatusWordBits::BitText(15, 1), QStringLiteral("15: Manufact. Specific"));
}

// 0x0637 has bits 0, 1, 2, 4, 5, 9 and 10 set, so exactly those lamps are green. 0x30001 also sets
// bits 16 and 17, yet across the lamps checked only bit 0 lights.
TEST(StatusWordBits, LampsShowBitsZeroToFifteenOnly)
{
    const QList<int> lit0637{0, 1, 2, 4, 5, 9, 10};
    for (int bit = 0; bit < StatusWordBits::Count; ++bit) {
        EXPECT_EQ(StatusWordBits::LampColor(0x0637, bit),
                  lit0637.contains(bit) ? StatusWordBits::Green : StatusWordBits::Grey) << bit;
        EXPECT_EQ(StatusWordBits::LampColor(0x30001, bit), bit == 0 ? StatusWordBits::Green : StatusWordBits::Grey)
            << bit;
    }
}

// A Goto starts from 0x1F; relative adds 0x40 and immediately adds 0x20, so both give 0x7F.
TEST(ProfilePosition, GotoWordsFromTheOptions)
{
    struct Row {
        bool relative;
        bool immediately;
        int16_t first;
        int16_t second;
    };
    const Row rows[] = {
        {false, false, 0x1F, 0x0F},
        {true, false, 0x5F, 0x4F},
        {false, true, 0x3F, 0x2F},
        {true, true, 0x7F, 0x6F},
    };
    for (const Row &row : rows) {
        const int16_t first = ProfilePosition::BuildControlWord(row.relative, row.immediately);
        EXPECT_EQ(first, row.first);
        // SetPointCleared drops bit 4 (0x10), turning 0x7F into 0x6F. This second word is the one
        // a Goto writes after its first.
        EXPECT_EQ(ProfilePosition::SetPointCleared(first), row.second);
    }
}
