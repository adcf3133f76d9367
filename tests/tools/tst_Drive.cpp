/*
 * Exercises the virtual drive. A Drive is built from a parameter description file and
 * DriveSettings, answers request telegrams through handle, and also offers read, write, set,
 * keypad, trip and tick directly. The fixture keeps one clock, `now`, in milliseconds and passes
 * it to every call; runFor advances it in 10 ms ticks so that ramps, motion and the recorder move.
 * Answers are judged by their block byte and, for refusals, by the four-byte abort code. Other
 * checks cover the maintenance register, reset, link changes, the state machine, the modes of
 * operation, the monitor sub-indices and pole estimation.
 */
#include "resources/P997Values.h"
#include "tools/virtual-drive/Drive.h"

#include <gtest/gtest.h>

using namespace vdrive;

namespace {

class DriveTest : public testing::Test
{
protected:
    // Each test gets a fresh drive from the fixture description. With these settings node()
    // reports 1 until a new node is applied.
    DriveTest() : drive(DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini"), DriveSettings{1, 2, 1000, 300, {}}, 0) {}

    // Every request goes to address byte 0x81. As the tests use them, block 0x01 reads and block
    // 0x02 writes.
    Telegram request(uint8_t blk, uint16_t index, Bytes data = {}, uint8_t sub = 0)
    {
        return Telegram{0x81, blk, index, sub, std::move(data)};
    }
    // Returns 0 for any answer that is not a refusal (block 0x13). For a refusal it returns the
    // code built from the first four data bytes, least significant first.
    uint32_t abortOf(const Telegram &answer)
    {
        if (answer.blk != 0x13)
            return 0;
        return answer.data[0] | (answer.data[1] << 8) | (answer.data[2] << 16) | (answer.data[3] << 24);
    }
    // Parameter n lives at object 0x2000 + n. The value is sent as two bytes, low first, so a
    // negative value arrives in two's complement: -100 goes as 0x9C 0xFF.
    uint32_t writeParam(int number, int value)
    {
        return abortOf(drive.handle(request(0x02, static_cast<uint16_t>(0x2000 + number),
                                            {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}), now));
    }
    // Reads through Drive::read rather than a telegram and fails the test on any abort. Where a
    // refusal is expected, call drive.read and check its abort field instead.
    int64_t readValue(uint16_t index, uint8_t sub = 0)
    {
        const Drive::ReadResult r = drive.read(index, sub, now);
        EXPECT_EQ(r.abort, 0u) << std::hex << index;
        return r.value;
    }
    // Writes the controlword, object 0x6040, as two bytes. The drive refuses it unless P22 = 3 has
    // been written first.
    uint32_t control(uint16_t word)
    {
        return abortOf(drive.handle(request(0x02, 0x6040, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)}), now));
    }
    // A write of `length` bytes of value, least significant first.
    uint32_t writeObject(uint16_t index, uint8_t sub, int64_t value, int length)
    {
        // The shift of the 64-bit value repeats its sign into the higher bytes, so -2 in four
        // bytes is FE FF FF FF.
        Bytes data;
        for (int i = 0; i < length; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
        return abortOf(drive.handle(request(0x02, index, data, sub), now));
    }
    // Remote mode, the mode of operation, operation enabled.
    void enableIn(int mode)
    {
        // The order matters. Remote mode has to come first because the controlword is refused
        // without it. Then 0x06 leads to ready to switch on and 0x0F to operation enabled.
        ASSERT_EQ(writeParam(22, 3), 0u);
        ASSERT_EQ(writeObject(0x6060, 0, mode, 1), 0u);
        ASSERT_EQ(control(0x06), 0u);
        ASSERT_EQ(control(0x0F), 0u);
    }
    void runFor(int ms)
    {
        // Ticks at every 10 ms step until `now` reaches its start plus ms. `end` is an int, so the
        // clock has to stay within int range.
        for (int end = static_cast<int>(now) + ms; now < end;)
            drive.tick(now += 10);
    }

    int64_t now = 0;
    Drive drive;
};

}

