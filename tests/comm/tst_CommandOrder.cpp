// A user's command on a busy line, read on the wire of an in-memory port
// whose answers the test gives, loses or holds back. Whatever the line does
// at the moment of the Stop (a poll or a call on the wire, its answer lost
// or late, a start word queued or sent), the Stop is the next telegram
// after the attempt then on the wire; no start word goes out after it; what
// the Stop interrupted goes on afterwards, and a call that was answered has
// passed on its value before the Stop goes out.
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

const QString Stop = QStringLiteral("6040=07 00");

// One frame the program wrote, as "object=data" ("6041?" for a read), with
// the node it went to.
struct Sent {
    QString text;
    int node;
};

class CommandOrder : public ::testing::Test {
protected:
    enum class Answer { Now, Lose, HoldBack };

    void SetUp() override
    {
        rig.open();
        gRS232->objTLComm().setMaxRetry(3);
        rig.setParam(22, 3);
        rig.port->onWrite = [this](const QByteArray &bytes) { onFrame(bytes); };
    }

    // What the drive does with the nth frame of object (1-based); each
    // other frame is answered at once.
    void when(const QString &object, int nth, Answer answer, std::function<void()> then = {})
    {
        rules.append({object, nth, answer, std::move(then)});
    }
    // The user's Stop, from the event loop once the current call waits.
    static void pressStop()
    {
        EngineRig::later([] { modCANobjects::UserCommand([] { modCANobjects::CmdSwitchOn(); }); });
    }
    void releaseHeldAnswer()
    {
        EngineRig::later([this] {
            if (heldAnswer)
                std::exchange(heldAnswer, nullptr)();
        });
    }
    QStringList wire() const
    {
        QStringList texts;
        for (const Sent &sent : sent)
            texts << sent.text;
        return texts;
    }
    void forgetRules() { rules.clear(); }
    // A poll on the wire whose answer is lost, a start word queued behind
    // it (started: what its Send returned), then whileQueued.
    void startWordBehindALostPoll(bool &started, const std::function<void()> &whileQueued)
    {
        when("6041", 1, Answer::Lose, [&started, whileQueued] {
            EngineRig::later([&started] {
                StartSequence start;
                started = start.Send(modCANobjects::Controlword::EnableOperation);
            });
            EngineRig::later(whileQueued);
        });
        startPolling(DriveObject::Statusword);
    }
    void startPolling(int16_t object)
    {
        gRS232->AddPollObj(object, 0);
        rig.pollTimer->fire();
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    QList<Sent> sent;
    std::function<void()> heldAnswer;
    // The cached mode of operation when each frame was written.
    QList<int32_t> cachedModeAtFrame;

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
        sent.append({blk == 1 ? name + QLatin1Char('?') : name + QLatin1Char('=') + QString::fromLatin1(data.toHex(' ')).toUpper(), node});
        cachedModeAtFrame << rig.cached(DriveObject::ModesOfOperationDisplay);
        const int seen = static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent &s) {
            return s.text.startsWith(name);
        }));
        const QByteArray answer = blk == 1 ? readAnswer(object, sub, rig.values.count({object, sub}) ? rig.values[{object, sub}] : le(0, 2), node)
                                           : writeAck(object, sub, node);
        for (const Rule &rule : rules) {
            if (rule.object != name || rule.nth != seen)
                continue;
            if (rule.then)
                rule.then();
            if (rule.answer == Answer::Lose) {
                EngineRig::later([this] { rig.timeOut->fire(); });
                return;
            }
            if (rule.answer == Answer::HoldBack) {
                heldAnswer = [this, answer] { rig.port->feed(answer); };
                return;
            }
        }
        rig.port->feed(answer);
    }

    QList<Rule> rules;
};

// A start word queued behind a poll whose answer is lost: the Stop takes it
// back and goes right after the poll's attempt; the poll's retry follows.
TEST_F(CommandOrder, AStartWordQueuedBehindAPollIsTakenBack)
{
    bool started = true;
    startWordBehindALostPoll(started, [] { modCANobjects::UserCommand([] { modCANobjects::CmdSwitchOn(); }); });
    CommObjRig::pump();
    EXPECT_EQ(wire().join(' '), QStringList({"6041?", Stop, "6041?"}).join(' '));
    EXPECT_FALSE(started);
    EXPECT_TRUE(prompt->calls().isEmpty()) << "the user stopped it himself";
}

