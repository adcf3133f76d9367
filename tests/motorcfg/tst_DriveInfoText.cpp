// How the drive information writes the serial number, the software version
// and the on-time counters.
#include "motorcfg/DriveInfoText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Each part is padded to four digits and the two are joined: 12 and 345 give "00120345". A
// negative leading part keeps its sign ahead of the padding, and one wider than four digits is not
// cut.
TEST(DriveInfoText, SerialNumberIsTwoFourDigitPartsWithoutSeparator)
{
    struct Case {
        int32_t leading;
        int32_t trailing;
        const char *text;
    };
    const Case cases[] = {
        {12, 345, "00120345"},
        {1907, 352, "19070352"},
        {0, 0, "00000000"},
        {-12, 5, "-00120005"},
        {12345, 1, "123450001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriveInfoText::SerialNumber(c.leading, c.trailing), QString::fromLatin1(c.text)) << c.text;
    // Either part not read: the number is not known.
    EXPECT_EQ(DriveInfoText::SerialNumber(std::nullopt, 345), std::nullopt);
    EXPECT_EQ(DriveInfoText::SerialNumber(12, std::nullopt), std::nullopt);
}

TEST(DriveInfoText, SoftwareVersionTakesAPointForItsFirstComma)
{
    EXPECT_EQ(DriveInfoText::SoftwareVersion(QStringLiteral("3,100")), QStringLiteral("3.100"));
    // Only the first comma becomes a point, so "3,1,0" gives "3.1,0". Text with no comma comes
    // back unchanged.
    EXPECT_EQ(DriveInfoText::SoftwareVersion(QStringLiteral("3,1,0")), QStringLiteral("3.1,0"));
    EXPECT_EQ(DriveInfoText::SoftwareVersion(QStringLiteral("3.120")), QStringLiteral("3.120"));
    EXPECT_EQ(DriveInfoText::SoftwareVersion(QStringLiteral("3120")), QStringLiteral("3120"));
}

TEST(DriveInfoText, OnTimeJoinsThousandsAndRestInTheUsersFormat)
{
    QLocale::setDefault(QLocale::c());
    // The first two arguments join as first × 10000 + second, so 1 and 2345 give 12345. A last
    // argument of 1 reads that as tenths (1234.5 h); 0 reads it as whole hours, still shown with
    // one decimal (12345.0 h).
    EXPECT_EQ(DriveInfoText::OnTime(1, 2345, 1), QStringLiteral("1234.5 h"));
    EXPECT_EQ(DriveInfoText::OnTime(1, 2345, 0), QStringLiteral("12345.0 h"));
    EXPECT_EQ(DriveInfoText::OnTime(0, 0, 1), QStringLiteral("0.0 h"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DriveInfoText::OnTime(3, 4567, 1), QStringLiteral("3456,7 h"));
    // The C locale is set back before the remaining checks, so later tests do not inherit the
    // German comma.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(DriveInfoText::OnTime(std::nullopt, 2345, 1), std::nullopt);
    EXPECT_EQ(DriveInfoText::OnTime(1, std::nullopt, 1), std::nullopt);
}

} // namespace
