// The protocol engine on an in-memory port with timers that tick on request.
#include "EngineRig.h"
#include "comm/CommAbortCode.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"

#include <QEventLoop>
#include <QMap>

#include <gtest/gtest.h>

namespace {

constexpr int P998 = 0x23E6;
constexpr int P999 = 0x23E7;
const QByteArray ReadP998 = hex("02 06 81 01 E6 23 00 41");

// A drive that answers every SDO read with value bytes of its table, every
// write with an acknowledgement; frames it should drop are counted down.
struct ScriptedDrive {
    EngineRig &rig;
    QMap<int, QByteArray> values;  // object -> value bytes
    int drop = 0;                  // frames to leave unanswered
    QList<QByteArray> seen;

    explicit ScriptedDrive(EngineRig &r) : rig(r)
    {
        rig.port->onWrite = [this](const QByteArray &frame) { answer(frame); };
    }
    void answer(const QByteArray &frame)
    {
        seen << frame;
        if (drop > 0) {
            --drop;
            EngineRig::later([this] { rig.timeOut->fire(); });
            return;
        }
        const int blk = static_cast<uint8_t>(frame.at(3));
        const int object = static_cast<uint8_t>(frame.at(4)) | static_cast<uint8_t>(frame.at(5)) << 8;
        const int sub = static_cast<uint8_t>(frame.at(6));
        if (blk == 1)
            rig.port->feed(readAnswer(object, sub, values.value(object, hex("00 00"))));
        else if (blk == 2)
            rig.port->feed(writeAck(object, sub));
    }
};

// The frames written, as "6041?" for a read and "23E5=" for a write.
std::string wireOf(const QList<QByteArray> &written)
{
    QStringList texts;
    for (const QByteArray &frame : written) {
        const int object = static_cast<uint8_t>(frame.at(4)) | static_cast<uint8_t>(frame.at(5)) << 8;
        texts << QStringLiteral("%1%2").arg(object, 4, 16, QLatin1Char('0')).toUpper()
                     .arg((uint8_t(frame.at(3)) & 3) == 2 ? '=' : '?');
    }
    return texts.join(QLatin1Char(' ')).toStdString();
}

class EngineTest : public ::testing::Test {
protected:
    EngineRig rig;
    clsTLComm &engine() { return *rig.engine; }
};

TEST_F(EngineTest, StartAndStopTheLink)
{
    engine().StopComm();
    EXPECT_TRUE(rig.events.states.isEmpty()) << "a link never started reports no stop";
    rig.events.speeds.clear();

    rig.open();
    EXPECT_TRUE(rig.port->PortOpen());
    EXPECT_EQ(rig.port->Settings(), "38400,e,8,1");
    EXPECT_TRUE(rig.port->DTREnable());
    EXPECT_FALSE(rig.port->RTSEnable());
    EXPECT_EQ(engine().BaudRate(), 38400);
    EXPECT_EQ(rig.events.states, QList<int16_t>({2}));
    EXPECT_EQ(rig.events.speeds, QList<int16_t>({0}));
    EXPECT_TRUE(rig.stat->Running());
    EXPECT_EQ(rig.stat->Interval(), 500);

    engine().StopComm();
    EXPECT_FALSE(rig.port->PortOpen());
    EXPECT_EQ(engine().Level(), 0);
    EXPECT_FALSE(rig.stat->Running());
    EXPECT_EQ(rig.events.states, QList<int16_t>({2, 0}));
    EXPECT_EQ(rig.events.speeds, QList<int16_t>({0, 0}));
}

TEST_F(EngineTest, APortThatCannotOpenStopsTheLinkAndRaisesItsError)
{
    rig.port->refuseOpen = true;
    try {
        rig.open();
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::CommPortOpen);
        EXPECT_TRUE(e.text().contains("/dev/fake"));
    }
    EXPECT_FALSE(rig.port->PortOpen());
    EXPECT_EQ(engine().Level(), 0);
    EXPECT_FALSE(rig.stat->Running());
}

TEST_F(EngineTest, LevelAndPollIntervalRefusals)
{
    rig.open(1);
    try {
        engine().setLevel(2);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::Program);
        EXPECT_EQ(e.text(), "Communication running!");
    }
    EXPECT_EQ(engine().Level(), 1);

    engine().Reset999();  // a flag that the restart clears
    engine().setLevel(1);
    EXPECT_EQ(rig.port->opens, 2);
    EXPECT_TRUE(rig.port->written.isEmpty()) << "the restart cleared the pending reset";

    engine().setPollInterval(200);
    try {
        engine().setPollInterval(65536);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.text(), "Maximum Polling Interval = 65535ms");
    }
    EXPECT_EQ(engine().PollInterval(), 200);
}

TEST_F(EngineTest, ReadAndWriteValues)
{
    rig.open();
    ScriptedDrive drive(rig);
    drive.values[P998] = hex("FF FF");
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 65535);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(drive.seen, QList<QByteArray>({ReadP998}));
    EXPECT_FALSE(engine().CommPending());
    EXPECT_EQ(rig.events.states.last(), -1);

    struct Case {
        int32_t value;
        int16_t length;
        const char *frame;
    };
    const Case writes[] = {
        {0xFFFF, 2, "02 08 81 02 E7 23 00 FF FF 4D"},
        {0x1234, 1, "02 07 81 02 E7 23 00 34 76"},
        {0x1234, 0, "02 06 81 02 E7 23 00 43"},
    };
    for (const Case &c : writes) {
        drive.seen.clear();
        value = c.value;
        length = c.length;
        EXPECT_TRUE(engine().WriteValue(1, P999, 0, value, length));
        EXPECT_EQ(drive.seen.value(0).toHex(' '), hex(c.frame).toHex(' '));
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(EngineTest, RefusedCallsReturnAtOnce)
{
    int32_t value = 7;
    int16_t length = 7;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(length, 0);

    engine().setErrorCodeEnabled(true);
    engine().setMessaging(1);
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::WrongLevel);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(rig.events.messages.last(), "Wrong Level");

    rig.open();
    rig.port->vanish();
    QByteArray data;
    EXPECT_FALSE(engine().ReadData(1, P998, 0, data, length));
    EXPECT_EQ(data, hex("20 00 00 08"));
    EXPECT_EQ(rig.events.messages.last(), "Communication not working");
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::NotReady);
    EXPECT_EQ(rig.events.messages.last(), "Com Port not open");
}