TEST_F(DriveTest, AnswersWithTheTestBitAndTheRequestBits)
{
    // Each answer sets 0x10 on the request's block. A read (0x01) answers 0x11 with two value
    // bytes; 0x05 answers 0x15 with the value followed by six more bytes; 0x04 answers 0x14 with
    // six bytes and no index.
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
    // {0xE9, 0x03} is 1001. {0x9B, 0xFF} is -101, one below P2's minimum of -100 that the
    // description test reads; -100 itself is accepted after the loop.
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
    // Every refusal answers block 0x13, whatever the request's block, and repeats the requested
    // index.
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
    // P997 takes only the known register values, so 0x1234 is refused. InternalValues opens P350
    // for reading only. Maintenance also allows writing P350 and P306. Off closes both again, and
    // reading P350 is then refused once more.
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
    // The remote mode, the state and a keypad change are set up first so that the reset has
    // something to undo. Afterwards the state is back at switch-on disabled and P999 at 0xFFFF,
    // while P1 keeps 600.
    EXPECT_EQ(writeParam(22, 3), 0u);
    EXPECT_EQ(control(0x06), 0u);
    EXPECT_EQ(drive.keypad(1, 600), 0u);
    EXPECT_EQ(writeParam(997, P997Values::Reset), 0u);
    // The drive stays silent for 1000 ms after the reset: at 999 ms it still is, and after a tick
    // at 1000 ms it answers again.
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
    // P999 (object 0x23E7) reads 0xFFFF until the keypad changes a parameter, and then reads that
    // parameter's number. A keypad value that is refused leaves P999 unchanged. Writing -1, which
    // goes out as 0xFFFF, clears it.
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
    // Node 0 and baud code 5 are refused. An accepted node change is still answered from address
    // 0x81, and the new node and baud only take effect in applyPendingLink. After that, answers
    // carry 0x85.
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
    // Without remote mode the controlword is refused. The starting status is 0x0240, switch-on
    // disabled. The last step sends 0x07 from switch-on disabled and leaves both the state and the
    // status word as they were.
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
    // The fault is checked after a tick. Its code 0x2310 shows in 0x603F and P247 reads 7001.
    drive.trip(0x2310);
    drive.tick(++now);
    EXPECT_EQ(drive.state(), State402::Fault);
    EXPECT_EQ(readValue(0x6041), 0x0218);
    EXPECT_EQ(readValue(0x603F), 0x2310);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2000 + 247)), 7001);
    // Sending 0x06 does not leave the fault. Only 0x80 moves the drive to switch-on disabled and
    // clears 0x603F, after which 0x06 works as usual again.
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
    // Mode 5 is refused and mode 3 is accepted, and 0x6061 then shows 3. With a target of 1000 in
    // 0x60FF, fifty ticks of 20 ms bring the speed 0x606C to 1000 and move the position forward.
    // Falling back to 0x07 brings the speed to 0 within 200 ms.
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

    // In mode 1 the target 10000 starts with bit 0x10 of the controlword. Status bit 0x1000 then
    // sets and 0x0400 stays clear until, 400 ticks later, the position reads 10000 and 0x0400
    // sets.
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {1}), now)), 0u);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x607A, {0x10, 0x27, 0, 0}), now)), 0u); // 10000
    control(0x0F);
    control(0x1F); // new set-point
    EXPECT_EQ(readValue(0x6041) & 0x1400, 0x1000);
    for (int i = 0; i < 400; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(readValue(0x6064), 10000);
    EXPECT_EQ(readValue(0x6041) & 0x0400, 0x0400);

    // In mode 4 a target of 100 written to 0x6071 reads 100 from 0x6077 after 400 ms.
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6060, {4}), now)), 0u);
    EXPECT_EQ(abortOf(drive.handle(request(0x02, 0x6071, {0x64, 0}), now)), 0u);
    for (int i = 0; i < 20; ++i)
        drive.tick(now += 20);
    EXPECT_EQ(readValue(0x6077), 100);
}

