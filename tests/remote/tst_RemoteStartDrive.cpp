// Starting the motor from the remote screens against the virtual drive, read
// on the wire. Every screen's start runs through the same steps from a drive
// outside remote mode: remote mode (P22), the shutdown after it, the pause,
// the mode written and read back, then the screen's own steps and start
// words. At each step the user presses Stop, or the drive refuses the step,
// or its answer is lost, or a read of it is answered without data bytes: no
// start or enable controlword may follow, a Stop goes out right after the
// call it came during, and the drive is not left enabled. Besides the table: Enter, Esc and a close on the mode question,
// a second start pressed while one runs, the start's reads of the status
// word that bring none, and a mode written but not read back.
#include "RemoteDriveFixture.h"

#include "comm/DriveObject.h"
#include "shell/QtPromptService.h"

#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <optional>
#include <tuple>

namespace {

enum class Event { Stop, Refusal, LostAnswer, NoData };

// A step of a start sequence: the nth request to object.sub since the start
// was pressed, or (pauseMs set) the pause that follows its answer, pauseMs
// into it.
struct Step {
    const char *name;
    int object;
    int subIndex;
    int nth;
    std::optional<int> pauseMs = std::nullopt;
    bool startWord = false;
    // A start word of the sequence was taken before this one.
    bool afterStart = false;
    // A read, which the drive may answer without data bytes.
    bool read = false;
};

const Step RemoteMode{"RemoteMode", 0x2016, 0, 1};
const Step Shutdown{"Shutdown", DriveObject::Controlword, 0, 1};
const Step PauseAfterShutdown{"PauseAfterShutdown", DriveObject::Controlword, 0, 1, 120};
const Step ModeWrite{"ModeWrite", 0x6060, 0, 1};
const Step ModeReadBack{"ModeReadBack", 0x6061, 0, 1, std::nullopt, false, false, true};

struct Screen {
    const char *window;
    const char *button;
    QList<Step> ownSteps;
};

const Screen Screens[] = {
    {"frmPosing", "cmdGotoPos1",
     {{"Target", 0x607A, 0, 1},
      {"SetPoint", DriveObject::Controlword, 0, 2, std::nullopt, true},
      {"SetPointHold", DriveObject::Controlword, 0, 2, 0},
      {"SecondWord", DriveObject::Controlword, 0, 3, std::nullopt, true, true}}},
    {"frmVelocity", "cmdRun", {{"EnableOperation", DriveObject::Controlword, 0, 2, std::nullopt, true}}},
    {"frmTorque", "cmdRun", {{"EnableOperation", DriveObject::Controlword, 0, 2, std::nullopt, true}}},
    {"frmHoming", "cmdStartHoming",
     {{"ReadControlword", DriveObject::Controlword, 0, 2, std::nullopt, false, false, true},
      {"StartHoming", DriveObject::Controlword, 0, 3, std::nullopt, true}}},
};

struct StartCase {
    const Screen *screen;
    Step step;
    Event event;
};

std::vector<StartCase> AllCases()
{
    std::vector<StartCase> cases;
    for (const Screen &screen : Screens) {
        QList<Step> steps{RemoteMode, Shutdown, PauseAfterShutdown, ModeWrite, ModeReadBack};
        steps << screen.ownSteps;
        for (const Step &step : steps) {
            cases.push_back({&screen, step, Event::Stop});
            if (!step.pauseMs) {
                cases.push_back({&screen, step, Event::Refusal});
                cases.push_back({&screen, step, Event::LostAnswer});
            }
            if (step.read)
                cases.push_back({&screen, step, Event::NoData});
        }
    }
    return cases;
}

void PrintTo(const StartCase &c, std::ostream *out)
{
    static const char *const events[] = {"Stop", "Refusal", "LostAnswer", "NoData"};
    *out << c.screen->window << " " << c.step.name << " " << events[int(c.event)];
}

std::string CaseName(const ::testing::TestParamInfo<StartCase> &info)
{
    std::ostringstream name;
    PrintTo(info.param, &name);
    std::string text = name.str().substr(3);
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

class RemoteStart : public RemoteDriveFixture {
protected:
    // Long enough that an answer held back for a Stop (150 ms) still counts.
    RemoteStart() { answerTimeoutMs = 300; }
    // The requests of the start sequences since at: every write, and the
    // reads of the mode read back and of the controlword. The polls of the
    // status word and of the screens' live values come between them as the
    // poll cycle has it.
    QList<DriveLink::Request> requestsSince(qsizetype at) const
    {
        QList<DriveLink::Request> requests;
        for (const DriveLink::Request &r : DriveLink::requests(drive->logText().mid(at))) {
            if (!r.data.isEmpty() || r.object == DriveObject::ModesOfOperationDisplay || r.object == DriveObject::Controlword)
                requests << r;
        }
        return requests;
    }
};

class RemoteStartSteps : public RemoteStart, public ::testing::WithParamInterface<StartCase> {
protected:
    // A row whose step is to be answered (held back for a Stop, or refused)
    // needs that answer to come within the attempt, also on a machine busy
    // with other work: a late one would make the step unanswered.
    RemoteStartSteps()
    {
        if (GetParam().event != Event::LostAnswer)
            answerTimeoutMs = 2000;
    }
    ScriptedPromptInstaller prompt;
};

TEST_P(RemoteStartSteps, NoStartOrEnableWordFollowsAStopAFailedOrAnUnansweredStep)
{
    const StartCase &c = GetParam();
    const Step &step = c.step;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *screen = shown<RemoteScreen>(c.screen->window);
    ASSERT_NE(screen, nullptr);
    QPushButton *start = button(screen, c.screen->button);
    ASSERT_NE(start, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());

    const QString object = QStringLiteral("obj=0x%1.%2 nth=%3").arg(step.object, 4, 16, QLatin1Char('0'))
                               .arg(step.subIndex).arg(step.nth);
    // The engine sends a request three more times before it gives up on it.
    const int attempts = c.event == Event::LostAnswer ? 4 : 1;
    if (c.event == Event::Refusal) {
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort code=0x08000022 count=1 ") + object));
    } else if (c.event == Event::LostAnswer) {
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop count=4 ") + object));
    } else if (c.event == Event::NoData) {
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("nodata count=1 ") + object));
    } else if (!step.pauseMs) {
        // Held long enough that the Stop comes while the step waits for its answer.
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=150 count=1 ") + object));
    }

