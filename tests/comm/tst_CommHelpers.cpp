/*
 * Tests the communication helpers: baud-rate codes in both directions, including codes outside the
 * table and the overflow error. It also checks the 16-bit sign rule and which objects it applies
 * to, the CAN object cache's keys and reset, and the operation-mode names and control modes in two
 * languages.
 */
#include "support/TestLanguage.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/modParamSet.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"

#include <gtest/gtest.h>

TEST(BaudCode, RatesAndCodes)
{
    const struct {
        int32_t baud;
        int32_t code;
    } table[] = {{2400, 0}, {4800, 1}, {9600, 2}, {19200, 3}, {38400, 4}};
    for (const auto &row : table) {
        EXPECT_EQ(modParamSet::BaudToCode(row.baud), row.code) << row.baud;
        EXPECT_EQ(modParamSet::CodeToBaud(static_cast<int16_t>(row.code)), row.baud) << row.code;
    }
    // Rates not in the table map to code 0, the same code as 2400.
    EXPECT_EQ(modParamSet::BaudToCode(57600), 0);
    EXPECT_EQ(modParamSet::BaudToCode(0), 0);
}

TEST(BaudCode, CodeOutsideTheDrivesRangeFollowsTheRuleOrOverflows)
{
    // The rate is 2400 × 2^code, so 5 gives 76800 and −1 gives 1200.
    EXPECT_EQ(modParamSet::CodeToBaud(5), 76800);
    EXPECT_EQ(modParamSet::CodeToBaud(-1), 1200);
    // 2400 / 128 = 18.75
    EXPECT_EQ(modParamSet::CodeToBaud(-7), 19);
    // 2400 × 2^19 is 1258291200, while code 20 would give 2516582400, which is beyond the int32
    // maximum, so an Overflow error is expected.
    EXPECT_EQ(modParamSet::CodeToBaud(19), 1258291200);
    try {
        modParamSet::CodeToBaud(20);
        FAIL() << "no overflow";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::Overflow);
    }
}

TEST(SignRule, LongToSigned16)
{
    const struct {
        int32_t in;
        int16_t out;
    } table[] = {
        {0, 0},           {32767, 32767},   {32768, -32768}, {40000, 40000 - 65536},
        {65535, -1},      {98303, 32767},   {98304, -32768}, {-1, -1},
        {-32768, -32768}, {-32769, -32768}, {2147483647, -32768},
    };
    // Inputs from 32768 to 98303 come out 65536 lower, so 40000 gives −25536. The inputs 98304,
    // −32769 and 2147483647 all give −32768.
    for (const auto &row : table)
        EXPECT_EQ(modMain::LongToSigned16(row.in), row.out) << row.in;
}

TEST(SignRule, OnlyParameterObjectsAreSigned)
{
    const struct {
        int16_t object;
        int32_t in;
        int32_t out;
    } table[] = {
        {0x2001, 40000, 40000 - 65536},
        {0x2000, 65535, -1},
        {0x24FF, 65535, -1},
        {0x2500, 65535, 65535},
        {0x1FFF, 65535, 65535},
        {0x6041, 0x8231, 33329},
    };
    // Only objects 0x2000 to 0x24FF are signed; 0x2500, 0x1FFF and 0x6041 keep their values.
    for (const auto &row : table) {
        int32_t value = row.in;
        modMain::SignParamValue(value, row.object);
        EXPECT_EQ(value, row.out) << std::hex << row.object;
    }
}

TEST(CANObjects, KeysAndInitialCache)
{
    // A key is the decimal index, a dot and the sub-index, so 0x6041 is 24641. 0x8000 as int16_t
    // is −32768.
    EXPECT_EQ(modCANobjects::ObjKey(0x6041), "24641.0");
    EXPECT_EQ(modCANobjects::ObjKey(0x6041, 0), "24641.0");
    EXPECT_EQ(modCANobjects::ObjKey(0x6061), "24673.0");
    EXPECT_EQ(modCANobjects::ObjKey(static_cast<int16_t>(0x8000), 2), "-32768.2");

    // Calling init a second time brings the changed value back to 0.
    modCANobjects::InitCANObjects();
    gCANObjects.item("24641.0").iValue = 7;
    modCANobjects::InitCANObjects();
    // Exactly three objects are expected: 0x6041 with 2 bytes, and 0x6060 and 0x6061 with 1 byte
    // each.
    ASSERT_EQ(gCANObjects.keys(), QStringList({"24641.0", "24672.0", "24673.0"}));
    const int16_t lengths[] = {2, 1, 1};
    const int16_t indexes[] = {0x6041, 0x6060, 0x6061};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gCANObjects.at(i).iObjIdx, indexes[i]);
        EXPECT_EQ(gCANObjects.at(i).iSubIdx, 0);
        EXPECT_EQ(gCANObjects.at(i).iLength, lengths[i]);
        EXPECT_EQ(gCANObjects.at(i).iValue, 0);
    }
}

TEST(CANObjects, ModeNamesAndControlModes)
{
    useLanguage(1);
    const struct {
        int32_t mode;
        const char *name;
        int32_t ctrlMode;
    } table[] = {
        {1, "Profile Position Mode", 5},
        {2, "Velocity Mode", 2},
        {3, "Profile Velocity Mode", 2},
        {4, "Torque Profile Mode", 4},
        {5, "<reserved>", 0},
        {6, "Homing Mode", 2},
        {7, "Interpolated Position Mode", 5},
        {0, "Unknown Mode", 0},
        {8, "Unknown Mode", 0},
        {-1, "Unknown Mode", 0},
    };
    for (const auto &row : table) {
        EXPECT_EQ(modCANobjects::ModeOfOpName(row.mode), row.name) << row.mode;
        EXPECT_EQ(modCANobjects::OpModeToCtrlMode(row.mode), row.ctrlMode) << row.mode;
    }
    // Language 2 renames mode 6 but keeps the English name for mode 1. Switching back to language
    // 1 afterwards leaves later tests in language 1.
    useLanguage(2);
    EXPECT_EQ(modCANobjects::ModeOfOpName(6), "Referenzfahrtmodus");
    EXPECT_EQ(modCANobjects::ModeOfOpName(1), "Profile Position Mode");
    useLanguage(1);
}
