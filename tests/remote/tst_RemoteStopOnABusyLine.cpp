// The user's command on a busy line, against the virtual drive at its line
// time, polling without pause and the remote screen's own live values on the
// poll list. Judged by the order of telegrams in the drive's log, counted
// from the command's own first frame, and by the drive's state; the frames
// a test waits for are found by their content, and the drive's faults pick
// the request they hit by its data, so a step resent before does not shift
// them. Whatever the line does at the moment of the Stop (a start word
// queued behind a poll whose answer is lost, the start word on the wire with
// its answer lost, a step queued behind a lost poll, the mode read-back
// waiting for a late answer), the Stop is the next request the drive
// receives, no start or enable word follows it, and the drive is not left
// enabled. Besides the table: a plain write of an enable word, a new baud
// rate or node whose answer is lost, a start screen closed or Set Mode given
// while the start word is on the wire, two commands one after the other,
// Enter on the focused Stop, two Set Mode on two screens, the program's end
// during a start, and a move ended in its set-point pause by the language
// switched, communication stopped, File > Exit or a SIGTERM.
#include "BusyLineFixture.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "services/modDUtil.h"
#include "shell/modMain.h"

#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

using namespace busyline;

constexpr int ModeRead = DriveObject::ModesOfOperationDisplay;
// A late answer comes well within the answer time-out the tests with one
// use, whatever the machine's load: 300 ms against 2000 ms.
constexpr int LongAnswerTimeoutMs = 2000;
constexpr int LateMs = 300;

struct Screen {
    const char *window;
    const char *start;
    QList<int> polled;     // what the screen polls besides the status word
    QString startWord;     // the start word's bytes as the log gives them
    QString lastStepFault; // the request before the start word, as a fault rule's filter
    int lastStep;          // and its object
    bool lastStepWrites;
};

