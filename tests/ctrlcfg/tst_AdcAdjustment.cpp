// An ADC value typed into the adjustment dialog: the user's number format,
// halves to the even neighbour, nothing outside 16 bits.
#include "ctrlcfg/AdcAdjustment.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    QLocale::Language language;
    const char *text;
    std::optional<int16_t> value;   // empty: refused
};

TEST(AdcAdjustment, BoxTextsBecomeSixteenBitValues)
{
    const Case cases[] = {
        {QLocale::C, "12.5", 12},
        {QLocale::C, "13.5", 14},
        {QLocale::C, "-0.5", 0},
        {QLocale::C, "-1.5", -2},
        {QLocale::C, " 4011 ", 4011},
        {QLocale::C, "32767.4", 32767},
        {QLocale::C, "32767.5", std::nullopt},
        {QLocale::C, "-32768.5", -32768},
        {QLocale::C, "-32768.6", std::nullopt},
        {QLocale::C, "40000", std::nullopt},
        {QLocale::C, "abc", std::nullopt},
        {QLocale::C, "", std::nullopt},
        {QLocale::C, "1,000", std::nullopt},
        {QLocale::C, "inf", std::nullopt},
        {QLocale::German, "12,5", 12},
        {QLocale::German, "1.000", std::nullopt},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(c.language));
        int16_t value = 123;
        const bool ok = AdcAdjustment::ValueFromText(QLatin1String(c.text), value);
        EXPECT_EQ(ok, c.value.has_value()) << c.text;
        // A refused text leaves the value alone.
        EXPECT_EQ(value, c.value.value_or(123)) << c.text;
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
