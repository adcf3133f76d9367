/*
 * Tests the modDUtil helpers case by case: hex texts in two's complement with Overflow for values
 * beyond their width, and bit masks of a 16-bit value. It also covers two rounding rules, clamping
 * with the upper bound tested first, array minimum and maximum, and file-extension replacement.
 * The rest checks trimming of spaces only, a file check that sees only normal files and the
 * program's own raised error. Failures are judged by the number of the RuntimeError that is
 * thrown.
 */
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"

#include "support/TestLanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HexCase {
    int64_t value;
    int nBytes;
    int bits;
    const char *expected;
};

TEST(modDUtil, HexStrKeepsTheLastDigitsInTwosComplement)
{
    // Only the last 2 * nBytes digits are kept: 4096 is 0x1000, so one byte gives 00. With bits
    // 16, -1 becomes the 16-bit FFFF and is padded to four bytes as 0000FFFF. Zero bytes give an
    // empty text.
    const HexCase cases[] = {
        {255, 1, 32, "FF"},
        {4096, 1, 32, "00"},
        {10, 2, 32, "000A"},
        {-1, 2, 32, "FFFF"},
        {-1, 4, 32, "FFFFFFFF"},
        {-1, 4, 16, "0000FFFF"},
        {-2, 2, 16, "FFFE"},
        {0xABCDEF, 3, 32, "ABCDEF"},
        {4294967295LL, 4, 32, "FFFFFFFF"},
        {0, 0, 32, ""},
    };
    for (const HexCase &c : cases)
        EXPECT_EQ(modDUtil::HexStr(c.value, c.nBytes, c.bits), QString::fromLatin1(c.expected)) << c.value;
}

TEST(modDUtil, HexOfAValueBeyondItsWidthOverflows)
{
    // 4294967296 is one above the largest 32-bit unsigned value and -2147483649 is one below the
    // smallest signed one, while 4294967295 passes in the test above.
    for (int64_t value : {int64_t(4294967296LL), int64_t(-2147483649LL)}) {
        try {
            modDUtil::HexStr(value, 4);
            ADD_FAILURE() << value;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), ErrNo::Overflow);
        }
    }
    // 65536 does not fit 16 bits. The byte text refuses 2^40 even though it keeps only the last
    // byte of values that fit.
    EXPECT_THROW(modDUtil::HexStr(65536, 2, 16), RuntimeError);
    EXPECT_THROW(modDUtil::HexByteText(int64_t(1) << 40), RuntimeError);
}

TEST(modDUtil, HexByteAndWordTexts)
{
    EXPECT_EQ(modDUtil::HexByteText(7), QStringLiteral("0x07"));
    // The byte and word texts keep only the last two or four digits, so 0x1AB gives 0xAB and -1
    // gives 0xFFFF.
    EXPECT_EQ(modDUtil::HexByteText(0x1AB), QStringLiteral("0xAB"));
    EXPECT_EQ(modDUtil::HexWordText(0x12345), QStringLiteral("0x2345"));
    EXPECT_EQ(modDUtil::HexWordText(-1), QStringLiteral("0xFFFF"));
}

TEST(modDUtil, BitMask)
{
    EXPECT_EQ(modDUtil::BitMask(0), 1);
    EXPECT_EQ(modDUtil::BitMask(14), 16384);
    // Bit 15 is the sign bit of a 16-bit value, so its mask reads -32768; bit 16 is refused with
    // Overflow.
    EXPECT_EQ(modDUtil::BitMask(15), -32768);
    try {
        modDUtil::BitMask(16);
        ADD_FAILURE() << "bit 16 fits no 16-bit value";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::Overflow);
    }
}

TEST(modDUtil, Rounding)
{
    // RoundUp takes any positive fraction to the next whole number, so 0.0001 gives 1, and leaves
    // whole numbers as they are.
    const std::pair<double, double> up[] = {{2, 2}, {2.1, 3}, {-1.5, 0}, {-2, -2}, {0, 0}, {0.0001, 1}};
    for (auto [x, expected] : up)
        EXPECT_EQ(modDUtil::RoundUp(x), expected) << x;
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and the same holds on the
    // negative side. Values off the half go to the nearer whole number.
    const std::pair<double, double> even[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}};
    for (auto [x, expected] : even)
        EXPECT_EQ(modDUtil::RoundHalfEven(x), expected) << x;
}