const Screen Screens[] = {
    {"frmPosing", "cmdGotoPos1", {0x6064}, "1F 00", "obj=0x607A.0 blk=0x02", 0x607A, true},
    {"frmVelocity", "cmdRun", {0x606C, 0x6044, 0x6043}, "0F 00", "obj=0x6061.0", ModeRead, false},
    {"frmTorque", "cmdRun", {0x6077}, "0F 00", "obj=0x6061.0", ModeRead, false},
    {"frmHoming", "cmdStartHoming", {0x6064}, "1F 00", "obj=0x6040.0 blk=0x01", Controlword, false},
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

class StopOnABusyLine : public BusyLine, public ::testing::WithParamInterface<Row> {};

TEST_P(StopOnABusyLine, TheStopIsTheNextTelegramAndNothingStartsAfterIt)
{
    const Row &row = GetParam();
    const Screen &s = *row.screen;
    const bool behindAPoll = row.moment == Moment::StartWordQueuedBehindALostPoll
        || row.moment == Moment::StepQueuedBehindALostPoll;
    if (row.moment != Moment::StartWordAnswerLost)
        answerTimeoutMs = LongAnswerTimeoutMs;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *screen = shown<RemoteScreen>(s.window);
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());

    // The request the moment is judged by: its answer is late (or lost), and
    // the Stop comes while it waits, or while the next one is queued behind
    // the poll that follows its answer.
    std::function<bool(const Frame &)> step;
    switch (row.moment) {
    case Moment::StartWordQueuedBehindALostPoll:
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 count=1 ").arg(LateMs) + s.lastStepFault));
        step = [&s](const Frame &f) { return f.request && f.object == s.lastStep && f.data.isEmpty() != s.lastStepWrites; };
        break;
    case Moment::StepQueuedBehindALostPoll:
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 count=1 obj=0x2016.0").arg(LateMs)));
        step = [](const Frame &f) { return f.request && f.object == RemoteModeParam; };
        break;
    case Moment::StartWordAnswerLost:
        // Every attempt of the start word: only its first goes out, since
        // the Stop comes while it waits.
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 obj=0x6040.0 data=") + DataFilter(s.startWord)));
        step = [&s](const Frame &f) { return f.Is(Controlword, s.startWord); };
        break;
    case Moment::ReadBackLate:
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 count=1 obj=0x6061.0").arg(LateMs)));
        step = [](const Frame &f) { return f.request && f.object == ModeRead; };
        break;
    }

    prompt->answerMsgBox(Mb::Yes);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    bool pollsLost = false;
    bool stopped = false;
    whileStarting(button(screen, s.start), [&] {
        const QList<Frame> frames = framesSince(at);
        const qsizetype asked = find(frames, 0, step);
        if (asked < 0)
            return false;
        if (behindAPoll) {
            // While the step's answer is late, every poll answer from now on
            // is made to get lost; once the answer is in, the next request
            // waits behind the poll then on the wire.
            if (!pollsLost) {
                losePolls(s.polled);
                pollsLost = true;
            }
            const qsizetype answered = find(frames, asked, [&](const Frame &f) {
                return !f.request && f.object == frames[asked].object;
            });
            if (answered < 0 || find(frames, answered, [](const Frame &f) { return f.request; }) < 0)
                return false;
        }
        screen->cmdStop->click();
        stopped = true;
        return true;
    });
    ASSERT_TRUE(stopped) << "the moment never came";
    if (pollsLost) {
        ASSERT_TRUE(drive->command(QStringLiteral("fault clear all")).startsWith(QStringLiteral("ok")));
    }
    ASSERT_NO_FATAL_FAILURE(settle());

    const QList<Frame> frames = framesSince(at);
    SCOPED_TRACE(("on the wire since the start: " + requestTexts(frames, 0).join(' ')).toStdString());
    const qsizetype stop = find(frames, 0, [](const Frame &f) { return f.Is(Controlword, StopData); });
    ASSERT_GE(stop, 0) << "the Stop never reached the drive";
    const qsizetype before = requestBefore(frames, stop);
    ASSERT_GE(before, 0);
    // The Stop is the request right after the attempt that was on the wire.
    switch (row.moment) {
    case Moment::StartWordAnswerLost:
        EXPECT_TRUE(frames[before].Is(Controlword, s.startWord)) << frames[before].text().toStdString();
        break;
    case Moment::ReadBackLate:
        EXPECT_EQ(frames[before].object, ModeRead) << frames[before].text().toStdString();
        break;
    default:
        EXPECT_TRUE(frames[before].data.isEmpty() && (frames[before].object == DriveObject::Statusword || s.polled.contains(frames[before].object)))
            << "a lost poll before the Stop, not " << frames[before].text().toStdString();
        break;
    }
    for (qsizetype i = stop + 1; i < frames.size(); ++i) {
        EXPECT_FALSE(frames[i].request && !frames[i].data.isEmpty()) << frames[i].text().toStdString() << " after the Stop";
    }
    if (row.moment == Moment::StartWordQueuedBehindALostPoll) {
        EXPECT_LT(find(frames, 0, EnableWord), 0) << "the queued start word went out";
    }
    EXPECT_FALSE(driveEnabled());

    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(1))
        told << call.text;
    if (row.moment == Moment::StartWordAnswerLost) {
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told[0].endsWith("The drive may have started: your command was sent right after it."))
            << told[0].toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, StopOnABusyLine, ::testing::ValuesIn(AllRows()), RowName);