TEST_F(EngineTest, ASecondCallWhileOneWaitsIsRefusedAndLeavesItsArguments)
{
    rig.open();
    engine().setMessaging(1);
    bool second = true;
    int32_t secondValue = 11;
    int16_t secondLength = 2;
    rig.port->onWrite = [&](const QByteArray &) {
        EngineRig::later([&] {
            second = engine().WriteValue(1, P999, 0, secondValue, secondLength);
            rig.port->feed(readAnswer(P998, 0, hex("05 00")));
        });
    };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(second);
    EXPECT_EQ(secondValue, 11);
    EXPECT_EQ(secondLength, 2);
    EXPECT_TRUE(rig.events.messages.contains("Transmission pending, abortion"));
}

TEST_F(EngineTest, RetriesThenFailsAfterMaxRetry)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    engine().setMessaging(1);
    for (int16_t maxRetry : {3, 0}) {
        ScriptedDrive drive(rig);
        drive.drop = 100;
        engine().setMaxRetry(maxRetry);
        rig.events.messages.clear();
        int32_t value = 0;
        int16_t length = 0;
        EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
        EXPECT_EQ(drive.seen.size(), maxRetry + 1);
        EXPECT_EQ(value, CommAbortCode::TimedOut);
        EXPECT_EQ(length, 4);
        EXPECT_EQ(rig.events.messages.count("Time Out, Retry"), maxRetry);
        EXPECT_EQ(rig.events.messages.last(), "Too many Retries!");
        EXPECT_EQ(rig.events.states.last(), 1);
        EXPECT_FALSE(engine().CommPending());
    }
}

TEST_F(EngineTest, ADroppedAnswerIsRecoveredByTheResend)
{
    rig.open();
    ScriptedDrive drive(rig);
    drive.drop = 2;
    drive.values[P998] = hex("12 00");
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 18);
    EXPECT_EQ(drive.seen.size(), 3);
    EXPECT_EQ(drive.seen.at(2), ReadP998) << "the resend is the same frame";
    EXPECT_EQ(rig.events.states.mid(1), QList<int16_t>({1, -1}));
}

TEST_F(EngineTest, ErrorAnswersAndRejectedAnswersGiveTheirCodes)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(errorAnswer(P998, 0, 0x06070010)); };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 0x06070010);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(rig.port->written.size(), 1) << "an error answer is not resent";

    engine().setErrorCodeEnabled(false);
    value = 3;
    length = 3;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(length, 0);

    // A corrupted answer is dropped; the call fails with its code after the retries.
    engine().setErrorCodeEnabled(true);
    engine().setMaxRetry(1);
    rig.port->onWrite = [&](const QByteArray &) {
        QByteArray bad = readAnswer(P998, 0, hex("12 00"));
        bad[bad.size() - 1] = char(bad.back() ^ 0xFF);
        rig.port->feed(bad);
        EngineRig::later([&] { rig.timeOut->fire(); }, 3);
    };
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::BadChecksum);
}

TEST_F(EngineTest, MoreThanFourValueBytesFailTheCallAndLeaveNothingPending)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(readAnswer(P998, 0, hex("01 02 03 04 05"))); };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::DataMismatch);
    EXPECT_FALSE(engine().CommPending());

    ScriptedDrive drive(rig);
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, value, length));
}

TEST_F(EngineTest, AnUnencodableRequestIsRefusedCleanly)
{
    rig.open();
    ScriptedDrive drive(rig);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_THROW(engine().ReadValue(1, P998, 300, value, length), RuntimeError);
    QByteArray tooLong(250, 'x');
    int16_t tooLongLength = 250;
    EXPECT_THROW(engine().WriteData(1, P998, 0, tooLong, tooLongLength), RuntimeError);
    EXPECT_FALSE(engine().CommPending());
    EXPECT_TRUE(drive.seen.isEmpty());
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, value, length));
}

TEST_F(EngineTest, CancelEndsAWaitingCall)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) { EngineRig::later([&] { engine().Cancel(); }); };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::General);
    EXPECT_FALSE(engine().CommPending());
}

