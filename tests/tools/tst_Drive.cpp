#include "resources/P997Values.h"
#include "tools/virtual-drive/Drive.h"

#include <gtest/gtest.h>

using namespace vdrive;

namespace {

class DriveTest : public testing::Test
{
protected:
    DriveTest() : drive(DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini"), DriveSettings{1, 2, 1000, 300, {}}, 0) {}

    Telegram request(uint8_t blk, uint16_t index, Bytes data = {}, uint8_t sub = 0)
    {
        return Telegram{0x81, blk, index, sub, std::move(data)};
    }
    uint32_t abortOf(const Telegram &answer)
    {
        if (answer.blk != 0x13)
            return 0;
        return answer.data[0] | (answer.data[1] << 8) | (answer.data[2] << 16) | (answer.data[3] << 24);
    }
    uint32_t writeParam(int number, int value)
    {
        return abortOf(drive.handle(request(0x02, static_cast<uint16_t>(0x2000 + number),
                                            {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}), now));
    }
    int64_t readValue(uint16_t index, uint8_t sub = 0)
    {
        const Drive::ReadResult r = drive.read(index, sub, now);
        EXPECT_EQ(r.abort, 0u) << std::hex << index;
        return r.value;
    }
    uint32_t control(uint16_t word)
    {
        return abortOf(drive.handle(request(0x02, 0x6040, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)}), now));
    }

    int64_t now = 0;
    Drive drive;
};

}

TEST_F(DriveTest, AnswersWithTheTestBitAndTheRequestBits)
{
    const Telegram answer = drive.handle(request(0x01, 0x23E6), now);
    EXPECT_EQ(answer.blk, 0x11);
    EXPECT_EQ(answer.data, (Bytes{0x12, 0x00}));
    const Telegram both = drive.handle(request(0x05, 0x2001), now);
    EXPECT_EQ(both.blk, 0x15);
    EXPECT_EQ(both.data.size(), 2u + 6u); // P1, then status word and position
    const Telegram pdo = drive.handle(Telegram{0x81, 0x04, 0, 0, {}}, now);
    EXPECT_EQ(pdo.blk, 0x14);
    EXPECT_FALSE(pdo.hasIndex());
    EXPECT_EQ(pdo.data.size(), 6u);
}

TEST_F(DriveTest, RefusesWithTheAbortCodes)
{
    struct Case {
        const char *what;
        Telegram request;
        uint32_t code;
    };
    const Case cases[] = {
        {"unknown parameter", request(0x01, 0x2000 + 77), Abort::UnknownObject},
        {"unknown object", request(0x01, 0x6500), Abort::UnknownObject},
        {"read-only parameter", request(0x02, 0x2000 + 243, {1, 0}), Abort::ReadOnly},
        {"read-only object", request(0x02, 0x6041, {1, 0}), Abort::ReadOnly},
        {"length of a parameter", request(0x02, 0x2001, {1}), Abort::LengthMismatch},
        {"length of an object", request(0x02, 0x6060, {1, 0}), Abort::LengthMismatch},
        {"above the maximum", request(0x02, 0x2001, {0xE9, 0x03}), Abort::OutOfRange},
        {"below the minimum", request(0x02, 0x2002, {0x9B, 0xFF}), Abort::OutOfRange},
        {"P999 other than 0xFFFF", request(0x02, 0x23E7, {5, 0}), Abort::OutOfRange},
        {"controlword outside remote mode", request(0x02, 0x6040, {6, 0}), Abort::WrongState},
        {"maintenance parameter", request(0x02, 0x2000 + 350, {1, 0}), Abort::WrongState},
        {"internal value closed", request(0x01, 0x2000 + 350), Abort::WrongState},
        {"monitor sub-index 31", request(0x01, 0x2407, {}, 31), Abort::NoSubIndex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Telegram answer = drive.handle(c.request, now);
        EXPECT_EQ(answer.blk, 0x13);
        EXPECT_EQ(answer.index, c.request.index);
        EXPECT_EQ(abortOf(answer), c.code);
    }
    EXPECT_EQ(writeParam(2, -100), 0u);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2002)), -100);
}

