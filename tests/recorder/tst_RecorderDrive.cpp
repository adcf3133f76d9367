// The recorder window against the virtual drive's recorder block, serving
// the sample set 12: a recording of two channels shows the drive's sine
// waves, Stop asks the drive to stop and a second Stop gives up, refused
// writes and reads are told, a wait ends with the link or the program, and a
// drive that vanishes is told once.
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/modCANobjects.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "recorder/RecorderSources.h"
#include "recorder/windows/frmRecorder.h"
#include "services/globals.h"
#include "services/modDUtil.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/VirtualDrive.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

constexpr int P400 = 0x2190, P401 = 0x2191, P402 = 0x2192, P403 = 0x2193, P404 = 0x2194, P405 = 0x2195,
              P406 = 0x2196, P407 = 0x2197;

// The progress window, as a list of the percentages it was set to.
class ProgressLog : public CommWindows {
public:
    QList<int32_t> percents;
    std::function<void(int32_t)> onProgress;

    void StopWatch() override {}
    void MaintModeChanged() override {}
    void ShowProgress(int32_t percent, const QString &) override
    {
        percents << percent;
        if (onProgress)
            onProgress(percent);
    }
};

// The drive's sample k of a channel: a sine of 50 samples a period and
// amplitude 200 x source, at phase at the sample "pretrigger".
int16_t driveSample(int source, int k, int pretrigger, double phase)
{
    return static_cast<int16_t>(std::lround(200.0 * source * std::sin(2.0 * M_PI * (k - pretrigger) / 50.0 + phase)));
}