// A write of an enable word that is no start (the read/write window's), its
// answer lost, or queued behind a poll whose answer is lost: the Stop goes
// out next, the write is not sent again (or at all), and the drive is not
// left enabled.
TEST_F(BusyLine, AnEnableWordAskedBeforeTheStopIsNotWrittenAfterIt)
{
    answerTimeoutMs = LongAnswerTimeoutMs;
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued behind a lost poll" : "on the wire, answer lost");
        RemoteScreen *velocity = nullptr;
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        switchOn();
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 obj=0x6040.0 data=0F00")));
        const qsizetype at = mark();
        if (queued) {
            // A poll asked once its answer is sure to be lost holds the line;
            // the write is asked behind it.
            ASSERT_NO_FATAL_FAILURE(losePolls({0x606C, 0x6044, 0x6043}));
            const qsizetype lost = mark();
            ASSERT_TRUE(DriveLink::waitFor([&] { return find(framesSince(lost), 0, [](const Frame &f) { return f.request; }) >= 0; }, 3000));
        }
        prompt->answerFurtherMsgBoxes(Mb::OK);
        // The Stop at once (queued), or once the write is on the wire.
        ASSERT_TRUE(whenSeen([] { gRS232->WriteValue(Controlword, 0, 0x0F, 2); }, at,
                             [&](const Frame &f) { return queued || f.Is(Controlword, "0F 00"); },
                             [velocity] { velocity->cmdStop->click(); }));
        ASSERT_TRUE(drive->command(QStringLiteral("fault clear all")).startsWith(QStringLiteral("ok")));
        ASSERT_NO_FATAL_FAILURE(settle());
        const QList<Frame> frames = framesSince(at);
        SCOPED_TRACE(requestTexts(frames, 0).join(' ').toStdString());
        const qsizetype stop = find(frames, 0, [](const Frame &f) { return f.Is(Controlword, StopData); });
        ASSERT_GE(stop, 0);
        const qsizetype before = requestBefore(frames, stop);
        ASSERT_GE(before, 0);
        if (queued) {
            EXPECT_TRUE(frames[before].data.isEmpty()) << frames[before].text().toStdString();
            EXPECT_LT(find(frames, 0, EnableWord), 0) << "the queued write went out";
        } else {
            EXPECT_TRUE(frames[before].Is(Controlword, "0F 00")) << frames[before].text().toStdString();
            EXPECT_LT(find(frames, stop, EnableWord), 0) << "the write was sent again after the Stop";
        }
        EXPECT_FALSE(driveEnabled());
        // The user learns why the write failed: the Stop kept it from going
        // out, or came before the drive confirmed it.
        ASSERT_FALSE(prompt->calls().isEmpty());
        EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Failed to write Object 6040h to 000Fh\r\n")
                      + (queued ? "Not sent: your command came first." : "The drive did not confirm it before your command."));
        TearDown();
    }
}

// A new baud rate or node address written to a running drive, every answer
// lost: the drive took it; the write keeps its attempts at the old rate and
// node, the drive no longer answers there when asked, and the Stop pressed
// while the write waits goes out right after, reaches the drive where it
// listens now, once, and stops it.
TEST_F(BusyLine, AStopAfterAnUnansweredLineWriteReachesTheDrive)
{
    const struct {
        const char *name;
        int object;
        int value;
        QString data;
        int node;
        QString told;
    } rows[] = {
        {"baud rate 19200", DriveObject::BaudCode, 3, "03 00", 1,
         "The drive did not answer the write of its baud rate (P201). It may have taken it, so the program now talks "
         "to it at 19200 baud."},
        {"node 2", DriveObject::NodeAddress, 2, "02 00", 2,
         "The drive did not answer the write of its node address (P200). It may have taken it, so the program now "
         "talks to it at node 2."},
    };
    answerTimeoutMs = 300;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        RemoteScreen *velocity = nullptr;
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 obj=0x%1.0 data=%2").arg(row.object, 4, 16, QLatin1Char('0')).arg(DataFilter(row.data))));
        prompt->forgetCalls();
        prompt->answerMsgBox(Mb::OK);
        const qsizetype at = mark();
        ASSERT_TRUE(whenSeen([&row] { gRS232->WriteValue(static_cast<int16_t>(row.object), 0, row.value, 2); }, at,
                             [&](const Frame &f) { return f.Is(row.object, row.data); },
                             [velocity] { velocity->cmdStop->click(); }));
        ASSERT_NO_FATAL_FAILURE(settle());
        const QList<Frame> frames = framesSince(at);
        SCOPED_TRACE(requestTexts(frames, 0).join(' ').toStdString());
        const qsizetype stop = find(frames, 0, [](const Frame &f) { return f.Is(Controlword, StopData); });
        ASSERT_GE(stop, 0) << "the Stop never reached the drive";
        EXPECT_EQ(frames[stop].node, row.node);
        // Right after the write, and the question at the old node or rate
        // (a read of the same object) that the moved drive no longer hears.
        const qsizetype before = requestBefore(frames, stop);
        ASSERT_GE(before, 0);
        EXPECT_EQ(frames[before].object, row.object) << "the Stop right after the write";
        // Every attempt went out: at the old node the drive, which switched
        // after the first, sees them as for another node; at the old rate it
        // hears them as noise.
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [&](const Frame &f) { return f.Is(row.object, row.data); }),
                  row.object == DriveObject::NodeAddress ? 4 : 1);
        EXPECT_LT(find(frames, stop + 1, [](const Frame &f) { return f.Is(Controlword, StopData); }), 0) << "the Stop once";
        EXPECT_FALSE(driveEnabled());
        const QStringList texts = told();
        ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts[0], row.told);
        TearDown();
    }
}

