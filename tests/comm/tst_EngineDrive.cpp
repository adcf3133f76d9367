// The protocol engine over a real serial port against the virtual drive.
#include "EngineRig.h"
#include "comm/CommAbortCode.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"
#include "support/VirtualDrive.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Object indices passed to the engine's reads and writes; driveValue asks the virtual drive for
// the same objects under the names P2 and P998.
constexpr int P2 = 0x2002;
constexpr int P997 = 0x23E5;
constexpr int P998 = 0x23E6;

// Each test builds its own virtual drive and engine through connect, so nothing from one test's
// line carries into the next.
class EngineDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset first so that node address, language and the like from an earlier test
        // cannot change this one.
        resetGlobals();
        useLanguage(1);
        gNodeAdr = 1;
    }

    // Starts a drive with options and opens the link to it at its rate.
    void connect(const VirtualDrive::Options &options = {}, int16_t timeOutMs = 100)
    {
        // Every call replaces the drive, but the engine is made only once, so a second connect
        // reopens the same engine with its poll list and event recorder kept.
        drive = std::make_unique<VirtualDrive>(options);
        ASSERT_TRUE(drive->start()) << drive->errorString().toStdString();
        if (!engine)
            engine = std::make_unique<clsTLComm>(events);
        // The level is set last, after timeout, port and rate, so the link opens with those
        // settings in place.
        engine->setTimeOutInterval(timeOutMs);
        engine->setCommPort(1);
        engine->setBaudRate(options.baud);
        engine->setLevel(1);
    }

    // Reads the drive's own copy of an object over its command interface, bypassing the engine; a
    // reply not starting with "ok " fails the test and yields 0 from toInt.
    int32_t driveValue(const QString &object)
    {
        const QString reply = drive->command("get " + object);
        EXPECT_TRUE(reply.startsWith("ok ")) << reply.toStdString();
        return reply.mid(3).toInt();
    }

    // No answers are scripted, so any message box that comes up shows as a recorded call.
    ScriptedPromptInstaller prompt;  // no error report may come up
    RecordingEvents events;
    std::unique_ptr<VirtualDrive> drive;
    std::unique_ptr<clsTLComm> engine;
};

TEST_F(EngineDriveTest, ReadsAndWritesValues)
{
    connect();
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(value, driveValue("P998"));
    EXPECT_GT(value, 0);

    // The second value shows the width: -100 goes out as 16 bits, so the drive holds 0xFF9C and
    // the read gives 65436, not -100; both sides are compared masked to 16 bits.
    for (int32_t written : {55, -100}) {
        value = written;
        length = 2;
        ASSERT_TRUE(engine->WriteValue(1, P2, 0, value, length));
        EXPECT_EQ(driveValue("P2") & 0xFFFF, written & 0xFFFF);
        ASSERT_TRUE(engine->ReadValue(1, P2, 0, value, length));
        EXPECT_EQ(value, written & 0xFFFF) << "16 bits as sent; the sign is the caller's";
    }
    // A state of -1 is recorded after a finished exchange; the vanished-drive test expects 0 once
    // the link is down.
    EXPECT_EQ(events.states.last(), -1);
    EXPECT_FALSE(engine->CommPending());
}

TEST_F(EngineDriveTest, AbortCodesReachTheCaller)
{
    connect();
    // With error codes enabled, a failed call puts the drive's abort code into value and sets
    // length to 4, as both refusals below check.
    engine->setErrorCodeEnabled(true);
    int32_t value = 0x1234;
    int16_t length = 2;
    EXPECT_FALSE(engine->WriteValue(1, P997, 0, value, length));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(static_cast<uint32_t>(value), 0x06090030u) << std::hex << value;

    ASSERT_TRUE(drive->command("fault add abort obj=0x23E6 code=0x08000022").startsWith("ok"));
    EXPECT_FALSE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 0x08000022);
    EXPECT_EQ(length, 4);
}