// Actions > Cancel ends the passes under way (an Apply, a download) on a
// drive whose answers are all lost: their write on the wire ends with its
// attempt, unanswered and taken back, and one queued behind a poll is never
// sent. A window's write, and passes begun after the cancel, keep every
// attempt.
TEST_F(EngineTest, CancelledPassesEndTheirWriteAndNoOtherCall)
{
    using Ending = CallResult::Ending;
    enum class Cancel { WhileOnTheWire, WhileQueuedBehindAPoll, BeforeThePassesBegin };
    rig.open();
    engine().setErrorCodeEnabled(true);
    int writes = 0;
    Cancel cancel = Cancel::WhileOnTheWire;
    rig.port->onWrite = [&](const QByteArray &frame) {
        // A poll's answer is fed by the row itself.
        if ((uint8_t(frame.at(3)) & 3) != 2)
            return;
        if (++writes == 1 && cancel == Cancel::WhileOnTheWire)
            EngineRig::later([&] { engine().CancelPasses(); });
        EngineRig::later([&] { rig.timeOut->fire(); });
    };
    const struct {
        const char *name;
        bool passes;
        Cancel cancel;
        int writes;
        Ending ending;
        int32_t code;
    } rows[] = {
        {"passes, on the wire", true, Cancel::WhileOnTheWire, 1, Ending::Unanswered, CommAbortCode::TakenBack},
        {"passes, queued behind a poll", true, Cancel::WhileQueuedBehindAPoll, 0, Ending::NotSent,
         CommAbortCode::TakenBack},
        {"a window's write", false, Cancel::WhileOnTheWire, 4, Ending::Unanswered, CommAbortCode::TimedOut},
        {"passes begun after a cancel", true, Cancel::BeforeThePassesBegin, 4, Ending::Unanswered,
         CommAbortCode::TimedOut},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        writes = 0;
        bool pollAnswered = false;
        cancel = row.cancel;
        if (cancel == Cancel::BeforeThePassesBegin)
            engine().CancelPasses();
        const Caller by = row.passes ? Caller::Passes(engine().BeginPasses()) : Caller();
        if (cancel == Cancel::WhileQueuedBehindAPoll) {
            engine().setPollInterval(200);
            engine().AddPollItem(1, 1, 0x6041, 0);
            rig.poll->fire();
            EngineRig::later([&] { engine().CancelPasses(); });
            EngineRig::later([&] {
                pollAnswered = true;
                rig.port->feed(readAnswer(0x6041, 0, hex("00 00")));
            }, 2);
        }
        int32_t value = 5;
        int16_t length = 2;
        CallResult result;
        EXPECT_FALSE(engine().WriteValue(1, P998, 0, value, length, by, {}, &result));
        // Taken back at once: it does not wait for the attempt on the wire.
        EXPECT_FALSE(pollAnswered);
        EngineRig::pump();
        EXPECT_EQ(writes, row.writes);
        EXPECT_EQ(result.ending, row.ending);
        EXPECT_EQ(result.code, row.code);
        EXPECT_FALSE(engine().CommPending());
        engine().setPollInterval(-1);
        engine().RemovePollItem();
    }
}

// Once the program ends nothing new goes to the drive: a call is refused,
// a write queued behind a poll is not sent, the poll is not resent. The one
// exception, the upload's closing write, goes out even over an attempt still
// on the wire.
TEST_F(EngineTest, NothingNewGoesOutOnceTheProgramEndsButTheClosingWrite)
{
    constexpr int P997 = 0x23E5;
    rig.open();
    engine().setErrorCodeEnabled(true);
    engine().setPollInterval(200);
    engine().AddPollItem(1, 1, 0x6041, 0);
    rig.poll->fire();
    ASSERT_EQ(rig.port->written.size(), 1);  // the poll, its answer still out

    int32_t value = 0x1234;
    int16_t length = 2;
    // A P999 reset asked and another entry still to poll: none of them.
    engine().AddPollItem(1, 1, 0x6061, 0);
    engine().Reset999();
    EngineRig::later([] { gTerminating = true; });
    EngineRig::later([&] { rig.timeOut->fire(); }, 2);
    EXPECT_FALSE(engine().WriteValue(1, P998, 0, value, length)) << "queued behind the poll when the program ended";
    EXPECT_EQ(value, CommAbortCode::TakenBack);
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EngineRig::pump();
    EXPECT_EQ(rig.port->written.size(), 1) << "nothing after the end";

    // An attempt on the wire, whose call has returned: the closing write
    // goes all the same.
    gTerminating = false;
    rig.poll->fire();  // the cycle the end cut short is over
    rig.poll->fire();
    ASSERT_EQ(rig.port->written.size(), 2);
    gTerminating = true;
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(writeAck(P997, 0)); };
    value = 0;
    length = 2;
    EXPECT_TRUE(engine().WriteValue(1, P997, 0, value, length, Caller::Closing()));
    ASSERT_EQ(rig.port->written.size(), 3);
    EXPECT_EQ(rig.port->written.last(), frameOf({0x02, 0x08, 0x81, 0x02, 0xE5, 0x23, 0x00, 0x00, 0x00}));
    gTerminating = false;
}

// At the program's end the upload's closing write goes out even while
// another call still waits (a read whose answer never comes): it is the one
// write left to do, and the read ends unanswered.
TEST_F(EngineTest, TheClosingWriteGoesOutWhileAnotherCallWaits)
{
    constexpr int P997 = 0x23E5;
    rig.open();
    int writes = 0;
    rig.port->onWrite = [&](const QByteArray &bytes) {
        if ((uint8_t(bytes[3]) & 3) == 2) {
            ++writes;
            rig.port->feed(writeAck(P997, 0));
        }
    };
    bool closed = false;
    EngineRig::later([&] {
        gTerminating = true;
        int32_t value = 0;
        int16_t length = 2;
        closed = engine().WriteValue(1, P997, 0, value, length, Caller::Closing());
        // The read's attempt ends at its time-out, whatever became of it;
        // by the time this runs the test may already be tearing the rig down.
        EngineRig::later([&] {
            if (rig.engine && rig.timeOut->Running())
                rig.timeOut->fire();
        });
    });
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_TRUE(closed);
    EXPECT_EQ(writes, 1);
    gTerminating = false;
}