TEST_F(DriveTest, RecorderFinishesAfterItsTimeWithHundredSamples)
{
    // Sources are set and P400 = 1 starts the recording. While it runs, P403 cannot change and
    // P405 cannot be read. The recording ends at 300 ms: at 299 ms P400 still reads 1, and one
    // millisecond later it reads 0.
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
    // Channel 1 (P405, sub-indices 0 to 99) with source 2 holds at least one sample that is not
    // zero, while channel 2 (P406) with source 0 holds only zeros. Sub-index 100 is refused.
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
    // Sub-indices 9 and 11 change within 700 ms, but sub-index 10 only changes within 15 s
    // altogether. For the following minute all three stay within the ranges checked.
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
    // set pins a monitor value, so bit 15 of sub-index 5 reads as set afterwards. A write telegram
    // to the same sub-index is still refused as read-only.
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
    // Going by the LED note above, the low byte of sub-index 5 reads 0xFF with nothing lit, 0xEF
    // with bit 4 cleared while operating, and 0xBF with bit 6 cleared on error.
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

    // trip shows on the panel at once, before any tick, and the display stays the same after one.
    // The 0x80 reset brings back the OFF words.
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
    // One byte is too short for the process-data write and is refused with LengthMismatch. Block
    // 0x03 is refused as BadCommand.
    EXPECT_EQ(abortOf(drive.handle(Telegram{0x81, 0x08, 0, 0, {0x06}}, now)), Abort::LengthMismatch);
    EXPECT_EQ(abortOf(drive.handle(Telegram{0x81, 0x03, 0x2001, 0, {}}, now)), Abort::BadCommand);
}