TEST_F(DriveTest, MaintenanceRegisterOpensAndClosesAccess)
{
    EXPECT_EQ(writeParam(997, 0x1234), Abort::OutOfRange);
    EXPECT_EQ(writeParam(997, P997Values::InternalValues), 0u);
    EXPECT_EQ(readValue(0x2000 + 350), 1234);
    EXPECT_EQ(writeParam(350, 1), Abort::WrongState); // reading is not maintenance
    EXPECT_EQ(writeParam(997, P997Values::Maintenance), 0u);
    EXPECT_EQ(writeParam(350, 1), 0u);
    EXPECT_EQ(writeParam(306, 7), 0u);
    EXPECT_EQ(writeParam(997, P997Values::Off), 0u);
    EXPECT_EQ(writeParam(306, 8), Abort::WrongState);
    EXPECT_EQ(drive.read(0x2000 + 350, 0, now).abort, Abort::WrongState);
}

TEST_F(DriveTest, SoftwareResetIsAcknowledgedThenSilentThenInitial)
{
    EXPECT_EQ(writeParam(22, 3), 0u);
    EXPECT_EQ(control(0x06), 0u);
    EXPECT_EQ(drive.keypad(1, 600), 0u);
    EXPECT_EQ(writeParam(997, P997Values::Reset), 0u);
    EXPECT_TRUE(drive.silent(now + 999));
    now += 1000;
    drive.tick(now);
    EXPECT_FALSE(drive.silent(now));
    EXPECT_EQ(drive.state(), State402::SwitchOnDisabled);
    EXPECT_EQ(readValue(0x23E7), 0xFFFF);
    EXPECT_EQ(readValue(0x23E5), 0);
    EXPECT_EQ(readValue(0x2001), 600); // parameters are kept like stored ones
}

TEST_F(DriveTest, KeypadChangeShowsInP999UntilReset)
{
    EXPECT_EQ(readValue(0x23E7), 0xFFFF);
    EXPECT_EQ(drive.keypad(1, 2000), Abort::OutOfRange);
    EXPECT_EQ(readValue(0x23E7), 0xFFFF);
    EXPECT_EQ(drive.keypad(1, 700), 0u);
    EXPECT_EQ(readValue(0x23E7), 1);
    EXPECT_EQ(readValue(0x2001), 700);
    EXPECT_EQ(writeParam(999, -1), 0u);
    EXPECT_EQ(readValue(0x23E7), 0xFFFF);
}

TEST_F(DriveTest, NodeAndBaudChangeOnlyAfterTheAcknowledgement)
{
    EXPECT_EQ(writeParam(200, 0), Abort::OutOfRange);
    EXPECT_EQ(writeParam(201, 5), Abort::OutOfRange);
    const Telegram ack = drive.handle(request(0x02, 0x2000 + 200, {5, 0}), now);
    EXPECT_EQ(ack.adr, 0x81);
    EXPECT_EQ(writeParam(201, 4), 0u);
    EXPECT_TRUE(drive.hasPendingLink());
    EXPECT_EQ(drive.node(), 1);
    drive.applyPendingLink();
    EXPECT_EQ(drive.node(), 5);
    EXPECT_EQ(drive.baudCode(), 4);
    EXPECT_EQ(drive.handle(request(0x01, 0x2000 + 200), now).adr, 0x85);
}

TEST_F(DriveTest, StateMachineFollowsTheControlword)
{
    struct Step {
        uint16_t controlword;
        uint16_t status;
        State402 state;
    };
    // Through the profile's transitions, status word with the remote bit.
    const Step steps[] = {
        {0x06, 0x0231, State402::ReadyToSwitchOn},  // 2
        {0x07, 0x0233, State402::SwitchedOn},       // 3
        {0x0F, 0x1637, State402::OperationEnabled}, // 4: at rest, speed zero
        {0x07, 0x0233, State402::SwitchedOn},       // 5
        {0x06, 0x0231, State402::ReadyToSwitchOn},  // 6
        {0x0F, 0x1637, State402::OperationEnabled}, // 3 + 4
        {0x02, 0x0217, State402::QuickStopActive},  // 11
        {0x0F, 0x1637, State402::OperationEnabled}, // 16
        {0x06, 0x0231, State402::ReadyToSwitchOn},  // 8
        {0x00, 0x0240, State402::SwitchOnDisabled}, // 7
        {0x07, 0x0240, State402::SwitchOnDisabled}, // no transition
    };
    ASSERT_EQ(writeParam(22, 3), 0u);
    EXPECT_EQ(readValue(0x6041), 0x0240);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.controlword);
        EXPECT_EQ(control(s.controlword), 0u);
        EXPECT_EQ(drive.state(), s.state);
        EXPECT_EQ(readValue(0x6041), s.status);
    }
}

