/*
 * Tests clsParamTag's access rules and value scaling. The helper param builds a record from a
 * number and a type. A table then checks the four access answers against the global maintenance
 * mode, and smaller tests check how the raw value scales by its decimals and what a new record
 * holds. The fixture resets the globals after each test, because the access loop sets gMaintMode
 * row by row.
 */
#include "params/clsParamTag.h"
#include "services/globals.h"

#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

clsParamTag param(int16_t number, int16_t type)
{
    clsParamTag p;
    p.setIParNum(number);
    // The object index is the number plus 8192, the same offset the parameter-set tests use for
    // their keys.
    p.setIObjIdx(static_cast<int16_t>(number + 8192));
    p.setIType(type);
    return p;
}

struct AccessCase {
    int16_t type;
    int16_t number;
    bool maint;
    bool exclude;
    bool editAble;
    bool edit;
    bool save;
    bool off;
};

class ParamAccess : public testing::Test {
protected:
    void TearDown() override { resetGlobals(); }
};

TEST_F(ParamAccess, RulesFollowTypeNumberAndMaintenanceMode)
{
    // Columns are type, number, maintenance mode and the exclude flag, then the expected answers
    // of IsEditAbleParam(exclude), IsEditParam, IsSaveParam and IsOffParam. For example, type 0 at
    // P300 is editable only in maintenance mode, and it stops being editable again when exclude is
    // passed, as at P350.
    const AccessCase cases[] = {
        // type 0: ordinary below P300 and from P400, maintenance values in between
        {0, 299, false, false, true, true, true, false},
        {0, 300, false, false, false, false, true, false},
        {0, 300, true, false, true, false, true, false},
        {0, 399, true, false, true, false, true, false},
        {0, 350, true, true, false, false, true, false},
        {0, 400, false, false, true, false, true, false},
        {0, 450, false, false, true, false, true, false},
        {1, 5, false, false, true, true, true, false},
        {1, 350, false, true, true, true, true, false},
        {3, 5, false, false, true, true, true, true},
        {11, 5, false, false, true, true, false, false},
        {31, 5, false, false, true, true, false, true},
        {4, 306, false, false, false, false, false, false},
        {4, 306, true, false, true, false, false, false},
        {4, 306, true, true, false, false, false, false},
        {2, 29, true, false, false, false, false, false},
        {7, 29, true, false, false, false, false, false},
        {-1, 29, false, false, false, false, false, false},
    };
    for (const AccessCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " P" << c.number << " maint " << c.maint
                                        << " exclude " << c.exclude);
        gMaintMode = c.maint;
        const clsParamTag p = param(c.number, c.type);
        EXPECT_EQ(p.IsEditAbleParam(c.exclude), c.editAble);
        EXPECT_EQ(p.IsEditParam(), c.edit);
        EXPECT_EQ(p.IsSaveParam(), c.save);
        EXPECT_EQ(p.IsOffParam(), c.off);
    }
}

TEST(ParamValue, RealValueScalesByDecimals)
{
    struct Case {
        int16_t value;
        int16_t digits;
        float real;
    };
    // ValueReal is the raw value times ten to the minus digits. So 1234 with 2 digits gives 12.34,
    // and 7 with -2 digits gives 700.
    const Case cases[] = {{1234, 2, 12.34f}, {1234, 0, 1234.0f}, {-32768, 1, -3276.8f}, {-5, 1, -0.5f}, {7, -2, 700.0f}};
    for (const Case &c : cases) {
        clsParamTag p = param(1, 1);
        p.setIValue(c.value);
        p.setIDigits(c.digits);
        EXPECT_FLOAT_EQ(p.ValueReal(), c.real) << c.value << " " << c.digits;
    }
}

TEST(ParamValue, RealValueOutsideSinglePrecisionBeepsAndGivesZero)
{
    ScriptedPromptInstaller prompt;
    clsParamTag p = param(1, 1);
    p.setIValue(30000);
    // 30000 times 10^40 lies beyond the float range, so ValueReal beeps once through the scripted
    // prompt and returns 0.
    p.setIDigits(-40);
    EXPECT_EQ(p.ValueReal(), 0.0f);
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST(ParamValue, NewRecordHasEmptyDeviceDefaults)
{
    const clsParamTag p;
    EXPECT_TRUE(p.colDevDepInitVals().isEmpty());
    EXPECT_EQ(p.iFuncSet(), 0);
}

} // namespace