TEST(DriveModes, AModeTheDriveLacksIsAcknowledgedButNotShown)
{
    // The last settings field lists modes 1 and 3. Mode 6 is still accepted and reads back from
    // 0x6060, but 0x6061 keeps showing the last listed mode, 1.
    Drive drive(DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini"), DriveSettings{1, 2, 1000, 300, {1, 3}}, 0);
    EXPECT_EQ(drive.write(0x6060, 0, Bytes{1}, 0), 0u);
    EXPECT_EQ(drive.read(0x6061, 0, 0).value, 1);
    EXPECT_EQ(drive.write(0x6060, 0, Bytes{6}, 0), 0u);
    EXPECT_EQ(drive.read(0x6060, 0, 0).value, 6);
    EXPECT_EQ(drive.read(0x6061, 0, 0).value, 1);
}

TEST_F(DriveTest, ProfileObjectsTakeEachSubIndexWithItsOwnLength)
{
    struct Entry {
        uint16_t index;
        uint8_t sub;
        int length;
        int64_t value;
    };
    // The lengths the remote-control screens read and write.
    const Entry entries[] = {
        {0x6046, 1, 4, 250},   {0x6046, 2, 4, 2500},  {0x6048, 1, 4, 1000},  {0x6048, 2, 2, 2},
        {0x6049, 1, 4, 3000},  {0x6049, 2, 2, 1},     {0x6087, 0, 4, 5000},  {0x6088, 0, 2, 1},
        {0x6099, 1, 4, 70000}, {0x6099, 2, 4, 300},   {0x609A, 0, 4, 100000}, {0x60FB, 0, 2, 7},
        {0x60FB, 1, 2, 0xFFFF}, {0x60FB, 2, 2, 50},   {0x60FB, 3, 4, -2},    {0x60FB, 4, 2, 20},
    };
    // Every length out of 1, 2 and 4 other than the object's own is refused. The right length is
    // stored and read back with that length, masked to its width: 0xFFFF stays 65535 in two bytes,
    // and -2 reads as 0xFFFFFFFE in four.
    for (const Entry &e : entries) {
        SCOPED_TRACE(testing::Message() << std::hex << e.index << "." << int(e.sub));
        for (int length : {1, 2, 4}) {
            if (length != e.length) {
                EXPECT_EQ(writeObject(e.index, e.sub, e.value, length), Abort::LengthMismatch) << length;
            }
        }
        EXPECT_EQ(writeObject(e.index, e.sub, e.value, e.length), 0u);
        const Drive::ReadResult r = drive.read(e.index, e.sub, now);
        EXPECT_EQ(r.length, e.length);
        EXPECT_EQ(r.value, e.value & (e.length == 4 ? 0xFFFFFFFF : (1 << (8 * e.length)) - 1));
    }
    // Sub-index 0 of each record reads 2 as one byte and is read-only. Sub-index 3 does not exist.
    for (uint16_t record : {0x6046, 0x6048, 0x6049, 0x6099}) {
        SCOPED_TRACE(record);
        const Drive::ReadResult highest = drive.read(record, 0, now);
        EXPECT_EQ(highest.length, 1);
        EXPECT_EQ(highest.value, 2);
        EXPECT_EQ(writeObject(record, 0, 2, 1), Abort::ReadOnly);
        EXPECT_EQ(drive.read(record, 3, now).abort, Abort::NoSubIndex);
    }
    EXPECT_EQ(writeObject(0x60FB, 5, 0, 2), Abort::NoSubIndex);
    EXPECT_EQ(drive.read(0x6087, 1, now).abort, Abort::NoSubIndex);
    EXPECT_EQ(writeObject(0x6088, 0, 2, 2), Abort::OutOfRange); // neither linear nor sin²
    // set returns an empty string when it succeeds and a message for a sub-index that does not
    // exist.
    EXPECT_EQ(drive.set(0x6099, 2, 800), "");
    EXPECT_EQ(readValue(0x6099, 2), 800);
    EXPECT_EQ(drive.set(0x6099, 3, 800), "no such sub-index");
}

TEST_F(DriveTest, VelocityModeRampsBetweenItsLimits)
{
    enableIn(2);
    ASSERT_EQ(writeObject(0x6046, 1, 100, 4), 0u);  // min amount
    ASSERT_EQ(writeObject(0x6046, 2, 1500, 4), 0u); // max amount
    ASSERT_EQ(writeObject(0x6048, 1, 1000, 4), 0u); // 1000 rpm in 1 s up
    ASSERT_EQ(writeObject(0x6048, 2, 1, 2), 0u);
    ASSERT_EQ(writeObject(0x6049, 1, 3000, 4), 0u); // 3000 rpm in 1 s down
    ASSERT_EQ(writeObject(0x6049, 2, 1, 2), 0u);
    const auto effort = [&] { return static_cast<int16_t>(readValue(0x6044)); };

    // Ramp sums: 1000 per second upward means 500 after 500 ms and the target 1000 after 1100 ms.
    // 3000 per second downward means 600 in 200 ms, so the speed falls from 1000 to 400 and then
    // to 0.
    ASSERT_EQ(writeObject(0x6042, 0, 1000, 2), 0u);
    runFor(500);
    EXPECT_EQ(effort(), 500);
    runFor(600);
    EXPECT_EQ(effort(), 1000);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x6043)), 1000);
    ASSERT_EQ(writeObject(0x6042, 0, 0, 2), 0u);
    runFor(200);
    EXPECT_EQ(effort(), 400);
    runFor(200);
    EXPECT_EQ(effort(), 0);

    // A target of 50 lies below the min amount of 100 and runs at 100. A target of -3000 lies
    // beyond the max amount of 1500 and stops at -1500, which sub-indices 6 and 7 of 0x2407 also
    // show.
    ASSERT_EQ(writeObject(0x6042, 0, 50, 2), 0u);
    runFor(1000);
    EXPECT_EQ(effort(), 100); // raised to the min amount
    ASSERT_EQ(writeObject(0x6042, 0, -3000, 2), 0u);
    runFor(2000);
    EXPECT_EQ(effort(), -1500); // held at the max amount
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2407, 6)), -1500);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2407, 7)), -1500);
}