// A start ended after its start word went out by anything but the user's
// own Stop: its screen closed by the title-bar button while the word's late
// answer comes, or Set Mode on another screen while the word's answer is
// lost. A Stop of the program's own is the next request, then Set Mode runs
// from the status word it reads; the drive is not left enabled.
TEST_F(BusyLine, AStartEndedAfterItsWordWentOutEndsWithTheProgramsStop)
{
    const struct {
        const char *name;
        const char *window;
        bool setMode;
    } rows[] = {
        {"velocity screen closed", "frmVelocity", false},
        {"homing screen closed", "frmHoming", false},
        {"positioning screen closed", "frmPosing", false},
        {"Set Mode on the positioning screen", "frmVelocity", true},
    };
    answerTimeoutMs = LongAnswerTimeoutMs;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startDrive());
        auto *screen = shown<RemoteScreen>(row.window);
        auto *posing = shown<RemoteScreen>("frmPosing");
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(posing, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
        const Screen &s = *std::find_if(std::begin(Screens), std::end(Screens),
                                        [&](const Screen &x) { return QLatin1String(x.window) == QLatin1String(row.window); });
        const QString filter = QStringLiteral("count=1 obj=0x6040.0 data=") + DataFilter(s.startWord);
        ASSERT_NO_FATAL_FAILURE(addFault((row.setMode ? QStringLiteral("drop ") : QStringLiteral("delay ms=%1 ").arg(LateMs)) + filter));
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        QPushButton *start = button(screen, s.start);
        ASSERT_TRUE(whenSeen([start] { start->click(); }, at, [&](const Frame &f) { return f.Is(Controlword, s.startWord); },
                             [&] {
                                 if (row.setMode)
                                     posing->cmdSetMode->click();
                                 else
                                     screen->close();
                             }));
        ASSERT_NO_FATAL_FAILURE(settle());
        const QList<Frame> frames = framesSince(at);
        SCOPED_TRACE(requestTexts(frames, 0).join(' ').toStdString());
        const qsizetype word = find(frames, 0, [&](const Frame &f) { return f.Is(Controlword, s.startWord); });
        const qsizetype stop = find(frames, word, [](const Frame &f) { return f.Is(Controlword, StopData); });
        ASSERT_GE(stop, 0) << "no Stop of the program's own";
        EXPECT_EQ(requestBefore(frames, stop), word) << "the Stop right after the start word";
        EXPECT_LT(find(frames, stop, EnableWord), 0);
        EXPECT_FALSE(driveEnabled());
        if (row.setMode) {
            // Set Mode read the status word itself, then set its mode.
            EXPECT_GE(find(frames, stop, [](const Frame &f) { return f.request && f.object == DriveObject::Statusword; }), 0);
            EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 1);
        }
        TearDown();
    }
}

