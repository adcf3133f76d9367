// Numkit's texts keep the point as decimal separator whatever locale the
// program runs in (Qt sets the C library's locale from the environment).

#include "NumkitLibrary.h"

#include <QProcess>
#include <QTemporaryDir>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// A German locale, compiled into a temporary folder when the system has none.
class GermanLocale : public testing::Test {
protected:
    void SetUp() override
    {
        if (use())
            return;
        if (!dir_.isValid())
            GTEST_SKIP() << "no temporary folder";
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", dir_.filePath("de_DE.UTF-8")});
        if (!localedef.waitForFinished(60000))
            GTEST_SKIP() << "localedef is not available";
        setenv("LOCPATH", dir_.path().toLocal8Bit().constData(), 1);
        if (!use())
            GTEST_SKIP() << "no locale with a decimal comma";
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }

private:
    static bool use()
    {
        return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::string(std::localeconv()->decimal_point) == ",";
    }

    QTemporaryDir dir_;
};

TEST_F(GermanLocale, NumbersStayInTheCLocale)
{
    int32_t value = std::bit_cast<int32_t>(0.1f);
    EXPECT_EQ(takeText(NQ(NQ_NumToStr)(&value, NUM_TYPE_SINGLE, 32)), "0.1");
    value = std::bit_cast<int32_t>(1000.0f);
    EXPECT_EQ(takeText(NQ(NQ_NumToStr)(&value, NUM_TYPE_SINGLE, 32)), "1.000e+003");

    EXPECT_EQ(NQ(NQ_StrToNum)("1.5", &value, NUM_TYPE_SINGLE, 32), NUM_ACCEPTED);
    EXPECT_EQ(value, std::bit_cast<int32_t>(1.5f));

    VarAttr attr{};
    attr.Flags = VARATTR_LINEAR;
    attr.Decimals = 2;
    attr.Factor = 0.1f;
    attr.Bits = 16;
    EXPECT_EQ(takeText(NQ(NQ_VarAttrString)(1234, &attr)), "123.40");
    EXPECT_EQ(NQ(NQ_VarAttrNum)("123.4", &value, &attr), NUM_ACCEPTED);
    EXPECT_EQ(value, 1234);
}

} // namespace