// A drive that answers the first attempt of a read late: the two attempts
// of a read that failed so are still open when the next read of the same
// object goes out, and the first late answer comes during it, its own answer
// lost. That answer may be the earlier read's: before the read goes again, a
// read of another object (23E6) settles every attempt still open, so the
// answer to the read's next attempt is surely its own. Asked at once, the
// read would take the drive's answer for the earlier read's second late one
// and fail, though the drive answered it.
TEST_F(EngineTest, AfterAnAnswerThatMayBeAnEarlierRequestsTheSettlingReadGoesFirst)
{
    constexpr int Status = 0x6041;
    rig.open();
    engine().setMaxRetry(1);
    rig.port->onWrite = [&](const QByteArray &frame) {
        const int attempt = static_cast<int>(rig.port->written.size());
        // An answer the engine did not take leaves the attempt to its time-out.
        const auto timeOutOf = [this, attempt] {
            EngineRig::later([this, attempt] {
                if (rig.port->written.size() == attempt && rig.timeOut->Running())
                    rig.timeOut->fire();
            }, 4);
        };
        if (attempt <= 2) {
            timeOutOf();
        } else if (attempt == 3) {
            rig.port->feed(readAnswer(Status, 0, hex("11 11")));
            timeOutOf();
        } else {
            const int object = static_cast<uint8_t>(frame.at(4)) | static_cast<uint8_t>(frame.at(5)) << 8;
            rig.port->feed(readAnswer(object, 0, object == P998 ? hex("05 00") : hex("22 22")));
            timeOutOf();
        }
    };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, Status, 0, value, length));
    EXPECT_TRUE(engine().ReadValue(1, Status, 0, value, length)) << "the drive answered its second attempt";
    EXPECT_EQ(value, 0x2222);
    EngineRig::pump();
    EXPECT_EQ(wireOf(rig.port->written), "6041? 6041? 6041? 23E6? 6041?");
}

// A write whose first answer may be an earlier write's acknowledgement (the
// earlier one of the same object went unanswered) is not settled by the
// refusal that follows: the acknowledgement may have been its own, so the
// drive may hold the value, and the write counts as unanswered, not refused.
TEST_F(EngineTest, ARefusalAfterAnAnswerThatMayBeAnEarlierWritesSettlesNothing)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    engine().setMaxRetry(0);
    int frames = 0;
    rig.port->onWrite = [&](const QByteArray &) {
        ++frames;
        if (frames == 1) {
            EngineRig::later([&] { rig.timeOut->fire(); });
        } else if (frames == 2) {
            rig.port->feed(writeAck(P998, 0));
            EngineRig::later([&] { rig.port->feed(errorAnswer(P998, 0, 0x06090030)); }, 2);
        }
    };
    int32_t value = 5;
    int16_t length = 2;
    EXPECT_FALSE(engine().WriteValue(1, P998, 0, value, length));
    value = 6;
    length = 2;
    CallResult result;
    EXPECT_FALSE(engine().WriteValue(1, P998, 0, value, length, {}, {}, &result));
    EXPECT_EQ(result.ending, CallResult::Ending::Unanswered);
}

// An answer that may be an earlier request's leaves a settling read due; the
// program ends before it goes out. Nothing goes to the drive after the end
// but the upload's closing write: no settling read, before the closing write
// or after it, and none when there is no closing write.
TEST_F(EngineTest, NoSettlingReadGoesOutOnceTheProgramEnds)
{
    constexpr int Status = 0x6041;
    constexpr int P997 = 0x23E5;
    const struct {
        const char *name;
        bool closing;
        const char *wire;
    } rows[] = {
        {"the upload's closing write", true, "6041? 6041? 23E5="},
        {"nothing more to write", false, "6041? 6041?"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EngineRig end;
        end.open();
        end.engine->setMaxRetry(0);
        end.port->onWrite = [&end](const QByteArray &frame) {
            const int attempt = static_cast<int>(end.port->written.size());
            if (attempt == 1) {
                EngineRig::later([&end] { end.timeOut->fire(); });
            } else if (attempt == 2) {
                // The first read's late answer, during the second one.
                end.port->feed(readAnswer(Status, 0, hex("11 11")));
            } else if ((uint8_t(frame.at(3)) & 3) == 2) {
                end.port->feed(writeAck(P997, 0));
            } else {
                end.port->feed(readAnswer(P998, 0, hex("05 00")));
            }
        };
        int32_t value = 0;
        int16_t length = 0;
        EXPECT_FALSE(end.engine->ReadValue(1, Status, 0, value, length));
        bool closed = false;
        EngineRig::later([&] {
            gTerminating = true;
            if (row.closing) {
                int32_t zero = 0;
                int16_t two = 2;
                closed = end.engine->WriteValue(1, P997, 0, zero, two, Caller::Closing());
            } else {
                end.timeOut->fire();
            }
        }, 4);
        EXPECT_FALSE(end.engine->ReadValue(1, Status, 0, value, length));
        EngineRig::pump();
        EXPECT_EQ(closed, row.closing);
        EXPECT_EQ(wireOf(end.port->written), row.wire);
        gTerminating = false;
    }
}

TEST_F(EngineTest, DestroyingTheEngineEndsAWaitingCall)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) { EngineRig::later([&] { rig.engine.reset(); }); };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(rig.engine->ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::General);
    EXPECT_EQ(rig.engine, nullptr);
}

