/*
 * Tests the serial communication object gRS232 against a simulated drive set up by CommObjRig. It
 * covers reads and writes of objects and parameters, the messages shown when they fail, poll
 * entries, and the link state shown on the main window. The rig's values, refusals and silent set
 * decide how the drive answers each object. Its requests, writesTo, cached and param show what was
 * sent and what the program's caches hold afterwards. Message boxes go through
 * ScriptedPromptInstaller, which records every call and takes each answer from answerMsgBox, so a
 * test queues the answer before the call that shows the box.
 */
#include "CommObjRig.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "params/clsParamSet.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

// Line break used inside multi-line message texts.
const QString CrLf = QStringLiteral("\r\n");

// gtest builds a new fixture for each test, so each test starts with its own rig and an empty list
// of prompt calls.
class CommObject : public ::testing::Test {
protected:
    CommObjRig rig;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(CommObject, ReadKeepsTheCachesAndAppliesTheSignRuleToParameters)
{
    rig.open();
    // 0x2001 is P1. A parameter is sign-extended from its length, so 40000 in two bytes comes back
    // as 40000 - 65536 = -25536, both in the result and in the parameter set. Object 0x6041 is
    // not, so 0x8231 stays 33329 in the object cache.
    rig.values[{0x2001, 0}] = le(40000, 2);
    rig.values[{0x6041, 0}] = le(0x8231, 2);
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(value, 40000 - 65536);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(rig.param(1), 40000 - 65536);
    ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, value, length));
    EXPECT_EQ(value, 33329);
    EXPECT_EQ(rig.cached(0x6041), 33329);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommObject, FailedReadsAreToldInTheParameterOrTheObjectForm)
{
    rig.open();
    const struct {
        int16_t object;
        int16_t sub;
        const char *text;
    } table[] = {
        {0x6041, 0, "Failed to read Object 0x6041.0"},
        {0x2500, 0, "Failed to read P1280"},
        {0x2501, 0, "Failed to read Object 0x2501.0"},
        {0x2407, 26, "Failed to read P1031"},
        {0x6064, 26, "Failed to read Object 0x6064.1A"},
    };
    // rig.silent leaves an object unanswered. A known parameter is named P with its decimal number
    // and no sub-index (0x2407 sub 26 is P1031). Any other object is named by hex index and hex
    // sub-index (26 as 1A). 0x2501 is named as an object, so the index range alone does not decide
    // the form.
    for (const auto &row : table) {
        rig.silent.insert(row.object);
        prompt->answerMsgBox(Mb::OK);
        int32_t value = 1;
        int16_t length = 1;
        EXPECT_FALSE(gRS232->ReadValue(row.object, row.sub, value, length));
        // A failed read zeroes both outputs, which came in as 1.
        EXPECT_EQ(value, 0);
        EXPECT_EQ(length, 0);
        ASSERT_FALSE(prompt->calls().isEmpty());
        EXPECT_EQ(prompt->calls().last().text, row.text);
        EXPECT_EQ(prompt->calls().last().buttons, Mb::OKOnly);
    }
    const int shown = static_cast<int>(prompt->calls().size());
    int32_t value = 1;
    int16_t length = 1;
    // The fifth argument, true, makes the failure quiet, so no further box appears.
    EXPECT_FALSE(gRS232->ReadValue(0x6041, 0, value, length, true));
    EXPECT_EQ(prompt->calls().size(), shown);
}

TEST_F(CommObject, FailedWritesAreToldWithValueAndLength)
{
    rig.open();
    // OFF: P104 is written without a question.
    rig.setCached(0x6041, 0x0231);
    // 0x2068 is P104 (0x68 = 104). All three objects are refused with the same abort code.
    rig.refusals[0x2068] = 0x06090030;
    rig.refusals[0x6060] = 0x06090030;
    rig.refusals[0x607A] = 0x06090030;
    const struct {
        int16_t object;
        int16_t sub;
        int32_t value;
        int16_t length;
        // Parameters show the value in signed decimal. Objects show the index with the sub-index
        // appended only when it is not 0, and the value in hex padded to its length: 6 in one byte
        // is 06h, -2 in four bytes is FFFFFFFEh.
        const char *text;
    } table[] = {
        {0x2068, 0, 500, 2, "Failed to write P104 to 500"},
        {0x2068, 0, -3, 2, "Failed to write P104 to -3"},
        {0x6060, 0, 6, 1, "Failed to write Object 6060h to 06h"},
        {0x6060, 1, 6, 1, "Failed to write Object 606001h to 06h"},
        {0x607A, 0, -2, 4, "Failed to write Object 607Ah to FFFFFFFEh"},
    };
    for (const auto &row : table) {
        prompt->answerMsgBox(Mb::OK);
        EXPECT_FALSE(gRS232->WriteValue(row.object, row.sub, row.value, row.length, false));
        ASSERT_FALSE(prompt->calls().isEmpty());
        EXPECT_EQ(prompt->calls().last().text, row.text);
    }
    const int shown = static_cast<int>(prompt->calls().size());
    EXPECT_FALSE(gRS232->WriteValue(0x6060, 0, 6, 1, true));
    EXPECT_EQ(prompt->calls().size(), shown);
}

