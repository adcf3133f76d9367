// The user's Stop during a start of the motor while the line is busy,
// against the virtual drive at its line time, polling without pause and the
// remote screen's own live values on the poll list. Judged by the order of
// telegrams in the drive's log, not by times: whatever the line does at the
// moment of the Stop (the start word queued behind a poll whose answer is
// lost, the start word on the wire with its answer lost, a step queued behind
// a lost poll, the mode read-back waiting for a late answer), the Stop is
// the next request the drive receives, no start or enable word follows it,
// and the drive is not left enabled. Besides the table: two Set Mode on two
// screens while the first one's read-back waits, a start whose screen is
// closed, and a start during which the program ends.
#include "RemoteDriveFixture.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "services/modDUtil.h"
#include "shell/modMain.h"

#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

constexpr int Controlword = DriveObject::Controlword;
constexpr int ModeRead = DriveObject::ModesOfOperationDisplay;
constexpr int RemoteModeParam = 0x2016;
const QString StopWord = QStringLiteral("6040.0=07 00");
// A late answer (of the object given) still comes within the answer time-out
// the tests with one use; the margin is for a test that watches the log late
// on a busy machine.
constexpr int LateAnswerTimeoutMs = 500;
const QString LateAnswer = QStringLiteral("delay ms=300 count=1 obj=%1.0");

// One line of the drive's frame log: a request it received or an answer it
// sent.
struct Frame {
    bool request;
    int object;
    int subIndex;
    QString data;
    QString text() const
    {
        return QStringLiteral("%1.%2").arg(object, 4, 16, QLatin1Char('0')).arg(subIndex).toUpper()
            + (data.isEmpty() ? QStringLiteral("?") : QLatin1Char('=') + data);
    }
};

QList<Frame> framesOf(const QString &log)
{
    static const QRegularExpression line(QStringLiteral(
        R"( (rx|tx) .*\| node \d+ blk 0x[0-9A-F]+ obj 0x([0-9A-F]{4})\.(\d+)(?: data ([0-9A-F ]+))?)"));
    QList<Frame> frames;
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            frames.append({m.captured(1) == QLatin1String("rx"), m.captured(2).toInt(nullptr, 16), m.captured(3).toInt(),
                           m.captured(4).trimmed()});
    }
    return frames;
}

// The position after the nth frame of object (requests or answers) in
// frames, or -1 while there is none.
qsizetype after(const QList<Frame> &frames, bool request, int object, int nth)
{
    int seen = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames[i].request == request && frames[i].object == object && ++seen == nth)
            return i + 1;
    }
    return -1;
}

struct Screen {
    const char *window;
    const char *start;
    QList<int> polled;     // what the screen polls besides the status word
    int lastStep;          // the request before the start word: its object,
    int lastStepNth;       // counted since the start was pressed
    int startWordNth;      // the start word: the nth controlword request
};

const Screen Screens[] = {
    {"frmPosing", "cmdGotoPos1", {0x6064}, 0x607A, 1, 2},
    {"frmVelocity", "cmdRun", {0x606C, 0x6044, 0x6043}, ModeRead, 1, 2},
    {"frmTorque", "cmdRun", {0x6077}, ModeRead, 1, 2},
    {"frmHoming", "cmdStartHoming", {0x6064}, Controlword, 2, 3},
};

enum class Moment { StartWordQueuedBehindALostPoll, StartWordAnswerLost, StepQueuedBehindALostPoll, ReadBackLate };

struct Row {
    const Screen *screen;
    Moment moment;
};

void PrintTo(const Row &row, std::ostream *out)
{
    static const char *const moments[] = {"StartWordQueuedBehindALostPoll", "StartWordAnswerLost",
                                          "StepQueuedBehindALostPoll", "ReadBackLate"};
    *out << QString::fromLatin1(row.screen->window).mid(3).toStdString() << "_" << moments[int(row.moment)];
}

std::string RowName(const ::testing::TestParamInfo<Row> &info)
{
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}

std::vector<Row> AllRows()
{
    std::vector<Row> rows;
    for (const Screen &screen : Screens) {
        for (Moment moment : {Moment::StartWordQueuedBehindALostPoll, Moment::StartWordAnswerLost,
                              Moment::StepQueuedBehindALostPoll, Moment::ReadBackLate})
            rows.push_back({&screen, moment});
    }
    return rows;
}