TEST_F(EngineTest, AVanishedDeviceStopsTheLinkAndEndsTheWaitingCall)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().setPollInterval(200);
    rig.port->onWrite = [&](const QByteArray &) { EngineRig::later([&] { rig.port->vanish(); }); };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::General) << "ended by the stop, not by time-outs";
    EngineRig::pump();
    EXPECT_EQ(engine().Level(), 0);
    EXPECT_EQ(rig.events.states.last(), 0);
    EXPECT_EQ(rig.events.lostDevices, QStringList{"/dev/fake"});
    EXPECT_FALSE(rig.poll->Running());
    EXPECT_FALSE(rig.timeOut->Running());
}

TEST_F(EngineTest, AVanishedPortTimesOutTheCallUntilItsLossIsTold)
{
    rig.open();
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) {
        EngineRig::later([&] {
            rig.port->vanish();
            rig.timeOut->fire();
            rig.timeOut->fire();
            rig.timeOut->fire();
            rig.timeOut->fire();
        });
    };
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, value, length));
    EXPECT_EQ(value, CommAbortCode::TimedOut);
    EngineRig::pump();
    EXPECT_EQ(rig.events.lostDevices.size(), 1);
}

TEST_F(EngineTest, PollCyclesRunBackToBackFromEachTick)
{
    rig.open();
    ScriptedDrive drive(rig);
    drive.values[0x6041] = hex("37 02");
    drive.values[P999] = hex("FF FF");
    int32_t idStatus = 0, idP999 = 0;
    engine().setPollInterval(200);
    EXPECT_FALSE(rig.poll->Running()) << "no entries, no timer";
    ASSERT_TRUE(engine().AddPollItem(1, 1, 0x6041, 0, &idStatus));
    ASSERT_TRUE(engine().AddPollItem(1, 1, P999, 0, &idP999));
    EXPECT_EQ(idStatus, 1);
    EXPECT_EQ(idP999, 2);
    EXPECT_TRUE(rig.poll->Running());
    EXPECT_EQ(rig.poll->Interval(), 200);
    EXPECT_TRUE(drive.seen.isEmpty());

    rig.poll->fire();
    EngineRig::pump();
    ASSERT_EQ(rig.events.polls.size(), 2);
    EXPECT_EQ(rig.events.polls[0].id, idStatus);
    EXPECT_EQ(rig.events.polls[0].data, hex("37 02"));
    EXPECT_EQ(rig.events.polls[0].length, 2);
    EXPECT_EQ(rig.events.polls[1].id, idP999);
    EXPECT_EQ(drive.seen.size(), 2) << "the cycle ends at the end of the list";

    rig.poll->fire();
    EngineRig::pump();
    EXPECT_EQ(drive.seen.size(), 4);
    EXPECT_EQ(rig.events.polls[2].id, idStatus);

    EXPECT_TRUE(engine().RemovePollItem(idStatus));
    EXPECT_FALSE(engine().RemovePollItem(idStatus));
    EXPECT_TRUE(engine().RemovePollItem(idP999));
    EXPECT_FALSE(rig.poll->Running()) << "removing the last entry stops the timer";
}

TEST_F(EngineTest, ContinuousPollingStartsAtOnce)
{
    rig.open();
    int answered = 0;
    rig.port->onWrite = [&](const QByteArray &frame) {
        if (++answered <= 5)
            rig.port->feed(readAnswer(static_cast<uint8_t>(frame.at(4)) | 0x6000, 0, hex("01 00")));
    };
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().AddPollItem(1, 1, 0x6061, 0);
    engine().setPollInterval(0);
    EngineRig::pump();
    EXPECT_FALSE(rig.poll->Running());
    EXPECT_EQ(rig.events.polls.size(), 5);
    EXPECT_EQ(rig.events.polls[2].id, 1) << "wraps to the first entry";
}

TEST_F(EngineTest, ARequestGoesOutRightAfterThePollInFlight)
{
    rig.open();
    ScriptedDrive drive(rig);
    QList<int> order;
    rig.port->onWrite = [&](const QByteArray &frame) {
        const int object = static_cast<uint8_t>(frame.at(4)) | static_cast<uint8_t>(frame.at(5)) << 8;
        order << object;
        if (order.size() == 1) {
            // The first poll is in flight when the program asks for P998.
            EngineRig::later([&] {
                int32_t v = 0;
                int16_t l = 0;
                EXPECT_TRUE(engine().ReadValue(1, P998, 0, v, l));
            });
            EngineRig::later([&drive, frame] { drive.answer(frame); });
            return;
        }
        drive.answer(frame);
    };
    engine().setPollInterval(200);
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().AddPollItem(1, 1, 0x6061, 0);
    rig.poll->fire();
    EngineRig::pump();
    EXPECT_EQ(order, QList<int>({0x6041, P998, 0x6061})) << "the request before the rest of the cycle";
}

// A call whose answer is in while a dialog's event loop, opened during its
// wait, keeps it from returning; the poll cycle goes on in that loop: the
// poll answers do not change what the call returns.
TEST_F(EngineTest, AnAnswerWaitingToBeCollectedKeepsItsValueWhilePollsGoOn)
{
    rig.open();
    ScriptedDrive drive(rig);
    drive.values[0x6061] = hex("02");
    drive.values[0x6064] = hex("40 42 0F 00");
    QByteArray firstPoll;
    rig.port->onWrite = [&](const QByteArray &frame) {
        if (firstPoll.isEmpty())
            firstPoll = frame;  // answered from the dialog's loop
        else
            drive.answer(frame);
    };
    engine().setPollInterval(200);
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().AddPollItem(1, 1, 0x6064, 0);
    rig.poll->fire();
    int32_t mode = 0;
    int16_t length = 0;
    bool read = false;
    EngineRig::later([&] { read = engine().ReadValue(1, 0x6061, 0, mode, length); });
    EngineRig::later([&] {
        // The dialog: the poll's answer lets the read go out; its answer and
        // the rest of the cycle come while the dialog is open.
        QEventLoop dialog;
        EngineRig::later([&] { drive.answer(firstPoll); });
        EngineRig::later([&] { dialog.quit(); }, 10);
        dialog.exec();
    });
    EngineRig::pump();
    ASSERT_TRUE(read);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(rig.events.polls.size(), 2) << "the cycle ran while the call waited";
}