TEST_F(DriveTest, TorqueFollowsItsSlopeAndProfileType)
{
    enableIn(4);
    ASSERT_EQ(writeObject(0x6087, 0, 500, 4), 0u); // 500 per mille a second
    const auto torque = [&] { return static_cast<int16_t>(readValue(0x6077)); };
    // At 500 per second, 1000 ms reaches 500 and another 1000 ms reaches the target 1000.
    ASSERT_EQ(writeObject(0x6071, 0, 1000, 2), 0u);
    runFor(1000);
    EXPECT_EQ(torque(), 500);
    EXPECT_GT(static_cast<int32_t>(readValue(0x606C)), 0); // the load turns
    runFor(1000);
    EXPECT_EQ(torque(), 1000);

    // With profile type 1 the fall from 1000 to 0 takes the same 2 s as a linear ramp, but passes
    // 854 after a quarter and 500 at half time.
    ASSERT_EQ(writeObject(0x6088, 0, 1, 2), 0u); // sin²: gentle at both ends, same time
    ASSERT_EQ(writeObject(0x6071, 0, 0, 2), 0u);
    runFor(500);
    EXPECT_EQ(torque(), 854); // 1000 - 1000 sin²(pi/8)
    runFor(500);
    EXPECT_EQ(torque(), 500);
    runFor(1000);
    EXPECT_EQ(torque(), 0);
}

TEST_F(DriveTest, ProfilePositionReachesAbsoluteAndRelativeTargets)
{
    enableIn(1);
    struct Move {
        int32_t target;
        uint16_t start;
        int32_t arrival;
    };
    // The words of the profile-position screen: new set-point, then without it.
    const Move moves[] = {{10000, 0x1F, 10000}, {-2500, 0x5F, 7500}, {-20000, 0x3F, -20000}, {300, 0x7F, -19700}};
    // Bit 0x40 in the start word makes the target relative, so -2500 after 10000 ends at 7500 and
    // 300 after -20000 ends at -19700. Object 0x6062 shows the arrival point 20 ms after the
    // start, and 0x0400 stays clear until the 16 s run reaches it.
    for (const Move &m : moves) {
        SCOPED_TRACE(m.target);
        ASSERT_EQ(writeObject(0x607A, 0, m.target, 4), 0u);
        ASSERT_EQ(control(m.start), 0u);
        ASSERT_EQ(control(m.start & ~0x10), 0u);
        runFor(20);
        EXPECT_EQ(readValue(0x6041) & 0x0400, 0);
        EXPECT_EQ(static_cast<int32_t>(readValue(0x6062)), m.arrival);
        runFor(16000);
        EXPECT_EQ(static_cast<int32_t>(readValue(0x6064)), m.arrival);
        EXPECT_EQ(readValue(0x6041) & 0x0400, 0x0400);
    }
}

TEST_F(DriveTest, HomingEndsAtTheHomeOffsetWithHomingAttained)
{
    // Method 1 with the given 0x6099 values, 0x609A and an offset of 1234. The loop waits at most
    // 300 steps of 10 ms for status bit 0x1000. At the end both 0x1000 and 0x0400 are set and the
    // position equals the offset.
    enableIn(6);
    ASSERT_EQ(writeObject(0x6098, 0, 1, 1), 0u);
    ASSERT_EQ(writeObject(0x6099, 1, 20000, 4), 0u);
    ASSERT_EQ(writeObject(0x6099, 2, 5000, 4), 0u);
    ASSERT_EQ(writeObject(0x609A, 0, 200000, 4), 0u);
    ASSERT_EQ(writeObject(0x607C, 0, 1234, 4), 0u);
    ASSERT_EQ(control(0x1F), 0u);
    runFor(10);
    EXPECT_EQ(readValue(0x6041) & 0x3400, 0); // under way
    int32_t lowest = 0;
    for (int i = 0; i < 300 && (readValue(0x6041) & 0x1000) == 0; ++i) {
        runFor(10);
        lowest = std::min(lowest, static_cast<int32_t>(readValue(0x6064)));
    }
    EXPECT_LE(lowest, -5000); // it went to the switch below the start
    EXPECT_EQ(static_cast<int32_t>(readValue(0x6064)), 1234);
    EXPECT_EQ(readValue(0x6041) & 0x3400, 0x1400);

    // On the current position: the offset at once.
    ASSERT_EQ(writeObject(0x6098, 0, 35, 1), 0u);
    ASSERT_EQ(writeObject(0x607C, 0, -77, 4), 0u);
    // 0x0F first clears the start bit left over from the previous homing, and 0x1F then sets it
    // again.
    ASSERT_EQ(control(0x0F), 0u);
    ASSERT_EQ(control(0x1F), 0u);
    runFor(10);
    EXPECT_EQ(static_cast<int32_t>(readValue(0x6064)), -77);
    EXPECT_EQ(readValue(0x6041) & 0x3400, 0x1400);

    // A search at no speed cannot end: homing error, the motor stays.
    ASSERT_EQ(writeObject(0x6098, 0, 1, 1), 0u);
    ASSERT_EQ(writeObject(0x6099, 2, 0, 4), 0u);
    ASSERT_EQ(control(0x0F), 0u);
    ASSERT_EQ(control(0x1F), 0u);
    runFor(200);
    EXPECT_EQ(readValue(0x6041) & 0x3000, 0x2000);
    EXPECT_EQ(static_cast<int32_t>(readValue(0x6064)), -77);
}

