// A user's command on a busy line, read on the wire of an in-memory port
// whose answers the test gives, loses, holds back or leaves waiting in the
// port's buffer. Whatever the line does at the moment of the command (a poll
// or a call on the wire, its answer lost or late, a call queued behind it),
// the command's request is the next telegram after the attempt then on the
// wire; no write asked before the command goes out after it; a start ended
// by anything but the user's own stop ends with the program's Stop; what the
// command interrupted of reads goes on afterwards; a new node or baud rate is
// followed before the command goes out.
#include "CommObjRig.h"
#include "EngineRig.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using modCANobjects::Command;

const QString Stop = QStringLiteral("6040=07 00");
const QString ShutDown = QStringLiteral("6040=06 00");
const QString StartWord = QStringLiteral("6040=0F 00");

// One frame the program wrote, as "object=data" ("6041?" for a read), with
// the node and the baud rate it went out at.
struct Sent {
    QString text;
    int node;
    int32_t baud;
};

class CommandOrder : public ::testing::Test {
public:
    // What the drive does with a request: answer it at once, refuse it,
    // lose its answer (the time-out follows), hold it back until the test
    // releases it, or put it into the port's buffer just as the time-out
    // fires.
    enum class Answer { Now, Refuse, Lose, HoldBack, AtTheTimeOut };

    void SetUp() override
    {
        rig.open();
        gRS232->objTLComm().setMaxRetry(3);
        rig.setParam(22, 3);
        rig.port->onWrite = [this](const QByteArray &bytes) { onFrame(bytes); };
    }

    // What the drive does with the nth frame of object (1-based), and what
    // happens then; each other frame is answered at once.
    void when(const QString &object, int nth, Answer answer, std::function<void()> then = {})
    {
        rules.append({object, nth, answer, std::move(then)});
    }
    // The user's command, from the event loop once the current call waits.
    static void press(Command kind)
    {
        EngineRig::later([kind] { give(kind); });
    }
    static void give(Command kind)
    {
        modCANobjects::UserCommand(kind, [kind](const Caller &by) {
            if (kind == Command::Stop)
                modCANobjects::CmdSwitchOn(by);
            else if (kind == Command::ShutDown)
                modCANobjects::CmdShutdown(by);
            else if (kind == Command::SetMode)
                modCANobjects::SetModeOfOp(2, false, nullptr, by);
        });
    }
    void releaseHeldAnswer()
    {
        EngineRig::later([this] {
            if (heldAnswer)
                std::exchange(heldAnswer, nullptr)();
        });
    }
    std::string wire() const
    {
        QStringList texts;
        for (const Sent &s : sent)
            texts << s.text;
        return texts.join(' ').toStdString();
    }
    void startPolling(int16_t object)
    {
        gRS232->AddPollObj(object, 0);
        rig.pollTimer->fire();
    }
    void forget()
    {
        rules.clear();
        sent.clear();
        prompt->forgetCalls();
        gRS232->RemovePollObj(-1, -1);
        CommObjRig::pump();
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    QList<Sent> sent;
    std::function<void()> heldAnswer;

private:
    struct Rule {
        QString object;
        int nth;
        Answer answer;
        std::function<void()> then;
    };

    void onFrame(const QByteArray &bytes)
    {
        const int node = uint8_t(bytes[2]) & 0x7F;
        const int blk = uint8_t(bytes[3]);
        const int object = uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8);
        const int sub = uint8_t(bytes[6]);
        const QByteArray data = bytes.mid(7, bytes.size() - 8);
        const QString name = QString::number(object, 16).toUpper();
        sent.append({blk == 1 ? name + QLatin1Char('?') : name + QLatin1Char('=') + QString::fromLatin1(data.toHex(' ')).toUpper(),
                     node, rig.port->Baud()});
        const int seen = static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const Sent &s) { return s.text.startsWith(name); }));
        // A write the drive refuses leaves what it held.
        const bool refused = std::any_of(rules.begin(), rules.end(), [&](const Rule &rule) {
            return rule.object == name && rule.nth == seen && rule.answer == Answer::Refuse;
        });
        if ((blk & 3) == 2 && !refused) {
            rig.values[{object, sub}] = data;
            if (rig.onDriveWrite)
                rig.onDriveWrite({node, blk, object, sub, data, 0});
        }
        const QByteArray answer = blk == 1
            ? readAnswer(object, sub, rig.values.count({object, sub}) ? rig.values[{object, sub}] : le(0, 2), node)
            : writeAck(object, sub, node);
        for (const Rule &rule : rules) {
            if (rule.object != name || rule.nth != seen)
                continue;
            if (rule.then)
                rule.then();
            switch (rule.answer) {
            case Answer::Now:
                break;
            case Answer::Refuse:
                rig.feedAnswer(errorAnswer(object, sub, 0x08000022, node));
                return;
            case Answer::Lose:
                EngineRig::later([this] { rig.timeOut->fire(); });
                return;
            case Answer::HoldBack:
                heldAnswer = [this, answer] { rig.feedAnswer(answer); };
                return;
            case Answer::AtTheTimeOut:
                // The bytes are in; their receive event still waits in the
                // event queue behind the time-out.
                EngineRig::later([this, answer] {
                    rig.port->feed(answer);
                    rig.timeOut->fire();
                });
                return;
            }
        }
        rig.feedAnswer(answer);
    }

    QList<Rule> rules;
};