// The start's screen closed while its start word waits behind a poll: the
// word is taken back; the poll goes on.
TEST_F(CommandOrder, AClosedStartScreenTakesBackAQueuedStartWord)
{
    bool started = true;
    startWordBehindALostPoll(started, [] { modCANobjects::CancelStarts(); });
    CommObjRig::pump();
    EXPECT_EQ(wire().join(' '), "6041? 6041?");
    EXPECT_FALSE(started);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The start word on the wire, its answer lost: it is not sent again, the
// Stop follows it at once, and the user learns the drive may have started.
TEST_F(CommandOrder, AnUnansweredStartWordIsNotSentAgainAfterAStop)
{
    prompt->answerMsgBox(Mb::OK);
    when("6040", 1, Answer::Lose, [] { pressStop(); });
    StartSequence start;
    EXPECT_FALSE(start.Send(modCANobjects::Controlword::EnableOperation));
    CommObjRig::pump();
    EXPECT_EQ(wire().join(' '), QStringList({"6040=0F 00", Stop}).join(' '));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "Failed to write Object 6040h to 000Fh\r\nThe drive did not answer.\r\n"
                                       "The drive may have started: your command was sent right after it.");
}

// Calls that are no start: the Stop goes between an unanswered attempt and
// its retry; a queued call waits for it; an answered call passes its value
// on first.
TEST_F(CommandOrder, InterruptedCallsGoOnAfterTheStop)
{
    const struct {
        const char *name;
        std::function<void()> arrange;
        QStringList wire;
    } rows[] = {
        {"read on the wire, answer lost",
         [this] { when("6061", 1, Answer::Lose, [] { pressStop(); }); },
         {"6061?", Stop, "6061?"}},
        {"read on the wire, answer late",
         [this] {
             when("6061", 1, Answer::HoldBack, [this] {
                 pressStop();
                 releaseHeldAnswer();
             });
         },
         {"6061?", Stop}},
        {"read queued behind a poll whose answer is lost",
         [this] {
             when("6041", 1, Answer::Lose, [] { pressStop(); });
             startPolling(DriveObject::Statusword);
         },
         {"6041?", Stop, "6041?", "6061?"}},
        {"read whose first retry is lost too",
         [this] {
             when("6061", 1, Answer::Lose);
             when("6061", 2, Answer::Lose, [] { pressStop(); });
         },
         {"6061?", "6061?", Stop, "6061?"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        sent.clear();
        cachedModeAtFrame.clear();
        rig.values[{DriveObject::ModesOfOperationDisplay, 0}] = le(6, 1);
        rig.setCached(DriveObject::ModesOfOperationDisplay, 1);
        row.arrange();
        int32_t value = 0;
        int16_t length = 0;
        EXPECT_TRUE(gRS232->ReadValue(DriveObject::ModesOfOperationDisplay, 0, value, length));
        EXPECT_EQ(value, 6);
        CommObjRig::pump();
        EXPECT_EQ(wire().join(' '), row.wire.join(' '));
        const qsizetype stop = wire().indexOf(Stop);
        ASSERT_GE(stop, 0);
        if (!wire().mid(stop).contains("6061?")) {
            EXPECT_EQ(cachedModeAtFrame[stop], 6) << "the read's value was passed on before the Stop";
        }
        EXPECT_TRUE(prompt->calls().isEmpty());
        forgetRules();
        gRS232->RemovePollObj(-1, -1);
        CommObjRig::pump();
    }
}

// A new node address written while the Stop waits: the Stop goes to the
// node the drive answers at now.
TEST_F(CommandOrder, AHeldStopGoesToTheNewNodeAddress)
{
    when("20C8", 1, Answer::HoldBack, [this] {
        pressStop();
        releaseHeldAnswer();
    });
    EXPECT_TRUE(gRS232->WriteValue(DriveObject::NodeAddress, 0, 5, 2));
    CommObjRig::pump();
    ASSERT_EQ(wire().join(' '), QStringList({"20C8=05 00", Stop}).join(' '));
    EXPECT_EQ(sent[0].node, 1);
    EXPECT_EQ(sent[1].node, 5);
}

// The program ends while a start word waits behind a poll: nothing more goes
// out, neither the word nor the poll's retry.
TEST_F(CommandOrder, TheProgramsEndSendsNothingMore)
{
    bool started = true;
    startWordBehindALostPoll(started, [] {
        gTerminating = true;
        modCANobjects::CancelStarts();
    });
    CommObjRig::pump();
    EXPECT_EQ(wire().join(' '), "6041?");
    EXPECT_FALSE(started);
    gTerminating = false;
}

} // namespace