TEST_F(EngineTest, QueuedRequestGoesBeforeTheReset)
{
    rig.open();
    ScriptedDrive drive(rig);
    QList<int> order;
    rig.port->onWrite = [&](const QByteArray &frame) {
        order << (static_cast<uint8_t>(frame.at(4)) | static_cast<uint8_t>(frame.at(5)) << 8);
        drive.answer(frame);
    };
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().setPollInterval(200);
    engine().Reset999();
    int32_t v = 0;
    int16_t l = 0;
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, v, l));
    EngineRig::pump();
    EXPECT_EQ(order, QList<int>({P998, P999, 0x6041})) << "the request, the reset, then polling";
}

TEST_F(EngineTest, AFailedPollIsReportedAndTheCycleGoesOn)
{
    rig.open();
    engine().setMaxRetry(1);
    ScriptedDrive drive(rig);
    drive.drop = 2;
    int32_t first = 0, second = 0;
    engine().setPollInterval(200);
    engine().AddPollItem(7, 1, 0x6041, 0, &first);
    engine().AddPollItem(7, 1, 0x6061, 0, &second);
    rig.poll->fire();
    EngineRig::pump();
    ASSERT_EQ(rig.events.pollFailures.size(), 1);
    EXPECT_EQ(rig.events.pollFailures[0].first, 7);
    EXPECT_EQ(rig.events.pollFailures[0].second, first);
    ASSERT_EQ(rig.events.polls.size(), 1);
    EXPECT_EQ(rig.events.polls[0].id, second);
    int32_t v = 0;
    int16_t l = 0;
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, v, l)) << "a failed poll leaves the engine running";
}

// An answer counts only for the request it answers: one of another kind,
// object or sub-index (a late answer to an earlier request, say) is
// discarded, the request goes on waiting with its time-out running, and its
// own answer then decides the call.
TEST_F(EngineTest, StrayAnswersAreDiscardedAndTheRequestWaitsForItsOwn)
{
    constexpr int P1 = 0x2001;
    const struct {
        const char *name;
        bool write;
        QByteArray stray;
    } rows[] = {
        {"write acknowledgement for a read", false, writeAck(P1, 0)},
        {"read answer of another sub-index", false, readAnswer(P1, 1, hex("07 00"))},
        {"read answer of another object", false, readAnswer(P998, 0, hex("07 00"))},
        {"read answer for a write", true, readAnswer(P1, 0, hex("07 00"))},
        {"write acknowledgement of another object", true, writeAck(P999, 0)},
    };
    rig.open();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int frames = 0;
        rig.port->onWrite = [&](const QByteArray &) {
            ++frames;
            if (frames == 1) {
                // The stray first; the request's own answer only after it
                // was discarded.
                rig.port->feed(row.stray);
                EngineRig::later([&] {
                    EXPECT_TRUE(rig.timeOut->Running()) << "the stray answer left the time-out running";
                    rig.port->feed(row.write ? writeAck(P1, 0) : readAnswer(P1, 0, hex("34 12")));
                }, 3);
            }
        };
        int32_t value = 700;
        int16_t length = 2;
        const bool ok = row.write ? engine().WriteValue(1, P1, 0, value, length) : engine().ReadValue(1, P1, 0, value, length);
        EXPECT_TRUE(ok);
        EXPECT_EQ(frames, 1) << "answered by its own answer, not resent";
        if (!row.write) {
            EXPECT_EQ(value, 0x1234);
            EXPECT_EQ(length, 2);
        }
        EngineRig::pump();
    }
}

// A read answer that carries no data bytes is still the read's answer: the
// kind of the answer tells a read's from a write's. The read succeeds with
// Length 0, once, and so does a poll (its data are empty).
TEST_F(EngineTest, AReadAnswerWithoutDataAnswersTheRead)
{
    constexpr int P1 = 0x2001;
    const QByteArray empty = frameOf({0x02, 0x06, 0x81, 0x11, 0x01, 0x20, 0x00});
    rig.open();
    int frames = 0;
    rig.port->onWrite = [&](const QByteArray &) {
        const int attempt = ++frames;
        rig.port->feed(empty);
        // An answer not taken leaves the attempt to its time-out.
        EngineRig::later([&, attempt] {
            if (frames == attempt && rig.timeOut->Running())
                rig.timeOut->fire();
        }, 4);
    };
    int32_t value = 700;
    int16_t length = 2;
    EXPECT_TRUE(engine().ReadValue(1, P1, 0, value, length));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(frames, 1);

    engine().setPollInterval(200);
    engine().AddPollItem(1, 1, P1, 0);
    rig.poll->fire();
    EngineRig::pump();
    ASSERT_FALSE(rig.events.polls.isEmpty());
    EXPECT_EQ(rig.events.polls.first().length, 0);
    EXPECT_TRUE(rig.events.pollFailures.isEmpty());
}