TEST_F(DriveTest, FaultNeedsAResetEdge)
{
    ASSERT_EQ(writeParam(22, 3), 0u);
    control(0x06);
    control(0x0F);
    drive.trip(0x2310);
    drive.tick(++now);
    EXPECT_EQ(drive.state(), State402::Fault);
    EXPECT_EQ(readValue(0x6041), 0x0218);
    EXPECT_EQ(readValue(0x603F), 0x2310);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2000 + 247)), 7001);
    control(0x06);
    EXPECT_EQ(drive.state(), State402::Fault);
    control(0x80);
    EXPECT_EQ(drive.state(), State402::SwitchOnDisabled);
    EXPECT_EQ(readValue(0x603F), 0);
    control(0x06);
    EXPECT_EQ(drive.state(), State402::ReadyToSwitchOn);
}

TEST_F(DriveTest, ModeDisplayFollowsTheModeAndMotionFollowsTargets)
{
    ASSERT_EQ(writeParam(22, 3), 0u);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {5}), now)), Abort::OutOfRange);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {3}), now)), 0u);
    EXPECT_EQ(readValue(0x6061), 3);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x60FF, {0xE8, 0x03, 0, 0}), now)), 0u); // 1000
    control(0x06);
    control(0x0F);
    for (int i = 0; i < 50; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(readValue(0x606C), 1000);
    EXPECT_GT(readValue(0x6064), 0);
    control(0x07);
    drive.tick(now += 200);
    EXPECT_EQ(readValue(0x606C), 0);

    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {1}), now)), 0u);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x607A, {0x10, 0x27, 0, 0}), now)), 0u); // 10000
    control(0x0F);
    control(0x1F); // new set-point
    EXPECT_EQ(readValue(0x6041) & 0x1400, 0x1000);
    for (int i = 0; i < 400; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(readValue(0x6064), 10000);
    EXPECT_EQ(readValue(0x6041) & 0x0400, 0x0400);

    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {4}), now)), 0u);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6071, {0x64, 0}), now)), 0u);
    for (int i = 0; i < 20; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(readValue(0x6077), 100);
}

TEST_F(DriveTest, RecorderFinishesAfterItsTimeWithHundredSamples)
{
    EXPECT_EQ(writeParam(403, 2), 0u);
    EXPECT_EQ(writeParam(404, 0), 0u);
    EXPECT_EQ(writeParam(400, 1), 0u);
    EXPECT_EQ(readValue(0x2000 + 400), 1);
    EXPECT_EQ(writeParam(403, 3), Abort::WrongState);
    EXPECT_EQ(drive.read(0x2000 + 405, 0, now).abort, Abort::WrongState);
    drive.tick(now += 299);
    EXPECT_EQ(readValue(0x2000 + 400), 1);
    drive.tick(now += 1);
    EXPECT_EQ(readValue(0x2000 + 400), 0);
    bool moves = false;
    for (uint8_t i = 0; i < 100; ++i) {
        moves = moves || readValue(0x2000 + 405, i) != 0;
        EXPECT_EQ(readValue(0x2000 + 406, i), 0);
    }
    EXPECT_TRUE(moves);
    EXPECT_EQ(drive.read(0x2000 + 405, 100, now).abort, Abort::NoSubIndex);
}

TEST_F(DriveTest, MonitorValuesMoveAndFollowTheState)
{
    EXPECT_EQ(readValue(0x2407, 0), 30);
    const int64_t first = readValue(0x2407, 9);
    const int64_t firstTemp = readValue(0x2407, 10);
    const int64_t firstUdc = readValue(0x2407, 11);
    now += 700;
    EXPECT_NE(readValue(0x2407, 9), first);
    EXPECT_NE(readValue(0x2407, 11), firstUdc);
    now += 14300;
    EXPECT_NE(readValue(0x2407, 10), firstTemp);
    // Within the sample limits: P305 = 85 degrees Celsius, P309 = 780 V.
    for (int i = 0; i < 60; ++i, now += 1000) {
        EXPECT_GE(readValue(0x2407, 10), 35);
        EXPECT_LE(readValue(0x2407, 10), 45);
        EXPECT_GE(readValue(0x2407, 11), 550);
        EXPECT_LE(readValue(0x2407, 11), 570);
    }
    EXPECT_EQ(readValue(0x2407, 5) & 0x8000, 0);
    EXPECT_EQ(drive.set(0x2407, 5, 0x8000), "");
    EXPECT_EQ(readValue(0x2407, 5), 0x8000);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x2407, {0, 0}, 5), now)), Abort::ReadOnly);
}