class BusyLine : public RemoteDriveFixture {
protected:
    BusyLine()
    {
        lineTime = true;
        pollIntervalMs = 0;
        answerTimeoutMs = 100;
    }
    // Every answer to a polled object lost: each poll keeps the line for
    // all its attempts, and every request queued behind one waits.
    void losePolls(const QList<int> &polled)
    {
        for (int object : QList<int>{DriveObject::Statusword} + polled)
            addFault(QStringLiteral("drop obj=0x%1.0").arg(object, 4, 16, QLatin1Char('0')));
    }
    QList<Frame> framesSince(qsizetype at) const { return framesOf(drive->logText().mid(at)); }
    static QStringList requestTexts(const QList<Frame> &frames)
    {
        QStringList texts;
        for (const Frame &f : frames) {
            if (f.request)
                texts << f.text();
        }
        return texts;
    }
    // Runs watch every millisecond while the start runs, until it returns true.
    void whileStarting(QPushButton *start, const std::function<bool()> &watch)
    {
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (watch())
                timer.stop();
        });
        timer.start();
        start->click();
        timer.stop();
    }

    ScriptedPromptInstaller prompt;
};

class StopOnABusyLine : public BusyLine, public ::testing::WithParamInterface<Row> {};

TEST_P(StopOnABusyLine, TheStopIsTheNextTelegramAndNothingStartsAfterIt)
{
    const Row &row = GetParam();
    const Screen &s = *row.screen;
    if (row.moment == Moment::ReadBackLate)
        answerTimeoutMs = LateAnswerTimeoutMs;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *screen = shown<RemoteScreen>(s.window);
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());

    // The request after whose answer the Stop comes behind a lost poll, or
    // the one on the wire when the Stop comes.
    int object = 0;
    int nth = 1;
    switch (row.moment) {
    case Moment::StartWordQueuedBehindALostPoll:
        object = s.lastStep;
        nth = s.lastStepNth;
        break;
    case Moment::StepQueuedBehindALostPoll:
        object = RemoteModeParam;
        break;
    case Moment::StartWordAnswerLost:
        object = Controlword;
        nth = s.startWordNth;
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 obj=0x6040.0 nth=%1").arg(nth)));
        break;
    case Moment::ReadBackLate:
        object = ModeRead;
        ASSERT_NO_FATAL_FAILURE(addFault(LateAnswer.arg(QStringLiteral("0x6061"))));
        break;
    }
    const bool behindAPoll = row.moment == Moment::StartWordQueuedBehindALostPoll
        || row.moment == Moment::StepQueuedBehindALostPoll;
    if (behindAPoll) {
        ASSERT_NO_FATAL_FAILURE(losePolls(s.polled));
    }

    prompt->answerMsgBox(Mb::Yes);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    std::optional<qsizetype> stoppedAt;
    whileStarting(button(screen, s.start), [&] {
        const QList<Frame> frames = framesSince(at);
        if (after(frames, true, object, nth) < 0)
            return false;
        if (behindAPoll) {
            // The poll that went out when the answer came is on the wire
            // with all its attempts; the next request waits behind it.
            const qsizetype answered = after(frames, false, object, nth);
            if (answered < 0)
                return false;
            const auto poll = std::find_if(frames.begin() + answered, frames.end(), [&](const Frame &f) {
                return f.request && (f.object == DriveObject::Statusword || s.polled.contains(f.object));
            });
            if (poll == frames.end())
                return false;
        }
        stoppedAt = mark();
        screen->cmdStop->click();
        return true;
    });
    ASSERT_TRUE(stoppedAt) << "the moment never came";
    ASSERT_NO_FATAL_FAILURE(settle());

    const QStringList afterStop = requestTexts(framesSince(*stoppedAt));
    SCOPED_TRACE(("on the wire since the start: " + requestTexts(framesSince(at)).join(' ')).toStdString());
    ASSERT_FALSE(afterStop.isEmpty());
    EXPECT_EQ(afterStop.first(), StopWord) << "the Stop as the next telegram";
    for (const Frame &f : framesSince(*stoppedAt))
        EXPECT_FALSE(f.request && EnablesOperation(f.object, f.data)) << f.text().toStdString() << " after the Stop";
    EXPECT_FALSE(driveEnabled());

    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(1))
        told << call.text;
    if (row.moment == Moment::StartWordAnswerLost) {
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told[0].contains("may have started")) << told[0].toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, StopOnABusyLine, ::testing::ValuesIn(AllRows()), RowName);