class RecorderDrive : public testing::Test {
protected:
    void TearDown() override
    {
        if (HasFailure() && session)
            std::cerr << session->drive().logText().right(3000).toStdString();
        session.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The drive serves the sample set 12 and records for recordMs after a
    // start; the program has the set loaded and the recorder window open.
    // A busy machine delays answers: a generous time-out keeps the engine
    // from repeating requests.
    void connectDrive(int recordMs, int answerTimeoutMs = 1000)
    {
        DriveSession::Options options;
        options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.drive.baud = 38400;
        options.drive.extraArgs = {QStringLiteral("--record-ms"), QString::number(recordMs)};
        options.loadSet = 12;
        options.answerTimeoutMs = answerTimeoutMs;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        QLocale::setDefault(QLocale::c());
        gOnline = true;
        CommWindows::install(&progress);
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmRecorder"), [] { return ChildWindow::Load<frmRecorder>(); });
        recorder = static_cast<frmRecorder *>(gOnlineWindows.Item(QStringLiteral("frmRecorder")));
        recorder->ShowForm();
    }

    template <class T>
    T *control(const char *name) const
    {
        T *found = recorder->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void choose(int source1, int source2, const char *pretrigger = "10", const char *level = "0")
    {
        control<QComboBox>("cmbSelect1")->setCurrentIndex(source1);
        control<QComboBox>("cmbSelect2")->setCurrentIndex(source2);
        control<QLineEdit>("txtPretrigger")->setText(QString::fromLatin1(pretrigger));
        control<QLineEdit>("txtTriggerVal")->setText(QString::fromLatin1(level));
    }
    void start() const { control<QPushButton>("cmdRecorderStart")->click(); }
    void stop() const { control<QPushButton>("cmdRecorderStop")->click(); }
    QString lamp() const { return control<QLabel>("lblRecState")->text(); }
    bool finished() const { return !recorder->RecordingBusy(); }
    static bool p400Polled()
    {
        for (const auto &entry : gPollObjs)
            if (entry.second.iObjIdx == P400)
                return true;
        return false;
    }
    // Requests the program made, resends after a late answer left out.
    int requestsFor(int object, int subIndex = 0) const
    {
        return DriveLink::requestsFor(DriveLink::requestsWithoutResends(drive->logText()), object, subIndex);
    }
    // The recorder writes the program made, as parameter and data bytes.
    QStringList writes() const
    {
        QStringList result;
        for (const DriveLink::Request &request : DriveLink::requestsWithoutResends(drive->logText())) {
            if (!request.data.isEmpty() && request.object >= P400 && request.object <= P407)
                result << QStringLiteral("%1:%2").arg(request.object - 0x2000).arg(request.data);
        }
        return result;
    }
    // What the shell does when the program ends: windows unloaded, the link
    // closed and the communication object gone.
    static void endProgram()
    {
        gTerminating = true;
        gAbort = true;
        modDUtil::DoEvents();
        if (gRS232)
            gRS232->RunComm(false);
        gOnlineWindows.UnloadAll();
        gRS232.reset();
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ProgressLog progress;
    QPointer<frmRecorder> recorder;
    ScriptedPromptInstaller prompt;
};

TEST_F(RecorderDrive, TwoChannelsShowTheDrivesSineWaves)
{
    connectDrive(300);
    // Channel 1 the actual speed (rpm), channel 2 the rotor angle (degrees);
    // the trigger on channel 1 falling through 100 rpm at sample 10.
    choose(3, 19, "10", "100");
    control<QRadioButton>("optTriggerPol1")->setChecked(true);
    start();
    EXPECT_EQ(lamp(), QStringLiteral("Wait"));
    EXPECT_TRUE(p400Polled());
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
    EXPECT_EQ(writes(), (QStringList{QStringLiteral("401:00 01"), QStringLiteral("402:90 01"),
                                     QStringLiteral("403:03 00"), QStringLiteral("404:13 00"),
                                     QStringLiteral("407:0A 00"), QStringLiteral("400:01 00")}));
    EXPECT_EQ(requestsFor(P405, 99), 1);
    EXPECT_EQ(requestsFor(P406, 99), 1);
    const RecorderState &state = recorder->State();
    const double falling = M_PI - std::asin(400.0 / 600.0);
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(state.iRecRaw1[k], driveSample(3, k, 10, falling)) << k;
        ASSERT_EQ(state.iRecRaw2[k], driveSample(19, k, 10, falling + 19)) << k;
    }
    EXPECT_EQ(state.iRecRaw1[10], 400);
    EXPECT_LT(state.iRecRaw1[11], 400);
    // Set 12 samples at 16000 Hz: code 0 takes a sample every 62.5 us.
    const QTreeWidget *list = recorder->findChild<QTreeWidget *>();
    ASSERT_EQ(list->topLevelItemCount(), 100);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Actual Speed"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Rotor Angle"));
    EXPECT_EQ(list->topLevelItem(10)->text(0), QStringLiteral("0.000 ms"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("-0.625 ms"));
    EXPECT_EQ(list->topLevelItem(10)->text(1), QStringLiteral("100 rpm"));
    for (int k : {0, 12, 37}) {
        EXPECT_EQ(list->topLevelItem(k)->text(1), RecorderSources::FormatRecValue(state.iRecRaw1[k] / 4.0f, 3));
        EXPECT_EQ(list->topLevelItem(k)->text(2),
                  RecorderSources::FormatRecValue(static_cast<float>(state.iRecRaw2[k] * 180.0 / 32768.0), 19));
    }
    EXPECT_FALSE(p400Polled());
    EXPECT_EQ(progress.percents.first(), 0);
    EXPECT_EQ(progress.percents.at(progress.percents.size() - 2), 100);
    EXPECT_EQ(progress.percents.last(), -1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderDrive, StopAsksTheDriveAndTheSamplesAreReadOnceItStopped)
{
    connectDrive(1500);
    choose(2, 0);
    start();
    stop();
    EXPECT_EQ(writes().last(), QStringLiteral("400:02 00"));
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
    // Channel 2 is off: only channel 1 is read.
    EXPECT_EQ(requestsFor(P405, 99), 1);
    EXPECT_EQ(requestsFor(P406, 0), 0);
    EXPECT_EQ(recorder->State().iRecRaw1[7], driveSample(2, 7, 10, 0));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderDrive, SecondStopGivesUpWithoutReading)
{
    connectDrive(3000);
    choose(2, 3);
    start();
    stop();
    stop();
    EXPECT_TRUE(finished());
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_FALSE(p400Polled());
    // The wait is over: the drive finishing later is not read.
    modDUtil::Wait(300);
    EXPECT_EQ(requestsFor(P405, 0), 0);
    // Stop with nothing running beeps.
    stop();
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
}

TEST_F(RecorderDrive, RefusedSettingIsToldAndTheOthersStillGo)
{
    connectDrive(300);
    choose(2, 3);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x2192 code=0x06090030 count=1")).startsWith(
        QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    start();
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Failed to write P402"))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[1].text, QStringLiteral("Failed to start Recorder"));
    EXPECT_EQ(writes(), (QStringList{QStringLiteral("401:00 00"), QStringLiteral("402:00 00"),
                                     QStringLiteral("403:02 00"), QStringLiteral("404:03 00"),
                                     QStringLiteral("407:0A 00")}));
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_FALSE(p400Polled());

    // The next start goes through.
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
}

// The start command P400 := 1 refused, or its answer lost: P400 is a command
// whose reading is the recorder's state, so it is not read back. The
// failure is told as the drive gave it, before the start's own message and
// both at once; no wait follows and no start goes out again.
TEST_F(RecorderDrive, AStartCommandRefusedOrUnansweredIsToldAndNotRepeated)
{
    const struct {
        const char *rule;
        const char *told;
        bool refused;
    } cases[] = {
        {"abort obj=0x2190.0 data=0100 code=0x08000022 count=1", "Failed to write P400", true},
        {"drop obj=0x2190.0 data=0100", "The drive did not answer.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        connectDrive(3000);
        choose(2, 3);
        ASSERT_TRUE(drive->command(QStringLiteral("fault add ") + QLatin1String(c.rule)).startsWith(QStringLiteral("ok")));
        const qsizetype base = prompt->calls().size();
        prompt->answerFurtherMsgBoxes(Mb::OK);
        start();
        const auto boxes = prompt->calls().mid(base);
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0].text.contains(QLatin1String(c.told))) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[1].text, QStringLiteral("Failed to start Recorder"));
        EXPECT_TRUE(finished());
        EXPECT_EQ(lamp(), QStringLiteral("Idle"));
        EXPECT_FALSE(p400Polled());
        modDUtil::Wait(300);
        EXPECT_EQ(writes().count(QStringLiteral("400:01 00")), 1);
        EXPECT_EQ(requestsFor(P400), 1);
        EXPECT_EQ(requestsFor(P405, 0), 0);
        // Refused, the drive kept the P400 read before; unanswered, it may
        // have started: the list shows P400 not read.
        EXPECT_EQ(gParamSet->Param(P400)->fValueRead(), c.refused);
    }
}