// A start word queued behind a poll whose answer is lost: the Stop takes it
// back and goes right after the poll's attempt; the poll's retry follows.
// The start's screen closed instead: the word is taken back, and no Stop
// follows, since nothing went out.
TEST_F(CommandOrder, AQueuedStartWordIsTakenBack)
{
    const struct {
        const char *name;
        std::function<void()> cancel;
        QString wire;
    } rows[] = {
        {"Stop", [] { give(Command::Stop); }, "6041? " + Stop + " 6041?"},
        {"screen closed", [] { modCANobjects::CancelStarts(true); }, "6041? 6041?"},
        {"program ends", [] {
             gTerminating = true;
             modCANobjects::CancelStarts(false);
         }, "6041?"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        bool started = true;
        when("6041", 1, Answer::Lose, [&started, &row] {
            EngineRig::later([&started] {
                StartSequence start;
                started = start.Send(modCANobjects::Controlword::EnableOperation);
            });
            EngineRig::later(row.cancel);
        });
        startPolling(DriveObject::Statusword);
        CommObjRig::pump();
        EXPECT_EQ(wire(), row.wire.toStdString());
        EXPECT_FALSE(started);
        EXPECT_TRUE(prompt->calls().isEmpty()) << "the user stopped it himself, or it never went out";
        gTerminating = false;
        forget();
    }
}

// The start word on the wire when the start ends, its answer lost or late:
// it is not sent again, and a Stop follows it at once: the user's own, or
// the program's when the start ended otherwise (its screen closed, Set Mode
// on another screen, which then runs from the status word it reads). After a
// lost word, the Stop's acknowledgement may be the word's late one: the
// controlword is read back, after a read of the device type (23E6) whose
// answer settles what is still open.
TEST_F(CommandOrder, AStartEndedAfterItsWordWentOutEndsWithAStop)
{
    const QString mayHaveStarted = QStringLiteral("Failed to write Object 6040h to 000Fh\r\nThe drive did not answer.\r\n");
    const struct {
        const char *name;
        Answer answer;
        std::function<void()> end;
        QString wire;
        QString told;
        // The program's own Stop refused at each of its attempts.
        bool stopRefused = false;
    } rows[] = {
        {"Stop, answer lost", Answer::Lose, [] { give(Command::Stop); }, StartWord + " " + Stop + " 23E6? 6040?",
         mayHaveStarted + "The drive may have started: your command was sent right after it."},
        {"screen closed, answer lost", Answer::Lose, [] { modCANobjects::CancelStarts(true); },
         StartWord + " " + Stop + " 23E6? 6040?",
         mayHaveStarted + "The drive may have started: a Stop was sent and taken."},
        {"screen closed, answer lost, the program's Stop refused", Answer::Lose,
         [] { modCANobjects::CancelStarts(true); }, StartWord + " " + Stop + " 23E6? 6040? " + Stop + " 6040?",
         mayHaveStarted + "The drive may have started: a Stop was sent, but the drive did not confirm it. Stop the drive!",
         true},
        {"screen closed, answer late", Answer::HoldBack, [] { modCANobjects::CancelStarts(true); },
         StartWord + " " + Stop, {}},
        {"Set Mode, answer lost", Answer::Lose, [] { give(Command::SetMode); },
         StartWord + " " + Stop + " 23E6? 6040? 6041? 6041? 6060=02 6061?",
         mayHaveStarted + "The drive may have started: a Stop was sent and taken."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The drive runs once it took the start word, and stops at a Stop.
        rig.values[{DriveObject::Statusword, 0}] = le(0x0231, 2);
        rig.values[{DriveObject::ModesOfOperationDisplay, 0}] = le(2, 1);
        rig.onDriveWrite = [this](const CommObjRig::Frame &frame) {
            if (frame.object == DriveObject::Controlword)
                rig.values[{DriveObject::Statusword, 0}] = le(frame.data == le(0x0F, 2) ? 0x0237 : 0x0233, 2);
        };
        if (!row.told.isEmpty())
            prompt->answerMsgBox(Mb::OK);
        // The refusal of the program's Stop is told before the start's end.
        if (row.stopRefused)
            prompt->answerMsgBox(Mb::OK);
        when("6040", 1, row.answer, [&] {
            EngineRig::later(row.end);
            if (row.answer == Answer::HoldBack)
                releaseHeldAnswer();
        });
        if (row.stopRefused)
            for (const int nth : {2, 4})
                when("6040", nth, Answer::Refuse);
        StartSequence start;
        start.Send(modCANobjects::Controlword::EnableOperation);
        CommObjRig::pump();
        EXPECT_EQ(wire(), row.wire.toStdString());
        if (row.told.isEmpty()) {
            EXPECT_TRUE(prompt->calls().isEmpty());
        } else {
            ASSERT_FALSE(prompt->calls().isEmpty());
            EXPECT_EQ(prompt->calls().last().text.toStdString(), row.told.toStdString());
            if (row.stopRefused) {
                EXPECT_TRUE(prompt->calls().first().text.startsWith("Failed to write Object 6040h to 0007h"))
                    << prompt->calls().first().text.toStdString();
            }
        }
        rig.onDriveWrite = nullptr;
        forget();
    }
}

// Reads the command interrupted go on after its request: between an
// unanswered attempt and its retry, or after a poll they were queued
// behind. An answered read is not asked again.
TEST_F(CommandOrder, InterruptedReadsGoOnAfterTheStop)
{
    const struct {
        const char *name;
        std::function<void(CommandOrder &)> arrange;
        QString wire;
    } rows[] = {
        {"read on the wire, answer lost",
         [](CommandOrder &t) { t.when("6061", 1, Answer::Lose, [] { press(Command::Stop); }); },
         "6061? " + Stop + " 6061?"},
        {"read on the wire, answer late",
         [](CommandOrder &t) {
             t.when("6061", 1, Answer::HoldBack, [&t] {
                 press(Command::Stop);
                 t.releaseHeldAnswer();
             });
         },
         "6061? " + Stop},
        {"read queued behind a poll whose answer is lost",
         [](CommandOrder &t) {
             t.when("6041", 1, Answer::Lose, [] { press(Command::Stop); });
             t.startPolling(DriveObject::Statusword);
         },
         "6041? " + Stop + " 6041? 6061?"},
        {"read whose first retry is lost too",
         [](CommandOrder &t) {
             t.when("6061", 1, Answer::Lose);
             t.when("6061", 2, Answer::Lose, [] { press(Command::Stop); });
         },
         "6061? 6061? " + Stop + " 6061?"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        rig.values[{DriveObject::ModesOfOperationDisplay, 0}] = le(6, 1);
        row.arrange(*this);
        int32_t value = 0;
        int16_t length = 0;
        EXPECT_TRUE(gRS232->ReadValue(DriveObject::ModesOfOperationDisplay, 0, value, length));
        EXPECT_EQ(value, 6);
        CommObjRig::pump();
        EXPECT_EQ(wire(), row.wire.toStdString());
        EXPECT_EQ(rig.cached(DriveObject::ModesOfOperationDisplay), 6);
        EXPECT_TRUE(prompt->calls().isEmpty());
        forget();
    }
}

// Nothing written before the command is written after it: a write on the
// wire ends with its attempt (an unanswered one fails as unanswered, so its
// caller reads back), one still queued is not sent at all (the drive holds
// what it held), a P999 reset likewise; and an earlier command's write ends
// when a newer command comes. The user learns which: not sent, or not
// confirmed before the command. A command's acknowledgement that may be the
// lost answer of the write before it is verified by reading the controlword.
TEST_F(CommandOrder, WritesAskedBeforeTheCommandEndThere)
{
    const QString failed = QStringLiteral("Failed to write Object 6040h to 000Fh\r\n");
    const QString notConfirmed = failed + "The drive did not confirm it before your command.";
    const QString notSent = failed + "Not sent: your command came first.";
    const struct {
        const char *name;
        std::function<void(CommandOrder &)> arrange;
        QString wire;
        bool written;
        bool unanswered;
        QString told;
    } rows[] = {
        {"on the wire, answer lost",
         [](CommandOrder &t) { t.when("6040", 1, Answer::Lose, [] { press(Command::Stop); }); },
         StartWord + " " + Stop + " 23E6? 6040?", false, true, notConfirmed},
        {"on the wire, answer late",
         [](CommandOrder &t) {
             t.when("6040", 1, Answer::HoldBack, [&t] {
                 press(Command::Stop);
                 t.releaseHeldAnswer();
             });
         },
         StartWord + " " + Stop, true, false, {}},
        {"queued behind a poll whose answer is lost",
         [](CommandOrder &t) {
             t.when("6041", 1, Answer::Lose, [] { press(Command::Stop); });
             t.startPolling(DriveObject::Statusword);
         },
         "6041? " + Stop + " 6041?", false, false, notSent},
        {"its first retry lost too, then Shut Down",
         [](CommandOrder &t) {
             t.when("6040", 1, Answer::Lose);
             t.when("6040", 2, Answer::Lose, [] { press(Command::ShutDown); });
         },
         StartWord + " " + StartWord + " " + ShutDown + " 23E6? 6040?", false, true, notConfirmed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.written)
            prompt->answerMsgBox(Mb::OK);
        row.arrange(*this);
        bool unanswered = false;
        EXPECT_EQ(gRS232->WriteValue(DriveObject::Controlword, 0, 0x0F, 2, false, &unanswered), row.written);
        EXPECT_EQ(unanswered, row.unanswered);
        CommObjRig::pump();
        EXPECT_EQ(wire(), row.wire.toStdString());
        if (!row.written) {
            ASSERT_EQ(prompt->calls().size(), 1);
            EXPECT_EQ(prompt->calls()[0].text.toStdString(), row.told.toStdString());
        }
        forget();
    }

    // A Stop whose answer is lost, then Shut Down while it waits: the Stop
    // is not sent again after the newer command, and it is not told as a
    // failure: the user's newer command is what counts.
    when("6040", 1, Answer::Lose, [] { press(Command::ShutDown); });
    give(Command::Stop);
    CommObjRig::pump();
    EXPECT_EQ(wire(), (Stop + " " + ShutDown + " 23E6? 6040?").toStdString());
    EXPECT_EQ((rig.values[{DriveObject::Controlword, 0}]), le(0x06, 2));
    EXPECT_TRUE(prompt->calls().isEmpty());
    forget();

    // A P999 reset on the wire, its answer lost: not sent again.
    when("23E7", 1, Answer::Lose, [] { press(Command::Stop); });
    gRS232->Reset999();
    startPolling(DriveObject::Statusword);
    CommObjRig::pump();
    EXPECT_EQ(wire(), ("23E7=FF FF " + Stop + " 6041?").toStdString());
}

// Set Mode runs as one command: a step of it still queued when a newer
// command comes is not sent, and an interrupted Set Mode does not carry on
// to write its mode after the newer command.
TEST_F(CommandOrder, ANewerCommandEndsSetMode)
{
    const struct {
        const char *name;
        std::function<void(CommandOrder &)> arrange;
    } rows[] = {
        {"Stop during the pause after the status read", [](CommandOrder &t) {
             t.when("6041", 2, Answer::Now, [] { press(Command::Stop); });
         }},
        {"Stop while the mode write's answer is lost", [](CommandOrder &t) {
             t.when("6060", 1, Answer::Lose, [] { press(Command::Stop); });
         }},
        {"Set Mode again while the status read waits", [](CommandOrder &t) {
             t.when("6041", 1, Answer::HoldBack, [&t] {
                 EngineRig::later([] {
                     modCANobjects::UserCommand(Command::SetMode, [](const Caller &by) {
                         modCANobjects::SetModeOfOp(4, false, nullptr, by);
                     });
                 });
                 t.releaseHeldAnswer();
             });
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        rig.onDriveWrite = [this](const CommObjRig::Frame &frame) {
            if (frame.object == DriveObject::ModesOfOperation)
                rig.values[{DriveObject::ModesOfOperationDisplay, 0}] = frame.data;
        };
        row.arrange(*this);
        give(Command::SetMode);
        CommObjRig::pump();
        const QString onWire = QString::fromStdString(wire());
        SCOPED_TRACE(wire());
        const qsizetype newer = std::max(onWire.indexOf(Stop), onWire.lastIndexOf("6041?"));
        EXPECT_FALSE(onWire.mid(newer).contains("6060=02")) << "the earlier Set Mode's mode after the newer command";
        // The earlier Set Mode ends quietly: the user's newer command is what
        // counts, and nothing failed that he asked for last.
        for (const ScriptedPrompt::Call &call : prompt->calls())
            ADD_FAILURE() << "told: " << call.text.toStdString();
        rig.onDriveWrite = nullptr;
        forget();
    }
}

// The drive refuses a request of the user's command, or a step of a start,
// or answers a read of it without data bytes, after he gave a newer command
// while it waited (Shut Down). The older one could tell its failure only
// once the newer one has returned, after what that told, though its failure
// came first: it ends quietly, as when the newer command kept its request
// from going out, and the newer one's failure is all the user reads.
TEST_F(CommandOrder, WhatANewerCommandOvertookTellsNothing)
{
    const std::string shutDownFailed = "Failed to write Object 6040h to 0006h";
    const struct {
        const char *name;
        std::function<void()> older;
        QString failed;      // the older request that fails
        bool noData;         // answered without data bytes instead
        int shutDownAt;      // the Shut Down's frame among those of 6040
        bool shutDownRefused;
    } rows[] = {
        {"Stop, then Shut Down refused too", [] { give(Command::Stop); }, "6040", false, 2, true},
        {"Set Mode's status read", [] { give(Command::SetMode); }, "6041", false, 1, false},
        {"Set Mode's status read without data", [] { give(Command::SetMode); }, "6041", true, 1, false},
        {"Set Mode's mode write", [] { give(Command::SetMode); }, "6060", false, 1, false},
        {"Set Mode's mode write, then Shut Down refused too", [] { give(Command::SetMode); }, "6060", false, 1, true},
        {"a start's write", [] { StartSequence().Write(DriveObject::TargetPosition, 0, 100, 4); }, "607A", false, 1, false},
        {"a start's read", [] {
             int32_t value = 0;
             StartSequence().Read(DriveObject::Statusword, 0, value);
         }, "6041", false, 1, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        if (row.noData)
            rig.values[{DriveObject::Statusword, 0}] = QByteArray();
        when(row.failed, 1, row.noData ? Answer::Now : Answer::Refuse, [] { press(Command::ShutDown); });
        if (row.shutDownRefused)
            when("6040", row.shutDownAt, Answer::Refuse);
        row.older();
        CommObjRig::pump();
        SCOPED_TRACE(wire());
        ASSERT_TRUE(QString::fromStdString(wire()).endsWith(ShutDown));
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls())
            told << call.text;
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), row.shutDownRefused ? shutDownFailed : std::string());
        rig.values.erase({DriveObject::Statusword, 0});
        forget();
    }
}

// The Stop's answer is lost, Shut Down follows, and the serial device
// vanishes while the Shut Down waits on the wire: the user reads once that
// the drive did not answer his command and may have carried it out (it went
// out), not that it did not reach the drive, and nothing more for the Stop
// it superseded.
TEST_F(CommandOrder, AnOlderCommandIsNotToldUnreachedOnceMore)
{
    prompt->answerFurtherMsgBoxes(Mb::OK);
    when("6040", 1, Answer::Lose, [] { press(Command::ShutDown); });
    when("6040", 2, Answer::Lose, [this] { EngineRig::later([this] { rig.port->vanish(); }); });
    give(Command::Stop);
    CommObjRig::pump();
    ASSERT_EQ(wire(), (Stop + " " + ShutDown).toStdString());
    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        told << call.text;
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The serial device is no longer there"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The drive did not answer the command; it may have carried it out.\r\n"
                                                  "The serial device is no longer there")))
        << told[1].toStdString();
}