TEST_F(DriveTest, RecorderTriggersAtThePretriggerAndStopsOnRequest)
{
    struct Case {
        uint16_t control; // time base, bit 8 falling edge, bit 9 channel 2
        int16_t level;
        int16_t source1;
        int16_t source2;
        int16_t pretrigger;
    };
    // Each case starts the recorder and stops it at once with P400 = 2, then reads its 100 samples
    // from P405 and P406. The amplitude is 200 times the source number, so source 4 gives 800 and
    // source 0 a flat zero.
    const Case cases[] = {
        {0x0003, 100, 2, 0, 10},
        {0x0305, 300, 2, 5, 20},
        {0x0100, -100, 1, 3, 0},
        {0x0200, 0, 4, 1, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << std::hex << c.control);
        ASSERT_EQ(writeParam(401, c.control), 0u);
        ASSERT_EQ(writeParam(402, c.level), 0u);
        ASSERT_EQ(writeParam(403, c.source1), 0u);
        ASSERT_EQ(writeParam(404, c.source2), 0u);
        ASSERT_EQ(writeParam(407, c.pretrigger), 0u);
        ASSERT_EQ(writeParam(400, 1), 0u);
        EXPECT_EQ(readValue(0x2000 + 400), 1);
        ASSERT_EQ(writeParam(400, 2), 0u); // stop: the samples so far, at once
        EXPECT_EQ(readValue(0x2000 + 400), 0);

        const bool channel2 = c.control & 0x200;
        for (int channel = 0; channel < 2; ++channel) {
            const int source = channel == 0 ? c.source1 : c.source2;
            std::vector<int> samples;
            for (uint8_t k = 0; k < 100; ++k)
                samples.push_back(static_cast<int16_t>(readValue(static_cast<uint16_t>(0x2000 + 405 + channel), k)));
            const int amplitude = 200 * source;
            // A sine of 50 samples a period with the source's amplitude.
            EXPECT_GE(*std::max_element(samples.begin(), samples.end()), amplitude * 99 / 100);
            EXPECT_LE(*std::max_element(samples.begin(), samples.end()), amplitude);
            for (int k = 0; k < 50; ++k)
                EXPECT_NEAR(samples[k + 50], samples[k], 1);
            // Only the channel chosen by bit 9 is checked against the trigger. At pretrigger 99
            // the slope comes from the sample before, because there is no sample 100.
            if (channel != (channel2 ? 1 : 0))
                continue;
            // The trigger channel crosses the level at the sample "pretrigger" with the chosen edge.
            const int p = c.pretrigger;
            EXPECT_NEAR(samples[p], c.level, 1);
            const int slope = p < 99 ? samples[p + 1] - samples[p] : samples[p] - samples[p - 1];
            if (c.control & 0x100)
                EXPECT_LT(slope, 0);
            else
                EXPECT_GT(slope, 0);
        }
    }
    // P400 = 3 is out of range. P400 = 2 with nothing running is accepted and leaves P400 at 0.
    EXPECT_EQ(writeParam(400, 3), Abort::OutOfRange);
    EXPECT_EQ(writeParam(400, 2), 0u); // nothing to stop
    EXPECT_EQ(readValue(0x2000 + 400), 0);
}