// A setting whose answers are all lost is read back: the drive that holds it
// took it, and the recording starts; the list holds what the drive holds.
TEST_F(RecorderDrive, SettingWhoseAnswerWasLostIsReadBack)
{
    connectDrive(300);
    choose(2, 3, "10", "100");
    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2192.0 data=9001")).startsWith(QStringLiteral("ok")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty())
        << prompt->calls(ScriptedPrompt::Kind::MsgBox).first().text.toStdString();
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
    EXPECT_GE(requestsFor(P402), 2);
    const clsParamTag &p402 = *gParamSet->Param(P402);
    EXPECT_TRUE(p402.fValueRead());
    EXPECT_EQ(p402.iValue(), 400);
}

// Another window writes P400 := 0 while the recorder waits (the parameter
// list and the edit dialog write through WriteOrReadBack), its answer taken
// or lost and read back: the drive abandons the recording and reads 0 as
// after one it finished, but holds no samples of it. The wait ends without
// reading and the lamp shows Idle; no earlier samples are shown as this
// recording's.
TEST_F(RecorderDrive, AZeroWrittenToP400ElsewhereAbandonsTheRecording)
{
    for (const bool answerLost : {false, true}) {
        SCOPED_TRACE(answerLost);
        connectDrive(10000);
        choose(2, 3);
        start();
        ASSERT_TRUE(recorder->RecordingBusy());
        if (answerLost) {
            ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2190.0 data=0000")).startsWith(
                QStringLiteral("ok")));
        }
        const qsizetype base = prompt->calls().size();
        EXPECT_TRUE(WriteOrReadBack(P400, 0, 0, 2, false));
        ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 3000));
        EXPECT_EQ(drive->parameter(400), 0);
        EXPECT_EQ(lamp(), QStringLiteral("Idle"));
        EXPECT_FALSE(p400Polled());
        modDUtil::Wait(200);
        EXPECT_EQ(requestsFor(P405, 0), 0);
        EXPECT_EQ(prompt->calls().size(), base);
    }
}

// The user stopped communication and the window stays open: a start can
// send nothing and is told once, as after a vanished device, not once per
// setting that could not go out.
TEST_F(RecorderDrive, AStartOnALinkTheUserStoppedIsToldOnce)
{
    connectDrive(300);
    choose(2, 3);
    gRS232->RunComm(false);
    const qsizetype from = drive->mark();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    start();
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Failed to start Recorder"));
    EXPECT_TRUE(finished());
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_TRUE(DriveLink::requests(drive->logText().mid(from)).isEmpty());
}

TEST_F(RecorderDrive, WrongEntrySendsNothing)
{
    connectDrive(300);
    choose(2, 3, "100");
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    start();
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Pretrigger 100 out of bounds (0..99)"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Failed to start Recorder"));
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
}