TEST_F(CommObject, AParameterWhoseWriteWentUnansweredIsNotReadUnlessItsCallerReadsItBack)
{
    rig.open();
    // Tells whether the parameter set marks P1 (key 8193 = 0x2001) as holding a value read from
    // the drive.
    const auto p1Read = [] { return gParamSet->colParams().item(QStringLiteral("8193"))->fValueRead(); };
    // Refused: the drive kept its value, which the set still holds.
    rig.refusals[0x2001] = 0x06090030;
    EXPECT_FALSE(gRS232->WriteValue(0x2001, 0, 5, 2, true));
    EXPECT_TRUE(p1Read());
    // Unanswered, by a caller that reads it back: its read-back decides.
    rig.refusals.clear();
    rig.silent.insert(0x2001);
    bool unanswered = false;
    // unanswered is an out flag, set because no answer came.
    EXPECT_FALSE(gRS232->WriteValue(0x2001, 0, 5, 2, true, &unanswered));
    EXPECT_TRUE(unanswered);
    EXPECT_TRUE(p1Read());
    // Unanswered, by a plain writer (a remote screen's, a start's step): the
    // drive may hold 5 now.
    EXPECT_FALSE(gRS232->WriteValue(0x2001, 0, 5, 2, true));
    EXPECT_FALSE(p1Read());
}

TEST_F(CommObject, AValueThatDoesNotFitItsLengthIsNeverSent)
{
    rig.open();
    const struct {
        int32_t value;
        int16_t length;
        bool fits;
    } table[] = {
        {255, 1, true},     {-1, 1, true},      {-128, 1, true},  {256, 1, false},
        {-129, 1, false},   {65535, 2, true},   {-32768, 2, true}, {65536, 2, false},
        {-32769, 2, false}, {0x7FFFFF, 3, true}, {0x1000000, 3, false}, {-1, 4, true},
        {0, 0, true},       {5, 0, false},      {1, 5, false},     {1, -1, false},
    };
    for (const auto &row : table) {
        rig.requests.clear();
        // A quiet write of a value that does not fit returns false, sends no request and shows no
        // box.
        EXPECT_EQ(gRS232->WriteValue(0x6060, 0, row.value, row.length, true), row.fits)
            << row.value << " in " << row.length;
        EXPECT_EQ(rig.requests.size(), row.fits ? 1 : 0) << row.value << " in " << row.length;
    }
    EXPECT_TRUE(prompt->calls().isEmpty());

    rig.requests.clear();
    prompt->answerMsgBox(Mb::OK);
    // Not quiet, the same refusal is shown with the value in hex: 300 is 12Ch.
    EXPECT_FALSE(gRS232->WriteValue(0x6060, 0, 300, 1));
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_EQ(prompt->calls().last().text, "Failed to write Object 6060h to 12Ch");
}

TEST_F(CommObject, ObjectsBelow1000hexAreRefusedToTheCaller)
{
    rig.open();
    for (int object : {0x0FFF, 0x0000, 0x8000, 0xFFFF}) {
        // Casting to int16_t turns 0x8000 and 0xFFFF into -32768 and -1. These are refused like
        // 0x0FFF and 0: each call throws a Program error before anything is sent or registered.
        const auto index = static_cast<int16_t>(object);
        for (int call = 0; call < 3; ++call) {
            try {
                if (call == 0)
                    gRS232->WriteValue(index, 0, 1, 2);
                else if (call == 1)
                    gRS232->AddPollObj(index, 0);
                else
                    gRS232->RemovePollObj(index, 0);
                ADD_FAILURE() << "no error for " << object << " in call " << call;
            } catch (const RuntimeError &e) {
                EXPECT_EQ(e.number(), ErrNo::Program);
                EXPECT_EQ(e.text(), "obj < 1000hex");
            }
        }
    }
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_TRUE(gPollObjs.empty());
}