TEST_F(DriveTest, MonitorVectorValuesFollowTheMotion)
{
    for (uint8_t sub = 15; sub <= 20; ++sub)
        EXPECT_EQ(readValue(0x2407, sub), 0) << int(sub);
    enableIn(3);
    ASSERT_EQ(writeObject(0x60FF, 0, 1500, 4), 0u);
    runFor(1000);
    // Base speed of the four-pole motor: 50 Hz, which the program shows from
    // the raw value / 2.5 / 204 * 50.
    EXPECT_EQ(readValue(0x2407, 15), 510);
    EXPECT_EQ(readValue(0x2407, 16), 4);   // UD: stator resistance times ID
    EXPECT_EQ(readValue(0x2407, 17), 400); // UQ: the rated voltage
    EXPECT_EQ(readValue(0x2407, 18), 200); // ID: magnetising current, 0.01 A
    EXPECT_EQ(readValue(0x2407, 19), 0);
    EXPECT_EQ(readValue(0x2407, 20), 100); // flux, %
    EXPECT_EQ(readValue(0x2407, 5) & 0x8000, 0x8000);

    ASSERT_EQ(writeObject(0x60FF, 0, -3000, 4), 0u);
    runFor(1000);
    // At -3000, twice the speed, sub-index 15 doubles to 1020, while ID halves to 100 and flux to
    // 50. UQ takes the sign of the speed.
    EXPECT_EQ(readValue(0x2407, 15), 1020);
    EXPECT_EQ(readValue(0x2407, 16), 2);
    EXPECT_EQ(static_cast<int16_t>(readValue(0x2407, 17)), -400); // field weakened
    EXPECT_EQ(readValue(0x2407, 18), 100);
    EXPECT_EQ(readValue(0x2407, 20), 50);

    ASSERT_EQ(writeObject(0x6060, 0, 4, 1), 0u);
    ASSERT_EQ(writeObject(0x6071, 0, 300, 2), 0u);
    runFor(3000);
    EXPECT_EQ(readValue(0x2407, 19), 300);
    EXPECT_NE(readValue(0x2407, 16), 2); // the torque current turns the voltage vector

    // The pinned value of sub-index 15 survives the stop. Dropping to 0x07 zeroes sub-indices 16
    // to 20 within one tick, but 15 keeps 204.
    EXPECT_EQ(drive.set(0x2407, 15, 204), "");
    EXPECT_EQ(readValue(0x2407, 15), 204);
    ASSERT_EQ(control(0x07), 0u);
    runFor(10);
    for (uint8_t sub = 16; sub <= 20; ++sub)
        EXPECT_EQ(readValue(0x2407, sub), 0) << int(sub);
    EXPECT_EQ(readValue(0x2407, 15), 204); // still pinned
}