    const qsizetype at = mark();
    QTimer stopper;
    QElapsedTimer sinceAnswer;
    bool stopped = false;
    if (c.event == Event::Stop) {
        stopper.setInterval(1);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            const QString log = drive->logText().mid(at);
            if ((step.pauseMs ? DriveLink::answersFor(log, step.object, step.subIndex)
                              : DriveLink::requestsFor(log, step.object, step.subIndex))
                < step.nth)
                return;
            if (step.pauseMs) {
                if (!sinceAnswer.isValid())
                    sinceAnswer.start();
                if (sinceAnswer.elapsed() < *step.pauseMs)
                    return;
            }
            stopper.stop();
            stopped = true;
            screen->cmdStop->click();
        });
        stopper.start();
    }
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    start->click();
    stopper.stop();
    ASSERT_NO_FATAL_FAILURE(settle());

    const QList<DriveLink::Request> requests = requestsSince(at);
    QStringList wire;
    for (const DriveLink::Request &r : requests)
        wire << (r.data.isEmpty() ? QStringLiteral("%1.%2?").arg(r.object, 4, 16, QLatin1Char('0')).arg(r.subIndex)
                                  : written(r));
    SCOPED_TRACE(wire.join(QLatin1Char(' ')).toStdString());
    // The request of the step, its last attempt when the answers were lost.
    qsizetype event = -1;
    int seen = 0;
    for (qsizetype i = 0; i < requests.size() && event < 0; ++i) {
        if (requests[i].object == step.object && requests[i].subIndex == step.subIndex
            && ++seen == step.nth + attempts - 1)
            event = i;
    }
    ASSERT_GE(event, 0) << "the step was never reached";
    const QList<DriveLink::Request> after = requests.mid(event + 1);
    for (const DriveLink::Request &r : after)
        EXPECT_FALSE(EnablesOperation(r.object, r.data)) << written(r).toStdString() << " after the event";
    EXPECT_FALSE(driveEnabled());

    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(1))
        told << call.text;
    SCOPED_TRACE(told.join(QStringLiteral(" | ")).toStdString());
    switch (c.event) {
    case Event::Stop:
        ASSERT_TRUE(stopped);
        ASSERT_FALSE(after.isEmpty());
        if (!step.pauseMs)
            EXPECT_EQ(written(after.first()), QStringLiteral("6040.0=07 00")) << "the Stop right after the call";
        else
            EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                    [](const DriveLink::Request &r) { return written(r) == "6040.0=07 00"; }));
        EXPECT_TRUE(told.isEmpty()) << "the user stopped it himself";
        break;
    case Event::Refusal:
    case Event::LostAnswer:
        ASSERT_FALSE(told.isEmpty());
        // The drive may run: it took the word without its answer reaching
        // the program, or a word before it started the drive. A Stop follows
        // at once.
        if (step.startWord && (c.event == Event::LostAnswer || step.afterStart)) {
            ASSERT_FALSE(after.isEmpty());
            EXPECT_EQ(written(after.first()), QStringLiteral("6040.0=07 00"));
            EXPECT_TRUE(told.last().contains(QStringLiteral("may have started"))) << told.last().toStdString();
        }
        break;
    case Event::NoData:
        // The step verified nothing: it failed as a read the drive did not
        // answer, and no value of it is taken for the drive's.
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.first(), QStringLiteral("Failed to read Object 0x") + QString::number(step.object, 16).toUpper()
                                    + QStringLiteral(".0"));
        EXPECT_FALSE(told.join(QLatin1Char(' ')).contains(QStringLiteral("Current Mode")));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenEveryStep, RemoteStartSteps, ::testing::ValuesIn(AllCases()), CaseName);