// The user stops communication while his Stop waits for its answer, or
// while it waits behind a poll on the wire. The link closes at once and
// nothing more goes out for the Stop. The Stop that went out may have
// reached the drive: the user reads that the drive did not answer it. The
// Stop that never went out is told as failed, not as unanswered.
TEST_F(CommandOrder, StoppingCommunicationEndsTheCommandAndTellsWhetherItWentOut)
{
    const QString failed = QStringLiteral("Failed to write Object 6040h to 0007h");
    const auto stopCommunication = [] { EngineRig::later([] { gRS232->RunComm(false); }); };
    const struct {
        const char *name;
        bool behindAPoll;
        QString wire;
        QString told;
    } rows[] = {
        {"on the wire", false, Stop, failed + QStringLiteral("\r\nThe drive did not answer.")},
        {"behind a poll", true, QStringLiteral("6041?"), failed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (!gRS232->CommOn())
            rig.open();
        prompt->answerFurtherMsgBoxes(Mb::OK);
        if (row.behindAPoll) {
            when("6041", 1, Answer::HoldBack, [stopCommunication] {
                press(Command::Stop);
                stopCommunication();
            });
            startPolling(DriveObject::Statusword);
        } else {
            when("6040", 1, Answer::HoldBack, stopCommunication);
            give(Command::Stop);
        }
        CommObjRig::pump();
        EXPECT_FALSE(gRS232->CommOn());
        EXPECT_EQ(wire(), row.wire.toStdString());
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls())
            told << call.text;
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), row.told.toStdString());
        heldAnswer = nullptr;
        forget();
    }
}