TEST_F(DriveTest, PanelShowsOffSpeedOrErrorCodeInSevenSegmentBytes)
{
    // Words 1-4: bytes 0/1 legends and minus, 2/3 digits 3 and 2, 4/5 digits
    // 1 and 0 (leftmost), 6/7 bar graph and keys. LEDs active low: operate
    // bit 4, error bit 6.
    const auto panel = [&] {
        return std::array<int64_t, 5>{readValue(0x2407, 1), readValue(0x2407, 2), readValue(0x2407, 3),
                                      readValue(0x2407, 4), readValue(0x2407, 5) & 0xFF};
    };
    using Words = std::array<int64_t, 5>;
    EXPECT_EQ(panel(), (Words{0x0000, 0x5656, 0x00EE, 0, 0xFF})); // " OFF"

    ASSERT_EQ(writeParam(22, 3), 0u);
    ASSERT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {3}), now)), 0u);
    control(0x06);
    control(0x0F);
    EXPECT_EQ(panel(), (Words{0x0040, 0x00EE, 0x0000, 0, 0xEF})); // "   0" rpm, operate
    ASSERT_EQ(abortOf(drive.handle(request(0x02, 0x60FF, {0xE8, 0x03, 0, 0}), now)), 0u); // 1000
    for (int i = 0; i < 50; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(panel(), (Words{0x0040, 0xEEEE, 0x28EE, 0, 0xEF})); // "1000" rpm
    ASSERT_EQ(abortOf(drive.handle(request(0x02, 0x60FF, {0xE7, 0xFF, 0xFF, 0xFF}), now)), 0u); // -25
    for (int i = 0; i < 50; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(panel(), (Words{0x8040, 0xDAB6, 0x0000, 0, 0xEF})); // "- 25" rpm
    ASSERT_EQ(abortOf(drive.handle(request(0x02, 0x60FF, {0x40, 0x42, 0x0F, 0}), now)), 0u); // 1000000
    for (int i = 0; i < 100; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(panel(), (Words{0x0040, 0xBEBE, 0xBEBE, 0, 0xEF})); // "9999" at most

    drive.trip(0x2A1F);
    EXPECT_EQ(panel(), (Words{0x0000, 0x2857, 0xDA7E, 0, 0xBF})); // "2A1F" ERR, error
    drive.tick(++now);
    EXPECT_EQ(panel(), (Words{0x0000, 0x2857, 0xDA7E, 0, 0xBF}));
    control(0x80);
    EXPECT_EQ(panel(), (Words{0x0000, 0x5656, 0x00EE, 0, 0xFF}));
}

TEST_F(DriveTest, BroadcastAndProcessDataWrite)
{
    ASSERT_EQ(writeParam(22, 3), 0u);
    // Controlword and a target in one process-data write.
    const Telegram answer = drive.handle(Telegram{0x81, 0x08, 0, 0, {0x06, 0x00}}, now);
    EXPECT_EQ(answer.blk, 0x18);
    EXPECT_EQ(drive.state(), State402::ReadyToSwitchOn);
    EXPECT_EQ(abortOf(drive.handle(Telegram{0x81, 0x08, 0, 0, {0x06}}, now)), Abort::LengthMismatch);
    EXPECT_EQ(abortOf(drive.handle(Telegram{0x81, 0x03, 0x2001, 0, {}}, now)), Abort::BadCommand);
}

TEST(DriveModes, AModeTheDriveLacksIsAcknowledgedButNotShown)
{
    Drive drive(DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini"), DriveSettings{1, 2, 1000, 300, {1, 3}}, 0);
    EXPECT_EQ(drive.write(0x6060, 0, Bytes{1}, 0), 0u);
    EXPECT_EQ(drive.read(0x6061, 0, 0).value, 1);
    EXPECT_EQ(drive.write(0x6060, 0, Bytes{6}, 0), 0u);
    EXPECT_EQ(drive.read(0x6060, 0, 0).value, 6);
    EXPECT_EQ(drive.read(0x6061, 0, 0).value, 1);
}