// A Stop whose answer is lost, then Shut Down while it waits: the Stop is
// not sent again after the Shut Down, and the drive ends shut down.
TEST_F(BusyLine, ANewerCommandEndsTheRetriesOfAnOlderOne)
{
    answerTimeoutMs = 300;
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 obj=0x6040.0 data=0700")));
    prompt->forgetCalls();
    const qsizetype at = mark();
    ASSERT_TRUE(whenSeen([velocity] { velocity->cmdStop->click(); }, at,
                         [](const Frame &f) { return f.Is(Controlword, StopData); },
                         [velocity] { velocity->cmdShutDown->click(); }));
    ASSERT_NO_FATAL_FAILURE(settle());
    const QList<Frame> frames = framesSince(at);
    // The Shut Down's acknowledgement may be the lost Stop's: the drive is
    // asked (a read of the controlword), and nothing more is written.
    QStringList controlwords;
    for (const Frame &f : frames) {
        if (f.request && f.object == Controlword && !f.data.isEmpty())
            controlwords << f.data;
    }
    EXPECT_EQ(controlwords, (QStringList{StopData, ShutDownData}));
    // Ready to switch on: the state of the newer command. The Stop it
    // superseded is not told as a failure.
    EXPECT_EQ(driveValue(QStringLiteral("0x6041")) & 0x6F, 0x21);
    for (const ScriptedPrompt::Call &call : prompt->calls())
        ADD_FAILURE() << "told: " << call.text.toStdString();
}

// Enter and Return press the focused Stop and Shut Down, as Space does.
TEST_F(BusyLine, EnterOnTheFocusedStopStopsTheDrive)
{
    answerTimeoutMs = 300;
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    const struct {
        QPushButton *button;
        Qt::Key key;
        int state;  // the status word's state bits afterwards
    } rows[] = {
        {velocity->cmdStop, Qt::Key_Return, 0x23},      // switched on
        {velocity->cmdStop, Qt::Key_Enter, 0x23},
        {velocity->cmdShutDown, Qt::Key_Return, 0x21},  // ready to switch on
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString() + (row.key == Qt::Key_Enter ? " Enter" : " Return"));
        ASSERT_NO_FATAL_FAILURE(runVelocity(velocity, 500));
        row.button->setFocus();
        QTest::keyClick(row.button, row.key);
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_EQ(driveValue(QStringLiteral("0x6041")) & 0x6F, row.state);
    }
}