// Of two commands, the newer one's request goes first: before a read the
// older one still has queued (Set Mode's status read behind a poll whose
// answer is lost).
TEST_F(CommandOrder, TheNewerCommandGoesBeforeAnOlderOnesQueuedRead)
{
    prompt->answerFurtherMsgBoxes(Mb::OK);
    when("6041", 1, Answer::Lose, [] {
        EngineRig::later([] { give(Command::SetMode); });
        press(Command::Stop);
    });
    startPolling(DriveObject::Statusword);
    CommObjRig::pump();
    const QString onWire = QString::fromStdString(wire());
    EXPECT_TRUE(onWire.startsWith("6041? " + Stop)) << wire();
}

// A status word that cannot be read does not count as a drive that is off:
// Set Mode shuts the drive down before anything else, asks the user to stop
// it, and writes no mode to a drive it cannot see stopped.
TEST_F(CommandOrder, SetModeWritesNoModeToADriveItCannotSeeStopped)
{
    for (int n = 1; n <= 3; ++n)
        when("6041", n, Answer::Refuse);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    give(Command::SetMode);
    CommObjRig::pump();
    const QString onWire = QString::fromStdString(wire());
    EXPECT_TRUE(onWire.startsWith("6041? " + ShutDown)) << wire();
    EXPECT_FALSE(onWire.contains("6060=")) << wire();
    bool asked = false;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        asked = asked || call.text == "Please STOP the drive!";
    EXPECT_TRUE(asked);
}