// A sample read the drive refuses, or answers without data bytes (which
// gives no sample, not a sample 0), fails.
struct SampleReadFault {
    const char *name;
    const char *rule;
};

void PrintTo(const SampleReadFault &fault, std::ostream *out)
{
    *out << fault.name;
}

class FailedSampleRead : public RecorderDrive, public testing::WithParamInterface<SampleReadFault> {};

TEST_P(FailedSampleRead, IsToldAndPollingGoesOn)
{
    connectDrive(300);
    choose(2, 3);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add ") + QLatin1String(GetParam().rule)).startsWith(
        QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    const auto boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Failed to read P406"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Can not read Recorder Values"));
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_EQ(requestsFor(P405, 6), 0);
    EXPECT_EQ(progress.percents.last(), -1);
    EXPECT_TRUE(DriveLink::waitForPollCycles([this] { return drive->logText(); }, 3));
    // Nothing was drawn: the list is still empty.
    EXPECT_EQ(recorder->findChild<QTreeWidget *>()->topLevelItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(RefusedOrWithoutData, FailedSampleRead,
                         testing::Values(SampleReadFault{"Refused", "abort obj=0x2196.5 code=0x06020000 count=1"},
                                         SampleReadFault{"WithoutData", "nodata obj=0x2196.5 count=1"}),
                         [](const testing::TestParamInfo<SampleReadFault> &info) { return std::string(info.param.name); });

TEST_F(RecorderDrive, WaitEndsWhenTheLinkStops)
{
    connectDrive(3000);
    choose(2, 3);
    start();
    ASSERT_TRUE(recorder->RecordingBusy());
    gRS232->RunComm(false);
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 2000));
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_FALSE(p400Polled());

    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderDrive, WaitEndsWhenAReconnectionEmptiedThePollList)
{
    connectDrive(3000);
    choose(2, 3);
    start();
    // The recorder's P400 entry is gone before the recorder looks; it takes
    // no entry away a second time (which would be told as a failure).
    gRS232->RemovePollObj(-1, -1);
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 2000));
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderDrive, ShowingAgainKeepsARunningRecording)
{
    connectDrive(1000);
    choose(2, 3);
    start();
    recorder->HideForm();
    recorder->ShowForm();
    EXPECT_TRUE(recorder->RecordingBusy());
    EXPECT_EQ(lamp(), QStringLiteral("Wait"));
    // No second sequence inside the first.
    start();
    EXPECT_EQ(prompt->beeps(), 1);
    // Hidden, the recording goes on and is read.
    recorder->HideForm();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
    EXPECT_EQ(recorder->State().iRecRaw2[40], driveSample(3, 40, 10, 3));
    EXPECT_EQ(writes().count(QStringLiteral("400:01 00")), 1);
}

TEST_F(RecorderDrive, ProgramEndsDuringTheWait)
{
    connectDrive(3000);
    choose(2, 3);
    start();
    endProgram();
    modDUtil::Wait(200);
    runDeletions();
    EXPECT_TRUE(recorder.isNull());
    EXPECT_EQ(requestsFor(P405, 0), 0);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RecorderDrive, ProgramEndsDuringTheReadOut)
{
    connectDrive(300, 3000);
    choose(2, 3);
    // Sample 30 comes late; the program ends while the read waits for it.
    ASSERT_TRUE(drive->command(QStringLiteral("fault add delay obj=0x2195.30 ms=1000 count=1")).startsWith(
        QStringLiteral("ok")));
    progress.onProgress = [this](int32_t percent) {
        if (percent == 30) {
            progress.onProgress = nullptr;
            QTimer::singleShot(50, [] { endProgram(); });
        }
    };
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return recorder.isNull(); }, 5000));
    modDUtil::Wait(1200);
    EXPECT_EQ(requestsFor(P405, 31), 0);
    EXPECT_TRUE(prompt->calls().isEmpty());
}