TEST_F(CommObject, OffParameterWrittenToARunningDriveAsksFirst)
{
    rig.open();
    const QString question = "Parameter 104 can only be written in OFF state." + CrLf + "Please STOP the drive!";

    // With this cached status the drive counts as running, so a write to P104 asks first. Cancel
    // is the default button.
    rig.setCached(0x6041, 0x0237);
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(gRS232->WriteValue(0x2068, 0, 7, 2));
    EXPECT_TRUE(rig.writesTo(0x2068).isEmpty());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, question);
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);

    prompt->answerMsgBox(Mb::OK);
    // After OK the write goes out and the cached P104 becomes 7.
    EXPECT_TRUE(gRS232->WriteValue(0x2068, 0, 7, 2));
    EXPECT_EQ(rig.writesTo(0x2068).size(), 1);
    EXPECT_EQ(rig.param(104), 7);

    // Quiet calls and parameters that may be written while running ask nothing.
    EXPECT_TRUE(gRS232->WriteValue(0x2068, 0, 8, 2, true));
    EXPECT_TRUE(gRS232->WriteValue(0x2001, 0, 8, 2));
    // With status 0x0233 no question is asked either: of the three P104 writes that went out, only
    // the first needed a box.
    rig.setCached(0x6041, 0x0233);
    EXPECT_TRUE(gRS232->WriteValue(0x2068, 0, 9, 2));
    EXPECT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(rig.writesTo(0x2068).size(), 3);
}

TEST_F(CommObject, PollObjectsAreCountedPerUser)
{
    rig.open();
    rig.values[{0x6041, 0}] = le(0xFFFF, 2);
    // Adding the same object twice makes one entry with iInstance 2. Each RemovePollObj takes one
    // user off, and the entry goes only when no user is left.
    gRS232->AddPollObj(0x6041, 0);
    gRS232->AddPollObj(0x6041, 0);
    ASSERT_EQ(gPollObjs.size(), 1u);
    EXPECT_EQ(gPollObjs.begin()->second.iInstance, 2);

    gRS232->RemovePollObj(0x6041, 0);
    ASSERT_EQ(gPollObjs.size(), 1u);
    // The tick sends one read for the remaining entry. Its FFFF lands in the object cache as
    // 65535, not sign-extended.
    rig.pollTimer->fire();
    CommObjRig::pump();
    ASSERT_EQ(rig.requests.size(), 1);
    EXPECT_EQ(rig.requests[0].object, 0x6041);
    EXPECT_EQ(rig.cached(0x6041), 65535);

    gRS232->RemovePollObj(0x6041, 0);
    EXPECT_TRUE(gPollObjs.empty());
    rig.pollTimer->fire();
    CommObjRig::pump();
    EXPECT_EQ(rig.requests.size(), 1);
    EXPECT_TRUE(prompt->calls().isEmpty());

    prompt->answerMsgBox(Mb::OK);
    // Removing an entry that is gone shows a box, with the sub-index as two hex digits.
    gRS232->RemovePollObj(0x6041, 0);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "Failed to remove poll item 0x6041.00");

    gRS232->AddPollObj(0x6041, 0);
    gRS232->AddPollObj(0x2001, 0);
    // (-1, -1) removes every entry at once, whatever its count.
    gRS232->RemovePollObj(-1, -1);
    EXPECT_TRUE(gPollObjs.empty());
    rig.pollTimer->fire();
    CommObjRig::pump();
    EXPECT_EQ(rig.requests.size(), 1);

    // The engine takes no entry for a node outside 1-127.
    gNodeAdr = 0;
    prompt->answerMsgBox(Mb::OK);
    gRS232->AddPollObj(0x6041, 3);
    EXPECT_TRUE(gPollObjs.empty());
    EXPECT_EQ(prompt->calls().last().text, "Failed to add poll item 0x6041.03");
}