TEST(modDUtil, LimitTestsTheUpperBoundFirst)
{
    struct Case { double value, lower, upper, result; bool changed; };
    const Case cases[] = {
        {5, 0, 3, 3, true}, {-1, 0, 3, 0, true}, {2, 0, 3, 2, false}, {3, 0, 3, 3, false},
        {5, 4, 1, 1, true},  // lower above upper: the upper bound wins for values above it
        {0, 4, 1, 4, true},
    };
    // Limit clamps v in place and returns whether it changed it. With lower 4 above upper 1, the
    // value 5 is cut to 1. The value 0, not above 1, is raised to 4.
    for (const Case &c : cases) {
        double v = c.value;
        EXPECT_EQ(modDUtil::Limit(v, c.lower, c.upper), c.changed) << c.value;
        EXPECT_EQ(v, c.result) << c.value;
    }
}

TEST(modDUtil, ArrayMinAndMax)
{
    // The result for an empty array is a text, compared here in English.
    useLanguage(1);
    EXPECT_EQ(modDUtil::ArrayMin({3, -1, 7, -1}).toDouble(), -1);
    EXPECT_EQ(modDUtil::ArrayMax({3, -1, 7, 7}).toDouble(), 7);
    EXPECT_EQ(modDUtil::ArrayMin({}).toString(), QStringLiteral("<Error>"));
    EXPECT_EQ(modDUtil::ArrayMax({}).toString(), QStringLiteral("<Error>"));
}

TEST(modDUtil, SetExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/a.b/name", "/a.b/name.txt"},
        {"name.old", "name.txt"},
        {"/x/archive.tar.gz", "/x/archive.tar.txt"},
        {"name.", "name.txt"},
        {"", ""},
    };
    // Only the last extension of the file name is replaced, and a dot in a folder name is not
    // taken for one. A trailing dot gets the extension after it, and an empty path stays empty.
    for (auto [path, expected] : cases) {
        QString p = QString::fromLatin1(path);
        modDUtil::SetExtension(p, QStringLiteral("txt"));
        EXPECT_EQ(p, QString::fromLatin1(expected)) << path;
    }
}

TEST(modDUtil, TrimTakesOnlySpaces)
{
    struct Case {
        const char *text;
        const char *trimmed;
        const char *rightTrimmed;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "  a b"},
        {"\tcomment ", "\tcomment", "\tcomment"},
        {"x\t", "x\t", "x\t"},
        {"   ", "", ""},
        {"", "", ""},
    };
    // Only spaces are removed: a tab at either end stays, and text of spaces alone trims to empty.
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(modDUtil::Trim(text), QString::fromLatin1(c.trimmed)) << c.text;
        EXPECT_EQ(modDUtil::RTrim(text), QString::fromLatin1(c.rightTrimmed)) << c.text;
    }
}

TEST(modDUtil, FileExistsFindsOnlyNormalFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.txt", ".hidden"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A wildcard pattern counts when a normal file matches it. The hidden file, the folder, a path
    // ending in a slash, a missing name and an empty path all give false.
    EXPECT_TRUE(modDUtil::FileExists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_TRUE(modDUtil::FileExists(dir.filePath(QStringLiteral("*.txt"))));
    EXPECT_FALSE(modDUtil::FileExists(dir.filePath(QStringLiteral("*.ini"))));
    EXPECT_FALSE(modDUtil::FileExists(dir.filePath(QStringLiteral(".hidden"))));
    EXPECT_FALSE(modDUtil::FileExists(dir.filePath(QStringLiteral("folder"))));
    EXPECT_FALSE(modDUtil::FileExists(dir.path() + QStringLiteral("/")));
    EXPECT_FALSE(modDUtil::FileExists(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(modDUtil::FileExists(QString()));
}

TEST(modDUtil, RaiseErrorThrowsTheProgramsOwnError)
{
    try {
        modDUtil::RaiseError(QStringLiteral("Parameter set not found"));
        ADD_FAILURE();
    } catch (const RuntimeError &e) {
        // The program's own error carries the number 10000 and the text as given.
        EXPECT_EQ(e.number(), 10000);
        EXPECT_EQ(e.text(), QStringLiteral("Parameter set not found"));
    }
}

} // namespace
