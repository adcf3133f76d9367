// Answers that come after their request's time-out, against the virtual
// drive at its line time: an answer that may be an earlier request's settles
// nothing, the drive is asked instead, and what the user is told agrees with
// what the drive did. A write of a new baud rate or node keeps its attempts,
// and the user's command given meanwhile reaches the drive where it listens
// afterwards. Judged by the drive's frame log and state, and by what the
// user is told.
#include "BusyLineFixture.h"

#include "comm/clsRS232.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"

#include <gtest/gtest.h>

namespace {

using namespace busyline;

constexpr int P1 = 0x2001;
// The answer time-out of these rows, and answers late past it by half:
// well past it however busy the machine, and well within the next attempt.
constexpr int TimeOutMs = 300;
constexpr int LateMs = 450;

class LateAnswers : public BusyLine {
protected:
    LateAnswers() { answerTimeoutMs = TimeOutMs; }
    std::string log() const { return drive->logText().toStdString(); }
};

// The start word's acknowledgement comes late, during the user's Stop, and
// the drive refuses the Stop (a rule of the drive): the acknowledgement is not
// taken for the Stop's; the drive is asked, holds the start word, and the user
// learns that the Stop failed, as the drive, still enabled, shows.
TEST_F(LateAnswers, AStartWordsLateAcknowledgementIsNotTakenForTheStops)
{
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    switchOn();
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 obj=0x6040.0 data=0F00 count=1").arg(LateMs)));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    ASSERT_TRUE(whenSeen([velocity] { button(velocity, "cmdRun")->click(); }, at, EnableWord,
                         [velocity] { velocity->cmdStop->click(); }));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(driveEnabled()) << log();
    EXPECT_TRUE(told().contains(QStringLiteral("Failed to write Object 6040h to 0007h")))
        << told().join(" | ").toStdString();
}

// An enable word the drive refuses late, and the user's Stop meanwhile: the
// late refusal is not taken for the Stop's; the Stop is taken and nothing
// says it failed.
TEST_F(LateAnswers, AnEnableWordsLateRefusalIsNotTakenForTheStops)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    ASSERT_NO_FATAL_FAILURE(settle());
    switchOn();
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6040.0 data=0F00")));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 obj=0x6040.0 data=0F00 count=1").arg(LateMs)));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    ASSERT_TRUE(whenSeen([] { gRS232->WriteValue(Controlword, 0, 0x0F, 2, true); }, at,
                         [](const Frame &f) { return f.Is(Controlword, "0F 00"); },
                         [] {
                             modCANobjects::UserCommand(modCANobjects::Command::Stop,
                                                        [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
                         }));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(driveValue(QStringLiteral("0x6041")) & 0x6F, 0x23) << log();  // switched on
    EXPECT_FALSE(told().contains(QStringLiteral("Failed to write Object 6040h to 0007h")))
        << told().join(" | ").toStdString();
}

// A read of P1 the drive refuses late, and a write of P1 asked then: the
// read's refusal is not taken for the write's. The drive took the write, and
// the set holds the written value.
TEST_F(LateAnswers, AReadsLateRefusalIsNotTakenForTheNextWritesOfItsObject)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    ASSERT_NO_FATAL_FAILURE(settle());
    // No poll in between: the write goes right after the read.
    gRS232->DoPolling(false);
    const int32_t before = static_cast<int32_t>(driveValue(QStringLiteral("P1")));
    const int16_t wanted = static_cast<int16_t>(before == 200 ? 201 : 200);
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort blk=0x01 obj=0x2001.0")));
    // The first refusal late, so that the read is resent; the resend's
    // refusal comes while the write asked next waits for its answer.
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 blk=0x01 obj=0x2001.0 count=1").arg(LateMs)));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 blk=0x01 obj=0x2001.0 nth=2 count=1").arg(TimeOutMs / 2)));
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(P1, 0, value, length, true));
    EXPECT_TRUE(WriteOrReadBack(P1, 0, wanted, 2, true));
    gRS232->DoPolling(true);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(driveValue(QStringLiteral("P1")), wanted) << log();
    EXPECT_EQ(gParamSet->Param(P1)->iValue(), wanted);
}

// Every acknowledgement of the user's Stop is lost, and the drive answers its
// read-backs of the controlword without data bytes: such an answer tells
// nothing of the word the drive holds. The drive stopped, and the user reads
// that the drive did not answer, not the plain failure of a refused Stop.
TEST_F(LateAnswers, AReadBackWithoutDataIsNoRefusalOfTheStop)
{
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x6040.0 data=0700")));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("nodata obj=0x6040.0 blk=0x01")));
    prompt->forgetCalls();
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    velocity->cmdStop->click();
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_GE(find(framesSince(at), 0, [](const Frame &f) { return f.request && f.object == Controlword && f.data.isEmpty(); }), 0)
        << "the controlword was not read back";
    EXPECT_FALSE(driveEnabled()) << log();
    EXPECT_EQ(told(), QStringList{QStringLiteral("Failed to write Object 6040h to 0007h\r\nThe drive did not answer.")});
}