// The upload's closing write (the drive's internal values closed again) is
// no motion: a Stop given while it waits does not keep it from going out.
TEST_F(CommandOrder, TheClosingWriteGoesOutAfterAStopGivenWhileItWaits)
{
    when("6041", 1, Answer::Lose, [] { press(Command::Stop); });
    startPolling(DriveObject::Statusword);
    EXPECT_TRUE(gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, 0, 2, true, nullptr, Caller::Closing()));
    CommObjRig::pump();
    // The poll the Stop interrupted goes on first, as it would have
    // without the Stop; then the closing write.
    EXPECT_EQ(wire(), ("6041? " + Stop + " 6041? 23E5=00 00").toStdString());
}

// The program ends while the Stop waits for its answer and the poll it
// interrupted waits to go on: the upload's closing write goes out at once,
// and nothing else after it, the interrupted poll neither.
TEST_F(CommandOrder, AtTheProgramsEndAnInterruptedPollDoesNotHoldBackTheClosingWrite)
{
    bool closed = false;
    when("6041", 1, Answer::Lose, [] { press(Command::Stop); });
    when("6040", 1, Answer::HoldBack, [this, &closed] {
        EngineRig::later([this, &closed] {
            gTerminating = true;
            // A closing write that did not go out would wait for ever.
            EngineRig::later([this] {
                if (wire().find("23E5") == std::string::npos)
                    gRS232->objTLComm().Cancel();
            }, 6);
            closed = gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, 0, 2, true, nullptr, Caller::Closing());
        });
    });
    startPolling(DriveObject::Statusword);
    CommObjRig::pump();
    EXPECT_TRUE(closed);
    EXPECT_EQ(wire(), ("6041? " + Stop + " 23E5=00 00").toStdString());
    gTerminating = false;
}