// The user's Stop comes while the start's settings go out (P402's answer is
// late): nothing of the start is written after it, the recording does not
// start behind it, and the start's failure is told after the Stop's.
TEST_F(RecorderDrive, AUsersCommandDuringTheStartEndsIt)
{
    connectDrive(300);
    choose(2, 3);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add delay obj=0x2192.0 ms=500 count=1")).startsWith(QStringLiteral("ok")));
    const qsizetype from = drive->mark();
    bool stopped = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
        if (stopped || std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) { return r.object == P402; }))
            return;
        stopped = true;
        modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
    });
    user.start(5);
    prompt->answerFurtherMsgBoxes(Mb::OK);
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
    user.stop();
    ASSERT_TRUE(stopped);
    modDUtil::Wait(300);
    const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
    const auto stop = std::find_if(sent.begin(), sent.end(), [](const DriveLink::Request &r) { return r.object == 0x6040; });
    ASSERT_NE(stop, sent.end());
    const bool writtenAfter = std::any_of(stop, sent.end(), [](const DriveLink::Request &r) {
        return !r.data.isEmpty() && r.object >= P400 && r.object <= P407;
    });
    EXPECT_FALSE(writtenAfter);
    EXPECT_EQ(requestsFor(P405, 0), 0);
    ASSERT_FALSE(prompt->calls().isEmpty());
    EXPECT_EQ(prompt->calls().last().text.toStdString(), "Failed to start Recorder");
    EXPECT_EQ(lamp(), QStringLiteral("Idle"));
    EXPECT_FALSE(p400Polled());
}

// The user's Stop, which the drive refuses, given while the recorder reads
// its samples: he is told at once, while the read-out still goes on, and
// the read-out goes on to its end after the box.
TEST_F(RecorderDrive, AUsersCommandThatFailsDuringTheReadOutIsToldAtOnce)
{
    connectDrive(300, 3000);
    choose(2, 3);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x6040.0 code=0x08000022 count=1")).startsWith(
        QStringLiteral("ok")));
    bool readingAtBox = false;
    int32_t percentAtBox = -1;
    prompt->answerMsgBox(Mb::OK, [&] {
        readingAtBox = recorder->RecordingBusy();
        percentAtBox = progress.percents.last();
    });
    qsizetype toldInTheCommand = -1;
    progress.onProgress = [&](int32_t percent) {
        if (percent != 30)
            return;
        progress.onProgress = nullptr;
        QTimer::singleShot(0, [&] {
            modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
            toldInTheCommand = prompt->calls().size();
        });
    };
    start();
    ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 15000));
    EXPECT_EQ(toldInTheCommand, 1);
    EXPECT_TRUE(readingAtBox);
    EXPECT_LT(percentAtBox, 100);
    EXPECT_EQ(lamp(), QStringLiteral("Ready"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("6040h"))) << prompt->calls()[0].text.toStdString();
}

} // namespace

// The serial device vanishes while the recorder waits or reads: the loss is
// told once and the link stops; the recorder adds nothing of its own. A
// start asked for afterwards is told once that it failed.
TEST_F(RecorderDrive, AVanishedDeviceIsToldOnce)
{
    for (const bool duringReadOut : {false, true}) {
        SCOPED_TRACE(duringReadOut);
        connectDrive(duringReadOut ? 300 : 3000, 3000);
        const QString device = drive->devicePath();
        choose(2, 3);
        if (duringReadOut) {
            // Sample 30 comes late; the device goes while the read waits for it.
            ASSERT_TRUE(drive->command(QStringLiteral("fault add delay obj=0x2195.30 ms=1000 count=1"))
                            .startsWith(QStringLiteral("ok")));
            progress.onProgress = [this](int32_t percent) {
                if (percent == 30) {
                    progress.onProgress = nullptr;
                    QTimer::singleShot(50, [this] { drive->stop(); });
                }
            };
        }
        const qsizetype base = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        start();
        ASSERT_TRUE(recorder->RecordingBusy());
        if (!duringReadOut)
            drive->stop();
        ASSERT_TRUE(DriveLink::waitFor([this] { return finished(); }, 10000));
        ASSERT_TRUE(DriveLink::waitFor([&] { return prompt->calls().size() > base; }, 5000));
        modDUtil::Wait(200);
        ASSERT_EQ(prompt->calls().size(), base + 1);
        EXPECT_EQ(prompt->calls()[base].text, QStringLiteral("The serial device is no longer there: ") + device
                                               + QStringLiteral("\r\nCommunication stopped. Start it again when the device is back."));
        EXPECT_FALSE(gRS232->CommOn());
        EXPECT_EQ(lamp(), QStringLiteral("Idle"));
        EXPECT_FALSE(p400Polled());
        if (duringReadOut) {
            EXPECT_EQ(progress.percents.last(), -1);
        }

        prompt->answerMsgBox(Mb::OK);
        start();
        ASSERT_EQ(prompt->calls().size(), base + 2);
        EXPECT_EQ(prompt->calls()[base + 1].text, QStringLiteral("Failed to start Recorder"));
        EXPECT_TRUE(finished());
    }
}