TEST_F(CommObject, PollDataReachTheRouterAsSigned32BitValues)
{
    // The link is never opened here. Event_PollDataReceived is called directly with the ids of the
    // two entries, taken in gPollObjs order.
    gRS232->AddPollObj(0x6041, 0);
    gRS232->AddPollObj(0x2001, 0);
    const int32_t statusId = gPollObjs.begin()->first;
    const int32_t paramId = std::next(gPollObjs.begin())->first;

    // The value follows the byte count: four FF bytes are -1 and two are 65535 for 0x6041. For P1
    // two FF bytes are -1, the sign rule of parameter reads.
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("FFFFFFFF"), 4, statusId);
    EXPECT_EQ(rig.cached(0x6041), -1);
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("FFFF"), 2, statusId);
    EXPECT_EQ(rig.cached(0x6041), 65535);
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("FFFF"), 2, paramId);
    EXPECT_EQ(rig.param(1), -1);

    // No value for no data or more than a 32-bit value, the one before not
    // kept for the drive's; nothing for an unknown entry.
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("0100"), 2, 999);
    EXPECT_EQ(modCANobjects::KnownValue(0x6041), 65535);
    // Empty data and, at the next step, five bytes both clear the known value instead of keeping
    // 65535.
    gRS232->Event_PollDataReceived(1, QByteArray(), 0, statusId);
    EXPECT_EQ(modCANobjects::KnownValue(0x6041), std::nullopt);
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("FFFF"), 2, statusId);
    ASSERT_EQ(modCANobjects::KnownValue(0x6041), 65535);
    gRS232->Event_PollDataReceived(1, QByteArray::fromHex("0102030405"), 5, statusId);
    EXPECT_EQ(modCANobjects::KnownValue(0x6041), std::nullopt);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommObject, LinkStateAndTelegramRateShowOnTheMainWindow)
{
    rig.values[{0x2001, 0}] = le(1, 2);
    rig.open();
    // Opening sets gCommState to 2. The first answered read turns it to -1 and the LED green.
    EXPECT_EQ(gCommState, 2);
    EXPECT_GE(rig.indicator.captions, 1);
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(gCommState, -1);
    EXPECT_EQ(rig.indicator.CommLedColor(), QColor(0, 255, 0));
    EXPECT_TRUE(gRS232->CommOn());

    gRS232->Event_CommSpeedChanged(14);
    EXPECT_EQ(rig.indicator.CommStateText(), "14 Telegrams/s");

    // State 1 from the engine turns the LED red.
    gRS232->Event_CommStateChanged(1);
    EXPECT_EQ(rig.indicator.CommLedColor(), QColor(255, 0, 0));

    // Stopping also stops the watch windows once and sets gAbort, so long drive operations end.
    EXPECT_TRUE(gRS232->RunComm(false));
    EXPECT_FALSE(gRS232->CommOn());
    EXPECT_EQ(gCommState, 0);
    EXPECT_EQ(rig.indicator.CommLedColor(), QColor(255, 0, 0));
    EXPECT_EQ(rig.indicator.CommStateText(), "Values frozzen!");
    EXPECT_EQ(rig.windows.watchStops, 1);
    EXPECT_TRUE(gAbort);
    EXPECT_FALSE(gOnline);
}

TEST_F(CommObject, ClosingTheLinkEndsAWaitingRead)
{
    rig.open();
    // With onWrite cleared the drive never answers. The read waits until the later RunComm(false)
    // closes the link.
    rig.port->onWrite = nullptr;
    CommObjRig::later([] { gRS232->RunComm(false); });
    prompt->answerMsgBox(Mb::OK);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_FALSE(gRS232->CommOn());
}

TEST_F(CommObject, APortThatCannotOpenIsReportedByRunComm)
{
    // refuseOpen makes the port fail to open. RunComm returns false and reports this in one box
    // naming RunComm and the port path.
    rig.port->refuseOpen = true;
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->RunComm(true));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains("RunComm"));
    EXPECT_TRUE(prompt->calls()[0].text.contains("/dev/fake"));
}

TEST_F(CommObject, AVanishedDeviceIsToldOnceNamingItAndEndsTheUpload)
{
    // UpLoad reads the set number from 0x23E6 (P998) and parameters P1, P22, P104, P200 and P201,
    // each holding its own number.
    rig.values[{0x23E6, 0}] = le(gParamSet->iParSetNo(), 2);
    for (const int number : {1, 22, 104, 200, 201})
        rig.values[{0x2000 + number, 0}] = le(number, 2);
    rig.open();
    // The drive answers until the fourth read (the third parameter), when
    // the adapter is pulled.
    int reads = 0;
    const auto drive = rig.port->onWrite;
    // Byte 3 of a frame is BLK_ID, and 1 is a read request, so only reads are counted. The fourth
    // read is swallowed, and the port vanishes later, from the event loop.
    rig.port->onWrite = [&](const QByteArray &frame) {
        if (frame.at(3) == 1 && ++reads == 4) {
            CommObjRig::later([&] { rig.port->vanish(); });
            return;
        }
        drive(frame);
    };
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gParamSet->UpLoad());
    // One box covers the whole upload, not one per remaining parameter.
    ASSERT_EQ(prompt->calls().size(), 1) << "no question per parameter";
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The serial device is no longer there: /dev/fake") + CrLf
                                           + QStringLiteral("Communication stopped. Start it again when the device is back."));
    EXPECT_EQ(reads, 4);
    EXPECT_FALSE(gRS232->CommOn());
    EXPECT_FALSE(gOnline);
    EXPECT_TRUE(gAbort) << "long drive operations end";
    EXPECT_EQ(rig.indicator.CommLedColor(), QColor(255, 0, 0));
    EXPECT_EQ(rig.indicator.CommStateText(), "Values frozzen!");
    EXPECT_EQ(rig.windows.watchStops, 1);

    // The next command adds nothing to that one message.
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_FALSE(gRS232->WriteValue(0x2001, 0, 5, 2));
    EXPECT_EQ(prompt->calls().size(), 1);

    // Once communication is started again, failures are told as before.
    rig.port->onWrite = drive;
    // After the restart P1 is left unanswered, to see that failures are told again.
    rig.silent.insert(0x2001);
    rig.open();
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->ReadValue(0x2001, 0, value, length));
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, "Failed to read P1");
}