// Set Mode on the positioning screen, then on the velocity screen while the
// first one's read-back waits: the second runs once the first has passed its
// mode on, so the program knows the mode the drive ends in, and a move then
// asks to change it.
TEST_F(BusyLine, TwoSetModesThenAMoveAsksForItsMode)
{
    answerTimeoutMs = LateAnswerTimeoutMs;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *posing = shown<RemoteScreen>("frmPosing");
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    ASSERT_NE(posing, nullptr);
    ASSERT_NE(velocity, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(LateAnswer.arg(QStringLiteral("0x6061"))));
    prompt->answerMsgBox(Mb::OK);  // remote mode for the first Set Mode
    const qsizetype at = mark();
    whileStarting(posing->cmdSetMode, [&] {
        if (after(framesSince(at), true, ModeRead, 1) < 0)
            return false;
        velocity->cmdSetMode->click();
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 2);
    EXPECT_EQ(gCANObjects.item(modCANobjects::ObjKey(ModeRead)).iValue, 2);

    prompt->answerMsgBox(Mb::No);
    const qsizetype move = mark();
    button(posing, "cmdGotoPos0")->click();
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_FALSE(prompt->calls().isEmpty());
    EXPECT_TRUE(prompt->calls().last().text.endsWith("Set Mode_Of_Operation to Profile Position Mode?"))
        << prompt->calls().last().text.toStdString();
    for (const Frame &f : framesSince(move))
        EXPECT_TRUE(f.data.isEmpty() || !f.request) << f.text().toStdString() << " after No";
    EXPECT_FALSE(driveEnabled());
}

// The velocity screen closed while its start runs: nothing of the sequence
// goes out after that; a start word whose answer was lost is followed by a
// Stop of the program's own, since no screen is left to stop it.
TEST_F(BusyLine, ClosingTheScreenCancelsItsStart)
{
    const struct {
        const char *name;
        int object;
        int nth;
        const char *fault;
    } rows[] = {
        {"mode write", DriveObject::ModesOfOperation, 1, "delay ms=300 count=1 obj=0x6060.0"},
        {"start word lost", Controlword, 2, "drop count=1 obj=0x6040.0 nth=2"},
    };
    answerTimeoutMs = LateAnswerTimeoutMs;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startDrive());
        auto *velocity = shown<RemoteScreen>("frmVelocity");
        ASSERT_NE(velocity, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_NO_FATAL_FAILURE(addFault(QString::fromLatin1(row.fault)));
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        std::optional<qsizetype> closedAt;
        whileStarting(button(velocity, "cmdRun"), [&] {
            if (after(framesSince(at), true, row.object, row.nth) < 0)
                return false;
            closedAt = mark();
            velocity->close();
            return true;
        });
        ASSERT_TRUE(closedAt);
        ASSERT_NO_FATAL_FAILURE(settle());
        QStringList sequence;
        for (const Frame &f : framesSince(*closedAt)) {
            if (f.request && f.object != DriveObject::Statusword)
                sequence << f.text();
        }
        if (row.object == Controlword)
            EXPECT_EQ(sequence, QStringList{StopWord});
        else
            EXPECT_TRUE(sequence.isEmpty()) << sequence.join(' ').toStdString();
        EXPECT_FALSE(driveEnabled());
        TearDown();
    }
}

// The program ends during the pause after the shutdown: at a SIGTERM, or
// at an exit the program accepts (no call waits then). Nothing of the start
// goes out afterwards.
TEST_F(BusyLine, TheProgramsEndCancelsTheStart)
{
    const struct {
        const char *name;
        std::function<void()> end;
    } rows[] = {
        {"SIGTERM", [] { modMain::SessionEnd(); }},
        {"exit", [] {
             bool cancel = true;
             modMain::AppExit(cancel);
             EXPECT_FALSE(cancel);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gTerminating = false;
        ASSERT_NO_FATAL_FAILURE(startDrive());
        auto *velocity = shown<RemoteScreen>("frmVelocity");
        ASSERT_NE(velocity, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        std::optional<qsizetype> endedAt;
        whileStarting(button(velocity, "cmdRun"), [&] {
            // The shutdown is answered and taken: the pause before the mode
            // is written, with no call waiting.
            if (after(framesSince(at), false, Controlword, 1) < 0 || gRS232->CommPending())
                return false;
            endedAt = mark();
            row.end();
            return true;
        });
        ASSERT_TRUE(endedAt);
        // A SIGTERM ends every event loop; the test's own go on once a main
        // loop has run and ended.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        modDUtil::Wait(300);
        for (const Frame &f : framesSince(*endedAt))
            EXPECT_FALSE(f.request && (!f.data.isEmpty() || f.object == ModeRead)) << f.text().toStdString();
        EXPECT_FALSE(driveEnabled());
        TearDown();
    }
}

} // namespace