// Set Mode on the positioning screen, then on the velocity screen while the
// first one's read-back waits: the second is the newer command, so the first
// writes nothing more; the program knows the mode the drive ends in, and a
// move then asks to change it.
TEST_F(BusyLine, TwoSetModesThenAMoveAsksForItsMode)
{
    answerTimeoutMs = LongAnswerTimeoutMs;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *posing = shown<RemoteScreen>("frmPosing");
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    ASSERT_NE(posing, nullptr);
    ASSERT_NE(velocity, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 count=1 obj=0x6061.0").arg(LateMs)));
    prompt->answerMsgBox(Mb::OK);  // remote mode for the first Set Mode
    const qsizetype at = mark();
    whileStarting(posing->cmdSetMode, [&] {
        if (find(framesSince(at), 0, [](const Frame &f) { return f.request && f.object == ModeRead; }) < 0)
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
    for (const Frame &f : framesSince(move)) {
        EXPECT_TRUE(f.data.isEmpty() || !f.request) << f.text().toStdString() << " after No";
    }
    EXPECT_FALSE(driveEnabled());
}

// The velocity screen closed while its start runs, before its start word:
// nothing of the sequence goes out after that.
TEST_F(BusyLine, ClosingTheScreenBeforeTheStartWordSendsNothingMore)
{
    answerTimeoutMs = LongAnswerTimeoutMs;
    RemoteScreen *velocity = nullptr;
    ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=%1 count=1 obj=0x6060.0").arg(LateMs)));
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    std::optional<qsizetype> closedAt;
    whileStarting(button(velocity, "cmdRun"), [&] {
        if (find(framesSince(at), 0, [](const Frame &f) { return f.request && f.object == DriveObject::ModesOfOperation; }) < 0)
            return false;
        closedAt = mark();
        velocity->close();
        return true;
    });
    ASSERT_TRUE(closedAt);
    ASSERT_NO_FATAL_FAILURE(settle());
    for (const Frame &f : framesSince(*closedAt)) {
        EXPECT_FALSE(f.request && (!f.data.isEmpty() || f.object == ModeRead)) << f.text().toStdString();
    }
    EXPECT_FALSE(driveEnabled());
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
        RemoteScreen *velocity = nullptr;
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        std::optional<qsizetype> endedAt;
        whileStarting(button(velocity, "cmdRun"), [&] {
            // The shutdown is answered and taken: the pause before the mode
            // is written, with no call waiting.
            const QList<Frame> frames = framesSince(at);
            if (find(frames, 0, [](const Frame &f) { return !f.request && f.object == Controlword; }) < 0
                || gRS232->CommPending())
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
        for (const Frame &f : framesSince(*endedAt)) {
            EXPECT_FALSE(f.request && (!f.data.isEmpty() || f.object == ModeRead)) << f.text().toStdString();
        }
        EXPECT_FALSE(driveEnabled());
        TearDown();
    }
}

// A move's start word taken, and in the pause before the word without the
// new set-point the start is ended by something that stops nothing: the
// language switched (the screen shown anew), communication stopped, File >
// Exit, a SIGTERM. The program's own Stop is the next controlword, and no
// start or enable word follows it.
TEST_F(BusyLine, AMoveEndedInItsSetPointPauseEndsWithTheProgramsStop)
{
    const struct {
        const char *name;
        std::function<void()> end;
        bool endsTheProgram;
    } rows[] = {
        {"language switched", [] { modMain::LanguageChanged(); }, false},
        {"communication stopped", [] { gRS232->RunComm(false); }, false},
        {"exit", [] {
             bool cancel = true;
             modMain::AppExit(cancel);
             EXPECT_FALSE(cancel);
         }, true},
        {"SIGTERM", [] { modMain::SessionEnd(); }, true},
    };
    const QString startWord = QStringLiteral("1F 00");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gTerminating = false;
        ASSERT_NO_FATAL_FAILURE(startDrive());
        auto *posing = shown<RemoteScreen>("frmPosing");
        ASSERT_NE(posing, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        bool ended = false;
        whileStarting(button(posing, "cmdGotoPos1"), [&] {
            // The start word answered, and no call waiting: the pause.
            const QList<Frame> frames = framesSince(at);
            const qsizetype word = find(frames, 0, [&](const Frame &f) { return f.Is(Controlword, startWord); });
            if (word < 0 || find(frames, word, [](const Frame &f) { return !f.request && f.object == Controlword; }) < 0
                || gRS232->CommPending())
                return false;
            ended = true;
            row.end();
            return true;
        });
        ASSERT_TRUE(ended);
        if (row.endsTheProgram) {
            // A SIGTERM ends every event loop; the test's own go on once a
            // main loop has run and ended.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        modDUtil::Wait(300);
        const QList<Frame> frames = framesSince(at);
        SCOPED_TRACE(requestTexts(frames, 0).join(' ').toStdString());
        const qsizetype word = find(frames, 0, [&](const Frame &f) { return f.Is(Controlword, startWord); });
        const qsizetype next = find(frames, word + 1, [](const Frame &f) { return f.request && f.object == Controlword; });
        EXPECT_TRUE(next >= 0 && frames[next].data == StopData) << "no Stop of the program's own";
        EXPECT_LT(find(frames, word + 1, EnableWord), 0);
        EXPECT_FALSE(driveEnabled());
        TearDown();
    }
}

} // namespace