// A poll's answer that arrives after its time-out, while the next entry is
// on the wire, is no answer to that entry: nothing is reported for it.
TEST_F(EngineTest, ALatePollAnswerIsNotTakenForTheNextEntry)
{
    rig.open();
    engine().setPollInterval(200);
    engine().setMaxRetry(0);
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().AddPollItem(1, 1, 0x6061, 0);
    int frames = 0;
    rig.port->onWrite = [&](const QByteArray &) {
        if (++frames == 1)
            EngineRig::later([&] { rig.timeOut->fire(); });
        else
            rig.port->feed(readAnswer(0x6041, 0, hex("37 00")));  // the first entry's, late
    };
    rig.poll->fire();
    EngineRig::pump();
    EXPECT_TRUE(rig.events.polls.isEmpty());
    EXPECT_TRUE(rig.timeOut->Running()) << "the second entry still waits for its own answer";
}

TEST_F(EngineTest, PollIdsAreNeverUsedTwice)
{
    rig.open();
    int32_t a = 0, b = 0, c = 0;
    engine().AddPollItem(1, 1, 0x6041, 0, &a);
    engine().AddPollItem(1, 1, 0x6061, 0, &b);
    engine().RemovePollItem(b);
    engine().AddPollItem(1, 1, 0x6064, 0, &c);
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(engine().AddPollItem(0, 1, 0x6041, 0));
    EXPECT_FALSE(engine().AddPollItem(128, 1, 0x6041, 0));
    EXPECT_THROW(engine().AddPollItem(1, 1, 0x6041, 256), RuntimeError);
    EXPECT_TRUE(engine().RemovePollItem(0, 1));
    EXPECT_FALSE(rig.poll->Running());
}

TEST_F(EngineTest, TheRateIsTwiceTheFramesOfAPeriodReportedOnChange)
{
    rig.open();
    ScriptedDrive drive(rig);
    rig.events.speeds.clear();
    int32_t v = 0;
    int16_t l = 0;
    for (int i = 0; i < 7; ++i)
        engine().ReadValue(1, P998, 0, v, l);
    rig.stat->fire();
    EXPECT_EQ(rig.events.speeds, QList<int16_t>({14}));
    for (int i = 0; i < 7; ++i)
        engine().ReadValue(1, P998, 0, v, l);
    rig.stat->fire();
    EXPECT_EQ(rig.events.speeds, QList<int16_t>({14}));
    rig.stat->fire();
    EXPECT_EQ(rig.events.speeds, QList<int16_t>({14, 0}));
}

TEST_F(EngineTest, BadHeadersAreSkippedTwoBytesAtATime)
{
    rig.open();
    engine().setMessaging(1);
    const QByteArray junk[] = {hex("55 AA"), hex("02 00"), hex("02 02")};
    for (const QByteArray &garbage : junk) {
        rig.events.messages.clear();
        rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(garbage + readAnswer(P998, 0, hex("09 00"))); };
        int32_t v = 0;
        int16_t l = 0;
        EXPECT_TRUE(engine().ReadValue(1, P998, 0, v, l)) << garbage.toHex().constData();
        EXPECT_EQ(v, 9);
        EXPECT_EQ(rig.events.messages.size(), 1) << garbage.toHex().constData();
    }
    EXPECT_EQ(rig.events.messages.last(), "Byte LEN: Value: 0x02, expected: 0x03");
}

TEST_F(EngineTest, ABodyThatNeverArrivesEndsInTheTimeOutAndTheResendStartsWithAHeader)
{
    rig.open();
    int sends = 0;
    rig.port->onWrite = [&](const QByteArray &) {
        if (++sends == 1) {
            rig.port->feed(readAnswer(P998, 0, hex("01 00")).left(5));
            EngineRig::later([&] { rig.timeOut->fire(); });
        } else {
            rig.port->feed(readAnswer(P998, 0, hex("02 00")));
        }
    };
    int32_t v = 0;
    int16_t l = 0;
    EXPECT_TRUE(engine().ReadValue(1, P998, 0, v, l));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(sends, 2);
}

TEST_F(EngineTest, AnUndecodableAnswerIsReportedAndTheCallKeepsItsTimeLimit)
{
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::Cancel);
    rig.open();
    engine().setMaxRetry(0);
    engine().setErrorCodeEnabled(true);
    rig.port->onWrite = [&](const QByteArray &) {
        rig.port->feed(frameOf({0x02, 0x04, 0x81, 0x11, 0x01}));
        EngineRig::later([&] {
            EXPECT_TRUE(rig.timeOut->Running()) << "restarted although the user chose Cancel";
            rig.timeOut->fire();
        }, 3);
    };
    int32_t v = 0;
    int16_t l = 0;
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, v, l));
    EXPECT_EQ(v, CommAbortCode::TimedOut);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains("OnCommReceive"));
}

// Polling goes on while a report is open, and a drive that keeps sending
// undecodable answers would open one box inside the other without end.
TEST_F(EngineTest, WhileAnUndecodableAnswerIsReportedFurtherOnesAreNotStacked)
{
    ScriptedPromptInstaller prompt;
    rig.open();
    engine().setMessaging(1);
    // A good check byte, but too short for the index its BLK_ID announces.
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(frameOf({0x02, 0x04, 0x81, 0x11, 0x01})); };
    const auto lineGoesOn = [&] {
        rig.timeOut->fire();
        rig.poll->fire();
        EngineRig::pump();
    };
    int sentWhileOpen = 0;
    prompt->answerMsgBox(Mb::OK, [&] {
        const qsizetype before = rig.port->written.size();
        for (int i = 0; i < 20; ++i)
            lineGoesOn();
        sentWhileOpen = static_cast<int>(rig.port->written.size() - before);
    });
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().setPollInterval(200);
    rig.poll->fire();
    EngineRig::pump();

    EXPECT_GE(sentWhileOpen, 20) << "the line went on under the open report";
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains("OnCommReceive"));
    EXPECT_EQ(prompt->deepestMsgBoxes(), 1);
    EXPECT_GE(rig.events.messages.filter("without room for the index").size(), 20)
        << "the reports held back reach the message output";

    // Closed, the next failure is reported again, once.
    prompt->answerMsgBox(Mb::OK);
    for (int i = 0; i < 3 && prompt->calls().size() < 2; ++i)
        lineGoesOn();
    EXPECT_EQ(prompt->calls().size(), 2);
}