// The user's Stop while a new baud rate or node goes out to a drive running
// at 500 rpm, its answer late by one or several of the write's attempts, or
// the write lost before the drive: the write keeps its attempts, the program
// follows it where the drive took it, and the Stop reaches the drive where it
// listens then, and stops it.
TEST_F(LateAnswers, AStopDuringALineWriteReachesTheDriveWhereItListens)
{
    const QString baudTold = QStringLiteral("The drive did not answer the write of its baud rate (P201). It may have "
                                            "taken it, so the program now talks to it at 19200 baud.");
    const QString nodeTold = QStringLiteral("The drive did not answer the write of its node address (P200). It may have "
                                            "taken it, so the program now talks to it at node 2.");
    // fault: what becomes of the write; moved: the drive took it.
    const struct {
        const char *name;
        int object;
        int value;
        QString fault;
        bool moved;
        QString told;
    } rows[] = {
        {"baud rate, answer late by one attempt", DriveObject::BaudCode, 3,
         QStringLiteral("delay ms=%1 count=1").arg(LateMs), true, {}},
        {"baud rate, answer late past every attempt", DriveObject::BaudCode, 3,
         QStringLiteral("delay ms=%1 count=1").arg(4 * TimeOutMs + LateMs), true, baudTold},
        {"baud rate, lost before the drive", DriveObject::BaudCode, 3, QStringLiteral("unheard"), false,
         QStringLiteral("Failed to write P201 to 3")},
        {"node, answer late by one attempt", DriveObject::NodeAddress, 2,
         QStringLiteral("delay ms=%1 count=1").arg(LateMs), true, {}},
        {"node, answer late past every attempt", DriveObject::NodeAddress, 2,
         QStringLiteral("delay ms=%1 count=1").arg(4 * TimeOutMs + LateMs), true, nodeTold},
        {"node, lost before the drive", DriveObject::NodeAddress, 2, QStringLiteral("unheard"), false,
         QStringLiteral("Failed to write P200 to 2")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RemoteScreen *velocity = nullptr;
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
        const QString data = QStringLiteral("%1 00").arg(row.value, 2, 10, QLatin1Char('0'));
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("%1 obj=0x%2.0 data=%3").arg(row.fault)
                                             .arg(row.object, 4, 16, QLatin1Char('0')).arg(DataFilter(data))));
        prompt->forgetCalls();
        if (!row.told.isEmpty())
            prompt->answerMsgBox(Mb::OK);
        const qsizetype at = mark();
        bool written = false;
        const auto isWrite = [&](const Frame &f) { return f.Is(row.object, data); };
        const auto write = [&] { written = gRS232->WriteValue(static_cast<int16_t>(row.object), 0, row.value, 2); };
        // The write lost before the drive never shows in its log: the Stop
        // comes once the write has gone out.
        if (row.moved) {
            ASSERT_TRUE(whenSeen(write, at, isWrite, [velocity] { velocity->cmdStop->click(); }));
        } else {
            QTimer::singleShot(TimeOutMs / 2, velocity, [velocity] { velocity->cmdStop->click(); });
            write();
        }
        ASSERT_NO_FATAL_FAILURE(settle());
        SCOPED_TRACE(requestTexts(framesSince(at), 0).join(' ').toStdString());
        EXPECT_EQ(written, row.moved);
        EXPECT_GE(find(framesSince(at), 0, [](const Frame &f) { return f.Is(Controlword, StopData); }), 0)
            << "the Stop never reached the drive";
        EXPECT_FALSE(driveEnabled());
        EXPECT_EQ(told(), row.told.isEmpty() ? QStringList{} : QStringList{row.told});
        TearDown();
    }
}

// A new baud rate whose answers are all lost (the drive took it), a Stop
// given while the write waits whose answers are lost too, and Shut Down
// while the Stop waits: the program follows the new rate, and that stays so
// for the write's own call, whatever the commands did meanwhile. The caption
// and the list show the new rate; the user is told once.
TEST_F(LateAnswers, ALineWritesFollowBelongsToItsOwnCall)
{
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x20C9.0 data=0300")));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x6040.0 data=0700 count=2")));
    prompt->forgetCalls();
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    bool written = false;
    bool shutDown = false;
    ASSERT_TRUE(whenSeen([&] { written = gRS232->WriteValue(DriveObject::BaudCode, 0, 3, 2); }, at,
                         [](const Frame &f) { return f.Is(DriveObject::BaudCode, "03 00"); },
                         [&] {
                             shutDown = whenSeen([velocity] { velocity->cmdStop->click(); }, at,
                                                 [](const Frame &f) { return f.Is(Controlword, StopData); },
                                                 [velocity] { velocity->cmdShutDown->click(); });
                         }));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(shutDown);
    EXPECT_EQ(driveValue(QStringLiteral("0x6041")) & 0x6F, 0x21) << log();  // ready to switch on
    EXPECT_TRUE(written);
    EXPECT_EQ(gBaudrate, 19200);
    EXPECT_EQ(gParamSet->Param(DriveObject::BaudCode)->iValue(), 3);
    EXPECT_EQ(told(), QStringList{QStringLiteral("The drive did not answer the write of its baud rate (P201). It may "
                                                 "have taken it, so the program now talks to it at 19200 baud.")});
}

} // namespace