// The start reads the status word three times before its mode is written:
// before remote mode, after it, and once the shutdown's pause is over. A
// read of it that brings no word (answered without data bytes, refused, or
// its answers lost) is a step that verified nothing: the start ends there,
// with that one failure told, and no start word follows it. (The status
// word's poll is taken off the list: the drive counts only the start's
// reads. The start's calls have all returned when its button's click has.)
class StatusReadOfAStart : public RemoteStart, public ::testing::WithParamInterface<std::tuple<int, Event>> {};

TEST_P(StatusReadOfAStart, ThatBringsNoWordEndsTheStart)
{
    const auto [nth, event] = GetParam();
    ScriptedPromptInstaller prompt;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    ASSERT_NE(velocity, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());
    gRS232->RemovePollObj(DriveObject::Statusword, 0);
    const QString object = QStringLiteral(" obj=0x6041.0 nth=%1").arg(nth);
    ASSERT_NO_FATAL_FAILURE(addFault(event == Event::NoData    ? QStringLiteral("nodata count=1") + object
                                     : event == Event::Refusal ? QStringLiteral("abort code=0x08000022 count=1") + object
                                                               : QStringLiteral("drop count=4") + object));
    const qsizetype at = mark();
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    button(velocity, "cmdRun")->click();

    EXPECT_GE(DriveLink::requestsFor(drive->logText().mid(at), DriveObject::Statusword, 0), nth) << "the read was never reached";
    for (const DriveLink::Request &r : requestsSince(at))
        EXPECT_FALSE(EnablesOperation(r.object, r.data)) << written(r).toStdString();
    EXPECT_FALSE(driveEnabled());
    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(1))
        told << call.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("Failed to read Object 0x6041.0")}) << told.join(QStringLiteral(" | ")).toStdString();
}