TEST_F(EngineTest, AResetAskedForAtAQuietMomentGoesWithTheNextTickAndItsFailureIsShown)
{
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    rig.open();
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(errorAnswer(P999, 0, 0x06090011)); };
    engine().Reset999();
    engine().AddPollItem(1, 1, 0x6041, 0);
    engine().setPollInterval(200);
    rig.poll->fire();
    EngineRig::pump();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "failed to reset P999");
    ASSERT_EQ(rig.port->written.size(), 2);
    EXPECT_EQ(rig.port->written[0], hex("02 08 81 02 E7 23 00 FF FF 4D"));
    EXPECT_EQ(static_cast<uint8_t>(rig.port->written[1].at(4)), 0x41) << "then the poll cycle";
}

TEST_F(EngineTest, ProcessDataCalls)
{
    rig.open();
    rig.port->onWrite = [&](const QByteArray &frame) {
        if (frame.at(3) == 4)
            rig.port->feed(frameOf({0x02, 0x05, 0x81, 0x14, 0xAA, 0xBB}));
        else
            rig.port->feed(frameOf({0x02, 0x03, 0x81, 0x18}));
    };
    QByteArray data;
    int16_t length = 0;
    ASSERT_TRUE(engine().ReadProcessData(1, data, length));
    EXPECT_EQ(data, hex("AA BB"));
    EXPECT_EQ(length, 2);
    data = hex("01 02 03");
    length = 2;
    EXPECT_TRUE(engine().WriteProcessData(1, data, length));
    EXPECT_EQ(rig.port->written.last(), frameOf({0x02, 0x05, 0x81, 0x08, 0x01, 0x02}));

    EXPECT_THROW(engine().ClearProcessData(128), RuntimeError);
    engine().ClearProcessData(0);
    EXPECT_FALSE(engine().TransmitTelegram());
}

TEST_F(EngineTest, BroadcastsAreRefusedWhileATelegramIsInFlight)
{
    rig.open();
    engine().setPollInterval(200);
    engine().AddPollItem(1, 1, 0x6041, 0);
    rig.poll->fire();
    QByteArray data = hex("01");
    int16_t length = 1;
    EXPECT_FALSE(engine().SendBroadcast(8, data, length));
    rig.timeOut->fire();
    rig.timeOut->fire();
    rig.timeOut->fire();
    rig.timeOut->fire();
    const int before = static_cast<int>(rig.port->written.size());
    EXPECT_TRUE(engine().SendBroadcast(8, data, length));
    EXPECT_EQ(rig.port->written.size(), before + 1);
    EXPECT_EQ(rig.port->written.last(), frameOf({0x02, 0x04, 0x81, 0x08, 0x01}));
    EXPECT_FALSE(rig.timeOut->Running());
    EXPECT_FALSE(engine().CommPending());
}

TEST_F(EngineTest, TheTelegramInterfaceReportsEveryAnswer)
{
    rig.open(2);
    rig.port->onWrite = [&](const QByteArray &) { rig.port->feed(readAnswer(P998, 0, hex("12 00"), 5)); };
    QByteArray sdo;
    int16_t sdoLength = 0;
    EXPECT_TRUE(engine().SendTelegram(5, 1, P998, 0, sdo, sdoLength, QByteArray(), 0, false));
    EngineRig::pump();
    ASSERT_EQ(rig.events.telegrams.size(), 1) << "no address test on the telegram interface";
    EXPECT_EQ(rig.events.telegrams[0].slave, 5);
    EXPECT_EQ(rig.events.telegrams[0].object, P998);
    EXPECT_EQ(rig.events.telegrams[0].sdo, hex("12 00"));

    int32_t v = 0;
    int16_t l = 0;
    engine().setErrorCodeEnabled(true);
    EXPECT_FALSE(engine().ReadValue(1, P998, 0, v, l));
    EXPECT_EQ(v, CommAbortCode::WrongLevel);
}

TEST_F(EngineTest, TelegramInterfaceResendsOnTheArmedTimeOut)
{
    rig.open(2);
    engine().setMaxRetry(2);
    QByteArray sdo;
    int16_t sdoLength = 0;
    EXPECT_TRUE(engine().SendTelegram(1, 1, P998, 0, sdo, sdoLength, QByteArray(), 0, true));
    rig.timeOut->fire();
    rig.timeOut->fire();
    rig.timeOut->fire();
    EXPECT_EQ(rig.port->written.size(), 3);
}

TEST_F(EngineTest, DumpsAndPortEventsFollowTheMessagingMask)
{
    rig.open();
    engine().setMessaging(0x0002 | 0x1000);
    ScriptedDrive drive(rig);
    int32_t v = 0;
    int16_t l = 0;
    engine().ReadValue(1, P998, 0, v, l);
    rig.port->event(1009);
    EXPECT_EQ(rig.events.messages.join(" | ").toStdString(),
              QStringList({"0x02 0x06 0x81 0x01 0xE6 0x23 0x00 0x41 out", "0x02 0x08 0x81 0x11 0xE6 0x23 0x00 0x00 0x00 0x5F in",
                           "Parity Error"})
                  .join(" | ")
                  .toStdString());
}

} // namespace
