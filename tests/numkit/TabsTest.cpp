// Tab expansion and compression, the 255-character limit and the code page.

#include "NumkitLibrary.h"

#include <string>

namespace {

// An oem of 0 leaves the bytes as they are, while 1 also converts the code page, as
// OemTextBecomesAnsi shows.
std::string removeTabs(const std::string &text, int16_t oem = 0)
{
    return takeText(NQ(NQ_RemoveTabs)(text.c_str(), oem));
}

std::string setTabs(const std::string &text, int16_t oem = 0)
{
    return takeText(NQ(NQ_SetTabs)(text.c_str(), oem));
}

std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}

// A tab fills to the next multiple of 8, so a tab that already sits on a stop, as after eight
// characters, adds a full 8 blanks.
TEST(RemoveTabs, ExpandsToTheNextStopOfEight)
{
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"\t", blanks(8)},
        {"ab\t", "ab" + blanks(6)},
        {"abcdefg\tx", "abcdefg x"},
        {"abcdefgh\tx", "abcdefgh" + blanks(8) + "x"},
        {"a\tb\tc", "a" + blanks(7) + "b" + blanks(7) + "c"},
        {"no tabs", "no tabs"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(removeTabs(c.text), c.expanded) << '"' << c.text << '"';
}

TEST(RemoveTabs, StopsAt255Characters)
{
    // 250 characters plus a tab would reach column 256, so only 5 blanks remain and the z is
    // dropped.
    EXPECT_EQ(removeTabs(std::string(250, 'a') + "\tz"), std::string(250, 'a') + blanks(5));
    EXPECT_EQ(removeTabs(std::string(254, 'a') + "\tz"), std::string(254, 'a') + " ");
    EXPECT_EQ(removeTabs(std::string(40, '\t')), blanks(255));
    EXPECT_EQ(removeTabs(std::string(300, 'a')), std::string(255, 'a'));
}

TEST(RemoveTabs, OemTextBecomesAnsi)
{
    EXPECT_EQ(removeTabs("\x84\t\x99", 1), "\xE4" + blanks(7) + "\xD6");
    EXPECT_EQ(removeTabs("\x84", 0), "\x84");
    EXPECT_EQ(removeTabs("\xC4", 1), "?") << "box drawing has no Windows-1252 counterpart";
}

// Blanks become a tab only where they reach a stop: after "abcdef", two of five blanks reach
// column 8 and become one tab, and the last 3 stay as blanks.
TEST(SetTabs, RunsEndingOnAStopBecomeOneTab)
{
    const struct {
        std::string text;
        std::string compressed;
    } cases[] = {
        {blanks(8) + "x", "\tx"},
        {blanks(7) + "x", blanks(7) + "x"},
        {"x" + blanks(7) + "y", "x\ty"},
        {"abcdefg x", "abcdefg x"},
        {"abcdef" + blanks(5) + "x", "abcdef\t" + blanks(3) + "x"},
        {"abcdef" + blanks(10) + "x", "abcdef\t\tx"},
        {blanks(16), "\t\t"},
        // A TAB already in the line counts as one column.
        {"\t" + blanks(7) + "x", "\t\tx"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setTabs(c.text), c.compressed) << '"' << c.text << '"';
}

TEST(SetTabs, StopsAtColumn255)
{
    EXPECT_EQ(setTabs(std::string(240, 'a') + blanks(8) + "x"), std::string(240, 'a') + "\tx");
    // These blanks would end on column 256, past the limit, so they stay as the 7 blanks that fit
    // and the x is cut.
    EXPECT_EQ(setTabs(std::string(248, 'a') + blanks(8) + "x"), std::string(248, 'a') + blanks(7));
    // 31 tabs cover 248 columns, and 7 blanks fill up to 255.
    EXPECT_EQ(setTabs(blanks(300)), std::string(31, '\t') + blanks(7));
    EXPECT_EQ(setTabs(std::string(300, 'a')), std::string(255, 'a'));
}

TEST(SetTabs, AnsiTextBecomesOem)
{
    EXPECT_EQ(setTabs("\xE4" + blanks(7) + "\xD6", 1), "\x84\t\x99");
    EXPECT_EQ(setTabs("\xE4", 0), "\xE4");
    EXPECT_EQ(setTabs("\x80", 1), "?") << "the euro sign has no CP850 counterpart";
}

TEST(Tabs, NullTextIsEmpty)
{
    // A null text yields an empty result rather than no result.
    EXPECT_EQ(takeText(NQ(NQ_RemoveTabs)(nullptr, 0)), "");
    EXPECT_EQ(takeText(NQ(NQ_SetTabs)(nullptr, 1)), "");
}

} // namespace
