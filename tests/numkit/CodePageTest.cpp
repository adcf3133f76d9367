// The code-page tables, the Windows-1252 text conversion and the
// length-prefixed strings of the platform layer.

#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/OleString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CodePage, EveryAnsiByteSurvivesUnicode)
{
    // Each byte 0 to 255 must round-trip, including Windows-1252's undefined slots, which map to
    // the C1 control of the same number.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(CodePage::unicodeToAnsi(CodePage::ansiToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(CodePage, AnsiFixedPoints)
{
    EXPECT_EQ(CodePage::ansiToUnicode(0x41), u'A');
    EXPECT_EQ(CodePage::ansiToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(CodePage::ansiToUnicode(0x81), u'\u0081');
    EXPECT_EQ(CodePage::ansiToUnicode(0x8A), u'\u0160');
    EXPECT_EQ(CodePage::ansiToUnicode(0x96), u'\u2013');
    EXPECT_EQ(CodePage::ansiToUnicode(0x9F), u'\u0178');
    EXPECT_EQ(CodePage::ansiToUnicode(0xB5), u'\u00B5');
    EXPECT_EQ(CodePage::ansiToUnicode(0xFF), u'\u00FF');
    // Characters outside the code page become '?'; U+0080 does too, because byte 0x80 already
    // stands for the euro sign.
    EXPECT_EQ(CodePage::unicodeToAnsi(u'\u2500'), '?');
    EXPECT_EQ(CodePage::unicodeToAnsi(u'\u0100'), '?');
    EXPECT_EQ(CodePage::unicodeToAnsi(u'\u0080'), '?');
    EXPECT_EQ(CodePage::unicodeToAnsi(u'\xD800'), '?');
}

TEST(CodePage, OemFixedPoints)
{
    const struct {
        unsigned char oem;
        unsigned char ansi;
    } cases[] = {{'A', 'A'}, {0x7F, 0x7F}, {0x80, 0xC7}, {0x81, 0xFC}, {0x84, 0xE4}, {0x8E, 0xC4},
                 {0x94, 0xF6}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xE1, 0xDF}, {0x9C, 0xA3}, {0x9F, 0x83},
                 {0xE6, 0xB5}, {0xF8, 0xB0}, {0xFD, 0xB2}, {0xFF, 0xA0}, {0xD5, '?'}, {0xB3, '?'},
                 {0xC4, '?'}, {0xDB, '?'}, {0xF2, '?'}};
    // oemToAnsi turns CP850 bytes into Windows-1252 and gives '?' where no counterpart exists.
    for (const auto &c : cases)
        EXPECT_EQ(CodePage::oemToAnsi(c.oem), c.ansi) << std::hex << int(c.oem);
    EXPECT_EQ(CodePage::ansiToOem(0x80), '?');
    EXPECT_EQ(CodePage::ansiToOem(0x96), '?');
}

TEST(CodePage, OemAndAnsiAgreeBothWays)
{
    int unmapped = 0;
    for (int b = 0; b < 256; ++b) {
        const auto oem = static_cast<unsigned char>(b);
        const unsigned char ansi = CodePage::oemToAnsi(oem);
        // A '?' from any byte other than '?' itself marks an unmapped OEM byte; every other byte
        // must come back unchanged, so the mapped part is one-to-one.
        if (ansi == '?' && oem != '?') {
            ++unmapped;
            continue;
        }
        EXPECT_EQ(CodePage::ansiToOem(ansi), oem) << std::hex << b;
    }
    // CP850's box drawing and block characters, the dotless i and the
    // double low line have no Windows-1252 counterpart.
    EXPECT_EQ(unmapped, 31);
}

TEST(AnsiText, RoundTripAndLosses)
{
    QByteArray all;
    // All 256 bytes in order give one character each, and converting back restores the bytes
    // exactly.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = AnsiText::fromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiText::toAnsi(text), all);
    EXPECT_EQ(AnsiText::fromAnsi("Gr\xFC\xDF" "e \x80"), QString::fromUtf8("Grüße €"));
    // The emoji is a surrogate pair of two UTF-16 units yet yields a single '?', the same as the
    // box-drawing line.
    EXPECT_EQ(AnsiText::toAnsi(QString::fromUtf8("µs ─ 😀")), QByteArray("\xB5s ? ?"));
}

TEST(OleString, LengthPrefixAndNul)
{
    // The length counts the embedded NUL, giving 7 rather than 3, and comparing 8 bytes also
    // checks the terminating NUL after the data.
    const OleString::Owned s(OleString::SysAllocStringByteLen("abc\0def", 7));
    ASSERT_TRUE(s);
    EXPECT_EQ(OleString::SysStringByteLen(s.get()), 7u);
    EXPECT_EQ(std::memcmp(s.get(), "abc\0def", 8), 0);
    // A null source still allocates the bytes, zero-filled, with the terminator after them.
    const OleString::Owned zeros(OleString::SysAllocStringByteLen(nullptr, 3));
    EXPECT_EQ(std::memcmp(zeros.get(), "\0\0\0\0", 4), 0);
    // A null string reports length zero, and freeing null must be accepted.
    EXPECT_EQ(OleString::SysStringByteLen(nullptr), 0u);
    OleString::SysFreeString(nullptr);
}

} // namespace