TEST_F(EngineDriveTest, DroppedAndLateAnswersAreRetried)
{
    connect();
    // Messaging is switched on so the retry notices reach events.messages; two dropped answers
    // give exactly two "Time Out, Retry".
    engine->setMessaging(1);
    const int32_t deviceType = driveValue("P998");
    int32_t value = 0;
    int16_t length = 0;

    ASSERT_TRUE(drive->command("fault add drop obj=0x23E6 count=2").startsWith("ok"));
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, deviceType);
    EXPECT_EQ(events.messages.count("Time Out, Retry"), 2);
    drive->command("fault clear all");

    // Answered after the first resend went out. The first call's resends
    // may still be answered too (an answer lost on the line is never known
    // to be lost): the first answers of this call settle nothing, and it
    // asks once more. The second one is stale and must not disturb the
    // next call.
    events.messages.clear();
    // A delay of 150 ms exceeds the 100 ms timeout, so the first request times out and is resent
    // before its answer arrives.
    ASSERT_TRUE(drive->command("fault add delay obj=0x23E6 ms=150 count=1").startsWith("ok"));
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, deviceType);
    EXPECT_EQ(events.messages.count("Time Out, Retry"), 2);
    ASSERT_TRUE(engine->ReadValue(1, P2, 0, value, length));
    EXPECT_EQ(value, driveValue("P2") & 0xFFFF);
    // Gives the stale answer time to arrive before the next read of the same object, which must
    // still return the device type.
    QTest::qWait(200);
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, deviceType);

    engine->setErrorCodeEnabled(true);
    // With no count, every request for the object is dropped, so all retries run out and value
    // holds the timeout code.
    ASSERT_TRUE(drive->command("fault add drop obj=0x23E6").startsWith("ok"));
    EXPECT_FALSE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::TimedOut);
}

TEST_F(EngineDriveTest, AVanishedDriveStopsTheLinkUntilItIsOpenedAgain)
{
    connect();
    // Polls every 50 ms; waiting for two polls proves the cycle runs before the drive is stopped.
    engine->setPollInterval(50);
    int32_t id = 0;
    ASSERT_TRUE(engine->AddPollItem(1, 1, P998, 0, &id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.polls.size() >= 2; }, 3000));

    const QString device = drive->devicePath();
    // Stopping the drive removes its device; the engine must report that path once, go to level 0
    // and refuse reads until connect runs again.
    drive->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.lostDevices.isEmpty(); }, 3000));
    EXPECT_EQ(events.lostDevices, QStringList{device});
    EXPECT_EQ(events.states.last(), 0);
    EXPECT_EQ(engine->Level(), 0);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine->ReadValue(1, P998, 0, value, length));

    // connect reuses the engine, and its poll item was never removed, so polls must resume without
    // AddPollItem being called again.
    connect();
    events.polls.clear();
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, driveValue("P998"));
    EXPECT_EQ(events.states.last(), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.polls.isEmpty(); }, 3000)) << "polling runs again";
}

TEST_F(EngineDriveTest, ASlowLineAt2400Baud)
{
    VirtualDrive::Options options;
    options.baud = 2400;
    options.lineTime = true;
    // A 200 ms timeout leaves room for the slow line, since one read alone takes about 82 ms here.
    connect(options, 200);
    int32_t value = 0;
    int16_t length = 0;
    QElapsedTimer clock;
    // The bound works out as 18 * 11 * 1000 / 2400 = 82 ms in integer arithmetic, less 5 ms of
    // slack, so at least 77 ms must pass.
    clock.start();
    ASSERT_TRUE(engine->ReadValue(1, P998, 0, value, length));
    // 8 request and 10 answer bytes of 11 bits each at 2400 baud.
    EXPECT_GE(clock.elapsed(), 18 * 11 * 1000 / 2400 - 5);
    EXPECT_EQ(value, driveValue("P998"));
    value = 77;
    length = 2;
    EXPECT_TRUE(engine->WriteValue(1, P2, 0, value, length));
    EXPECT_EQ(driveValue("P2"), 77);
}

} // namespace
