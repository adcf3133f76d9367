/*
 * Tests the binding to the numkit library through the numbers of the RuntimeError it throws. A
 * library that is missing fails every routine with FileNotFound. A stub that lacks one entry point
 * fails only that routine and leaves its output untouched. The library in the program's folder
 * converts numbers and splits and joins words and bytes.
 */
#include "platform/RuntimeError.h"
#include "services/modNumkit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Runs call and returns the number of the RuntimeError it throws, copying its text when text is
// given, or 0 when call returns normally; any other exception passes through.
int errorOf(const std::function<void()> &call, QString *text = nullptr)
{
    try {
        call();
    } catch (const RuntimeError &e) {
        if (text)
            *text = e.text();
        return e.number();
    }
    return 0;
}

TEST(NumkitBinding, AMissingLibraryFailsEveryCallWithFileNotFound)
{
    NumkitLibrary lib(QStringLiteral("/nonexistent/folder/libnumkit.so"));
    QString text;
    EXPECT_EQ(errorOf([&] { lib.NQ_GetHIntFromLong(1); }, &text), ErrNo::FileNotFound);
    // The message names only the file, not the folder it was looked for in.
    EXPECT_EQ(text, QStringLiteral("File not found: libnumkit.so"));
    int32_t value = 0;
    EXPECT_EQ(errorOf([&] { lib.NQ_StrToNum(QStringLiteral("1"), value, 0, 16); }), ErrNo::FileNotFound);
}

TEST(NumkitBinding, AMissingEntryPointFailsOnlyThatRoutine)
{
    NumkitLibrary lib(QStringLiteral(NUMKIT_STUB_PATH));
    QString text;
    int32_t value = 5;
    EXPECT_EQ(errorOf([&] { lib.NQ_StrToNum(QStringLiteral("1"), value, 0, 16); }, &text), ErrNo::EntryPointNotFound);
    EXPECT_EQ(text, QStringLiteral("Can't find DLL entry point NQ_StrToNum in libnumkit.so"));
    // The failed call must not have written its output argument.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(lib.NQ_GetHIntFromLong(3), -10);
    EXPECT_EQ(lib.NQ_GetHIntFromLong(4), -11);
    // Texts come back from Windows-1252.
    EXPECT_EQ(lib.NQ_NumToStr(value, 0, 16), QStringLiteral("25°"));
    EXPECT_EQ(value, 99);
}

TEST(NumkitBinding, TheProgramBindsTheLibraryInItsFolder)
{
    int32_t value = 0x1234;
    EXPECT_EQ(modNumkit::NQ_NumToStr(value, 0, 8), QStringLiteral("52"));
    EXPECT_EQ(modNumkit::NQ_StrToNum(QStringLiteral("0x1f"), value, 2, 16), NUM_ACCEPTED);
    EXPECT_EQ(value, 0x1F);
    EXPECT_EQ(modNumkit::NQ_StrToNum(QStringLiteral("zz"), value, 0, 16), NUM_SYNTAX_ERROR);
    // A refused text leaves value as the previous call set it.
    EXPECT_EQ(value, 0x1F);
    EXPECT_EQ(modNumkit::NQ_GetHIntFromLong(0x12345678), 0x1234);
    // The low word comes back signed: 0xABCD taken as int16_t is negative.
    EXPECT_EQ(modNumkit::NQ_GetLIntFromLong(0x1234ABCD), int16_t(0xABCD));
    EXPECT_EQ(modNumkit::NQ_GetHByteFromInt(0x12AB), 0x12);
    EXPECT_EQ(modNumkit::NQ_GetLByteFromInt(0x12AB), 0xAB);
    EXPECT_EQ(modNumkit::NQ_GetIntFromHLByte(0x12, 0xAB), 0x12AB);
}

} // namespace