TEST_F(CommObject, ANewNodeAddressReopensTheLinkThere)
{
    rig.open();
    const int opens = rig.port->opens;
    // 0x20C8 is P200. Writing the current node 1 keeps the port as it is; writing 5 reopens it,
    // and later requests go to node 5.
    EXPECT_TRUE(gRS232->WriteValue(0x20C8, 0, 1, 2));
    EXPECT_EQ(rig.port->opens, opens);

    EXPECT_TRUE(gRS232->WriteValue(0x20C8, 0, 5, 2));
    EXPECT_EQ(rig.port->opens, opens + 1);
    EXPECT_EQ(gNodeAdr, 5);
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(gRS232->CommOn());
    rig.values[{0x2001, 0}] = le(3, 2);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(rig.requests.last().node, 5);
}

TEST(CommObjectBaud, ABaudCodeIsFollowedOnlyWhenTheDriveMayHaveTakenIt)
{
    enum class Drive { Takes, Silent, Refuses, RefusesWithGeneralError };
    const QString refused = QStringLiteral("Failed to write P201 to 2");
    const QString unanswered = QStringLiteral(
        "The drive did not answer the write of its baud rate (P201). It may have taken it, so the program now talks "
        "to it at 4800 baud.");
    const struct {
        int32_t code;
        Drive drive;
        bool result;
        int32_t baud;
        QString message;
    } table[] = {
        {4, Drive::Takes, true, 38400, {}},    // the current rate
        {2, Drive::Takes, true, 9600, {}},
        {1, Drive::Silent, true, 4800, unanswered},    // switched before its answer
        {2, Drive::Refuses, false, 38400, refused},
        // The drive's own "general error" is a refusal like any other.
        {2, Drive::RefusesWithGeneralError, false, 38400, refused},
        {5, Drive::Takes, true, 38400, {}},    // no rate the drive knows
        // The rate in use: nothing to follow, and the drive may have taken it.
        {4, Drive::Silent, false, 38400, QStringLiteral("Failed to write P201 to 4\r\nThe drive did not answer.")},
    };
    for (const auto &row : table) {
        // Each row gets a new rig and prompt recorder, since a row can change the port's rate and
        // gBaudrate.
        CommObjRig rig;
        ScriptedPromptInstaller prompt;
        rig.open();
        if (row.drive == Drive::Silent)
            rig.silent.insert(0x20C9);
        if (row.drive == Drive::Refuses)
            rig.refusals[0x20C9] = 0x06090030;
        if (row.drive == Drive::RefusesWithGeneralError)
            rig.refusals[0x20C9] = 0x08000000;
        if (!row.message.isEmpty())
            prompt->answerMsgBox(Mb::OK);
        EXPECT_EQ(gRS232->WriteValue(0x20C9, 0, row.code, 2), row.result) << row.code;
        EXPECT_EQ(gBaudrate, row.baud) << row.code;
        EXPECT_EQ(rig.port->Baud(), row.baud) << row.code;
        EXPECT_TRUE(gRS232->CommOn());
        ASSERT_EQ(prompt->calls().size(), row.message.isEmpty() ? 0 : 1) << row.code;
        if (!row.message.isEmpty()) {
            EXPECT_EQ(prompt->calls()[0].text, row.message);
        }
        // Followed without an answer, the rate is asked where the program
        // talks now: a drive that does not answer there leaves it not read.
        if (row.result && row.drive == Drive::Silent) {
            EXPECT_FALSE(gParamSet->Param(0x20C9)->fValueRead()) << row.code;
        } else if (row.result) {
            // After an accepted write, the parameter set holds the written code as P201.
            EXPECT_EQ(rig.param(201), row.code);
        }
    }
}