TEST_F(DriveTest, TerminalsAndExtensionBoardStepOnceASecondUnlessPinned)
{
    // The terminals are bits 8 to 14 of sub-index 5, taken as seven bits; the board is the whole
    // of sub-index 26.
    const auto terminals = [&] { return (readValue(0x2407, 5) >> 8) & 0x7F; };
    const auto board = [&] { return readValue(0x2407, 26); };
    std::vector<int64_t> steps5, steps26;
    // Each second is sampled 100 ms in. The value must still hold 800 ms later and 8 s later, one
    // full cycle of eight steps, and each step must differ from the next.
    for (int second = 0; second < 8; ++second) {
        now = second * 1000 + 100;
        steps5.push_back(terminals());
        steps26.push_back(board());
        now += 800;
        EXPECT_EQ(terminals(), steps5.back());
        EXPECT_EQ(board(), steps26.back());
        now += 8000; // a cycle later
        EXPECT_EQ(terminals(), steps5.back());
        EXPECT_EQ(board(), steps26.back());
    }
    int64_t seen5On = 0, seen5Off = 0, seen26On = 0, seen26Off = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NE(steps5[i], steps5[(i + 1) % 8]);
        EXPECT_NE(steps26[i], steps26[(i + 1) % 8]);
        // ORing each value and its complement collects the bits that are ever on and ever off.
        // Equality with 0x3F and 0x1F07 also rules out any other bit.
        seen5On |= steps5[i];
        seen5Off |= ~steps5[i];
        seen26On |= steps26[i];
        seen26Off |= ~steps26[i];
    }
    // L5-L9 and the relay, E1-E5 and O1-O3 each on and off, nothing else.
    EXPECT_EQ(seen5On, 0x3F);
    EXPECT_EQ(seen5Off & 0x3F, 0x3F);
    EXPECT_EQ(seen26On, 0x1F07);
    EXPECT_EQ(seen26Off & 0x1F07, 0x1F07);

    // The pinned values hold for three seconds. Bits 8 to 14 of 0x25FF give 0x25.
    EXPECT_EQ(drive.set(0x2407, 26, 0x0102), "");
    EXPECT_EQ(drive.set(0x2407, 5, 0x25FF), "");
    for (int second = 0; second < 3; ++second, now += 1000) {
        EXPECT_EQ(board(), 0x0102);
        EXPECT_EQ(terminals(), 0x25);
    }
}

TEST(DrivePoleEstimation, P108StartsAnEstimationThatFindsTheAngle)
{
    // This description has P108, unlike QLPar018, as the end of the test shows.
    const DescriptionFile feedback = DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar019.ini");
    struct Case {
        int16_t before;
        int16_t request; // what the feedback window writes first; -1 nothing
        int64_t after;
    };
    // The window requests the estimate from "unknown" (0 -> 2, 3 -> 4); the
    // drive marks the pole position estimated in the same direction.
    const Case cases[] = {{0, 2, 1}, {3, 4, 5}, {1, -1, 1}, {5, -1, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        // With 1500 as the last settings field, the estimation here ends at 1500 ms: at 1499 P108
        // still reads 1 and P106 reads 0.
        Drive drive(feedback, DriveSettings{1, 2, 1000, 300, {}, 1500}, 0);
        const auto write = [&](int number, int value) {
            return drive.write(static_cast<uint16_t>(0x2000 + number), 0,
                               Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}, 0);
        };
        const auto read = [&](int number, int64_t at) { return drive.read(static_cast<uint16_t>(0x2000 + number), 0, at).value; };
        ASSERT_EQ(write(107, c.before), 0u);
        // A request of -1 means only the starting P107 value is written.
        if (c.request >= 0) {
            ASSERT_EQ(write(107, c.request), 0u);
        }
        ASSERT_EQ(write(108, 1), 0u);
        drive.tick(1499);
        EXPECT_EQ(read(108, 1499), 1);
        EXPECT_EQ(read(106, 1499), 0);
        drive.tick(1500);
        EXPECT_EQ(read(108, 1500), 0);
        EXPECT_EQ(read(106, 1500), 137); // electrical degrees
        EXPECT_EQ(read(107, 1500), c.after);
    }

    Drive drive(feedback, DriveSettings{1, 2, 1000, 300, {}, 1500}, 0);
    ASSERT_EQ(drive.write(0x2000 + 108, 0, Bytes{1, 0}, 0), 0u);
    // Writing 0 to P108 before the time is up abandons the estimation, and at 2000 ms neither P106
    // nor P107 has changed.
    ASSERT_EQ(drive.write(0x2000 + 108, 0, Bytes{0, 0}, 0), 0u); // abandoned
    drive.tick(2000);
    EXPECT_EQ(drive.read(0x2000 + 106, 0, 2000).value, 0);
    EXPECT_EQ(drive.read(0x2000 + 107, 0, 2000).value, 0);

    // A drive whose description lacks P108 has nothing to start.
    Drive plain(DescriptionFile::read(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini"), DriveSettings{}, 0);
    EXPECT_EQ(plain.write(0x2000 + 108, 0, Bytes{1, 0}, 0), Abort::UnknownObject);
}