// A new node address or baud rate on the wire when the Stop comes: the
// write keeps all its attempts (at the rate and node it went out at) and the
// program follows it before the Stop goes out, so the Stop reaches the drive
// where it listens now. A write the drive did not answer at any attempt is
// followed, and said once, unless the drive still answers at the old node
// and rate.
TEST_F(CommandOrder, TheStopGoesWhereTheDriveListensNow)
{
    const QString nodeTold = QStringLiteral("The drive did not answer the write of its node address (P200). It may have "
                                            "taken it, so the program now talks to it at node 5.");
    const QString baudTold = QStringLiteral("The drive did not answer the write of its baud rate (P201). It may have "
                                            "taken it, so the program now talks to it at 9600 baud.");
    // lost: how many of the write's attempts lose their answer (0: the
    // answer comes late, after the Stop was pressed). Where every answer is
    // lost the drive is asked at the old node and rate (a read of the same
    // object): moved is whether it took the write (and so does not answer
    // there).
    const struct {
        const char *name;
        int16_t object;
        int32_t value;
        int lost;
        bool moved;
        int node;
        int32_t baud;
        QString told;
    } rows[] = {
        {"node, answer late", DriveObject::NodeAddress, 5, 0, true, 5, 38400, {}},
        {"node, first answer lost", DriveObject::NodeAddress, 5, 1, true, 5, 38400, {}},
        {"node, every answer lost", DriveObject::NodeAddress, 5, 4, true, 5, 38400, nodeTold},
        {"node, every answer lost, still at node 1", DriveObject::NodeAddress, 5, 4, false, 1, 38400,
         "Failed to write P200 to 5"},
        {"baud rate, answer late", DriveObject::BaudCode, 2, 0, true, 1, 9600, {}},
        {"baud rate, first answer lost", DriveObject::BaudCode, 2, 1, true, 1, 9600, {}},
        {"baud rate, every answer lost", DriveObject::BaudCode, 2, 4, true, 1, 9600, baudTold},
        {"baud rate, every answer lost, still at 38400", DriveObject::BaudCode, 2, 4, false, 1, 38400,
         "Failed to write P201 to 2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gNodeAdr = 1;
        gBaudrate = 38400;
        rig.open();
        if (!row.told.isEmpty())
            prompt->answerMsgBox(Mb::OK);
        const QString object = QString::number(row.object, 16).toUpper();
        when(object, 1, row.lost == 0 ? Answer::HoldBack : Answer::Lose, [this, &row] {
            press(Command::Stop);
            if (row.lost == 0)
                releaseHeldAnswer();
        });
        for (int n = 2; n <= row.lost; ++n)
            when(object, n, Answer::Lose);
        // The question at the old node and rate, after every attempt.
        const int asked = row.lost == 4 ? 1 : 0;
        for (int n = 5; n <= 8 && asked && row.moved; ++n)
            when(object, n, Answer::Lose);
        EXPECT_EQ(gRS232->WriteValue(row.object, 0, row.value, 2), row.moved);
        CommObjRig::pump();
        const int attempts = std::max(row.lost + (row.lost < 4 ? 1 : 0), 1);
        const int questions = asked == 0 ? 0 : row.moved ? 4 : 1;
        // Followed without an answer, the write asks the drive where it
        // listens now what it holds, after the Stop.
        const int readBack = asked && row.moved ? 1 : 0;
        ASSERT_EQ(sent.size(), attempts + questions + 1 + readBack) << wire();
        for (int n = 0; n < attempts + questions; ++n) {
            EXPECT_EQ(sent[n].node, 1);
            EXPECT_EQ(sent[n].baud, 38400);
            EXPECT_EQ(sent[n].text.endsWith('?'), n >= attempts);
        }
        const auto &stop = sent[attempts + questions];
        EXPECT_EQ(stop.text.toStdString(), Stop.toStdString());
        EXPECT_EQ(stop.node, row.node);
        EXPECT_EQ(stop.baud, row.baud);
        if (readBack) {
            EXPECT_EQ(sent.last().text.toStdString(), (object + QLatin1Char('?')).toStdString());
            EXPECT_EQ(sent.last().node, row.node);
            EXPECT_EQ(sent.last().baud, row.baud);
        }
        if (row.told.isEmpty()) {
            EXPECT_TRUE(prompt->calls().isEmpty());
        } else {
            ASSERT_EQ(prompt->calls().size(), 1);
            EXPECT_EQ(prompt->calls()[0].text.toStdString(), row.told.toStdString());
        }
        forget();
    }
}

// An answer already in the port's buffer when its time-out fires is taken:
// the request is not sent again and the call succeeds.
TEST_F(CommandOrder, AnAnswerWaitingAtTheTimeOutIsTaken)
{
    when("6040", 1, Answer::AtTheTimeOut);
    EXPECT_TRUE(gRS232->WriteValue(DriveObject::Controlword, 0, 0x07, 2));
    CommObjRig::pump();
    EXPECT_EQ(wire(), Stop.toStdString());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