std::string StatusReadName(const ::testing::TestParamInfo<StatusReadOfAStart::ParamType> &info)
{
    static const char *const events[] = {"Stop", "Refusal", "LostAnswer", "NoData"};
    return std::string(events[int(std::get<1>(info.param))]) + "_" + std::to_string(std::get<0>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryStatusRead, StatusReadOfAStart,
                         ::testing::Combine(::testing::Values(1, 2, 3),
                                            ::testing::Values(Event::NoData, Event::Refusal, Event::LostAnswer)),
                         StatusReadName);

// The drive runs in remote mode in the velocity screen's mode, which the
// program read back when it set it. Then the mode is written again (Set Mode
// on the torque screen, or a start there) and the drive takes it, but the
// read-back brings no mode (refused, or its answers lost). The program no
// longer knows the mode: a start on the velocity screen asks before it
// writes anything (No: nothing goes out) rather than enable a drive that
// runs in torque mode.
TEST_F(RemoteStart, AModeWrittenButNotReadBackIsAskedForByTheNextStart)
{
    const struct {
        const char *name;
        bool byStart;
        const char *readBack;
    } rows[] = {
        {"Set Mode, read-back refused", false, "abort code=0x08000022 count=1 obj=0x6061.0"},
        {"Set Mode, read-back lost", false, "drop count=4 obj=0x6061.0"},
        {"start, read-back lost", true, "drop count=4 obj=0x6061.0"},
    };
    ScriptedPromptInstaller prompt;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    auto *torque = shown<RemoteScreen>("frmTorque");
    ASSERT_NE(velocity, nullptr);
    ASSERT_NE(torque, nullptr);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        prompt->answerMsgBox(Mb::Yes);
        button(velocity, "cmdRun")->click();
        velocity->cmdStop->click();
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(driveValue(QStringLiteral("0x6061")), 2);

        ASSERT_NO_FATAL_FAILURE(addFault(QLatin1String(row.readBack)));
        if (row.byStart)
            prompt->answerMsgBox(Mb::Yes);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        button(torque, row.byStart ? "cmdRun" : "cmdSetMode")->click();
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(driveValue(QStringLiteral("0x6061")), 4);

        const qsizetype asked = prompt->calls().size();
        prompt->answerMsgBox(Mb::No);
        const qsizetype at = mark();
        button(velocity, "cmdRun")->click();
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(driveEnabled());
        ASSERT_EQ(prompt->calls().size(), asked + 1);
        EXPECT_TRUE(prompt->calls().last().text.endsWith(QStringLiteral(" Velocity Mode?")))
            << prompt->calls().last().text.toStdString();
        drive->commandOk(QStringLiteral("fault clear all"));
    }
}

// The mode question whose Yes starts the motor, answered by a key or closed:
// the real message box of the program, the drive outside remote mode.
TEST_F(RemoteStart, EnterEscOrAClosedModeQuestionStartsNothing)
{
    PromptService::install(std::make_unique<QtPromptService>());
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    ASSERT_NE(velocity, nullptr);
    const struct {
        const char *name;
        std::function<void(QMessageBox &)> act;
    } rows[] = {
        {"Enter", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Esc", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"close", [](QMessageBox &box) { box.close(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(settle());
        const qsizetype at = mark();
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = true;
            row.act(*box);
            if (box->isVisible()) {
                ADD_FAILURE() << "the question stayed open";
                box->done(0);
            }
        });
        button(velocity, "cmdRun")->click();
        EXPECT_TRUE(asked);
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(drive->parameter(22), 0);
    PromptService::install(nullptr);
}

// A second start pressed while one runs, on the same screen or another, is
// ignored: one question, one mode written, one start word.
TEST_F(RemoteStart, ASecondStartWhileOneRunsIsIgnored)
{
    ScriptedPromptInstaller prompt;
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<RemoteScreen>("frmVelocity");
    auto *posing = shown<RemoteScreen>("frmPosing");
    ASSERT_NE(velocity, nullptr);
    ASSERT_NE(posing, nullptr);
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("delay ms=150 count=1 obj=0x6060.0")));
    const qsizetype at = mark();
    QTimer presser;
    presser.setInterval(1);
    int pressed = 0;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (DriveLink::requestsFor(drive->logText().mid(at), 0x6060, 0) < 1)
            return;
        presser.stop();
        ++pressed;
        button(velocity, "cmdRun")->click();
        button(posing, "cmdGotoPos0")->click();
    });
    presser.start();
    prompt->answerMsgBox(Mb::Yes);
    button(velocity, "cmdRun")->click();
    presser.stop();
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(writesSince(at), QStringList({"2016.0=03 00", "6040.0=06 00", "6060.0=02", "6040.0=0F 00"}));
    EXPECT_EQ(prompt->calls().size(), 1);
}

} // namespace
