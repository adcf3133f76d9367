// The user's Stop fails while other calls go on beneath it, against the
// virtual drive at its line time: the drive refuses it, or never hears it,
// while the read/write window watches a parameter or Actions > Upload reads
// the drive's values. The user is told at once, while the watch still reads
// and before the upload has ended, not once they are over; and what he is
// told comes in the order things happened, a box asked after the Stop
// failed (File > Exit's "Communication pending...") after the Stop's.
// Nothing begun in a command's or a start's pause or question runs on top of
// it and holds its next step and what it tells.
#include "BusyLineFixture.h"

#include "comm/windows/frmRw.h"
#include "params/windows/modMain.h"
#include "recorder/windows/frmRecorder.h"
#include "services/globals.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>

namespace {

using namespace busyline;

constexpr int P1 = 0x2001;
constexpr int P5 = 0x2005;
constexpr int P400 = 0x2190;
const QString StopFailed = QStringLiteral("Failed to write Object 6040h to 0007h");

enum class Failure { Refused, Unheard };
enum class Beneath { Watch, Upload };

struct Row {
    Failure failure;
    Beneath beneath;
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << (row.failure == Failure::Refused ? "Refused" : "Unheard") << "_"
         << (row.beneath == Beneath::Watch ? "Watch" : "Upload");
}

std::string RowName(const testing::TestParamInfo<Row> &info)
{
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}

class FailedCommand : public BusyLine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showVelocity(velocity));
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
        gNoWatchWarn = true;
        rw->txtParObj->setText(QStringLiteral("1"));
        rw->txtWatchInterval->setText(QStringLiteral("20"));
        QTest::keyClick(rw->txtWatchInterval, Qt::Key_Return);
        // The drive runs: a Stop that fails leaves it running.
        switchOn();
        gRS232->WriteValue(Controlword, 0, 0x0F, 2);
        ASSERT_TRUE(DriveLink::waitFor([this] { return driveEnabled(); }, 3000));
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // The requests of the calls beneath the Stop the drive received since
    // at: the watch's reads of P1, the upload's reads of parameters.
    int requestsBeneath(Beneath beneath, qsizetype at) const
    {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(at));
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [beneath](const DriveLink::Request &r) {
            return r.data.isEmpty() && (beneath == Beneath::Watch ? r.object == P1 : r.object >= 0x2000 && r.object <= 0x23FF);
        }));
    }

    // Runs the watch or the upload; user runs every 5 ms meanwhile, in the
    // waits of its calls, until it returns true. A watch ends once user has
    // returned true and it has read P1 twice more, or after 10 s.
    void runBeneath(Beneath beneath, const std::function<bool()> &user)
    {
        bool userDone = false;
        qsizetype doneAt = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!userDone) {
                userDone = user();
                doneAt = mark();
            } else if (beneath == Beneath::Watch && (requestsBeneath(beneath, doneAt) >= 2 || clock.elapsed() > 10000)) {
                rw->cmdStopWatch->click();
            }
        });
        timer.start(5);
        if (beneath == Beneath::Watch)
            rw->cmdDoWatch->click();
        else
            MainCommands::mnuAUpload_Click();
        timer.stop();
    }

    // Whether the watch or the upload is still under way.
    bool goingOn(Beneath beneath) const { return beneath == Beneath::Watch ? rw->fDoWatch : uploading; }

    RemoteScreen *velocity = nullptr;
    QPointer<frmRw> rw;
    bool uploading = false;
};

class FailedStop : public FailedCommand, public testing::WithParamInterface<Row> {};

// The Stop is clicked once the watch has read P1, or the upload has read
// P5. Its failure is told before the Stop returns, while the watch or the
// upload goes on, and they go on reading after the box; the drive, still
// running, agrees with what the user is told.
TEST_P(FailedStop, IsToldAtOnceWhileTheCallsBeneathItGoOn)
{
    const Row &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(addFault(row.failure == Failure::Refused
                                         ? QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")
                                         : QStringLiteral("unheard obj=0x6040.0 data=0700")));
    bool goingOnAtBox = false;
    qsizetype atBox = -1;
    const qsizetype from = mark();
    prompt->answerMsgBox(Mb::OK, [&] {
        goingOnAtBox = goingOn(row.beneath);
        atBox = mark();
    });
    qsizetype toldInTheStop = -1;
    uploading = row.beneath == Beneath::Upload;
    runBeneath(row.beneath, [&] {
        const bool begun = row.beneath == Beneath::Watch ? requestsBeneath(Beneath::Watch, from) > 0
                                                         : DriveLink::requestsFor(drive->logText().mid(from), P5, 0) > 0;
        if (!begun)
            return false;
        velocity->cmdStop->click();
        toldInTheStop = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        return true;
    });
    uploading = false;
    EXPECT_EQ(told(), QStringList{StopFailed}) << told().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(toldInTheStop, 1) << "the Stop's failure was not told before the Stop returned";
    EXPECT_TRUE(goingOnAtBox) << "the box came after the watch or the upload had ended";
    ASSERT_GE(atBox, 0);
    EXPECT_GT(requestsBeneath(row.beneath, atBox), 0) << "nothing was read after the box";
    // A Stop never heard is written, the drive asked what it holds (the word
    // it runs on), written once more and asked again: seen twice holding
    // another word, it did not take the Stop, and the user is told then, not
    // a third round later. A read sent again right after itself (its answer
    // late on a loaded machine) is the same round.
    const QList<Frame> toldAfter = framesOf(drive->logText().mid(from, atBox - from));
    const auto controlwordRead = [](const Frame &f) { return f.request && f.object == Controlword && f.data.isEmpty(); };
    int readBacks = 0;
    for (qsizetype i = 0; i < toldAfter.size(); ++i) {
        const qsizetype before = requestBefore(toldAfter, i);
        if (controlwordRead(toldAfter[i]) && (before < 0 || !controlwordRead(toldAfter[before])))
            ++readBacks;
    }
    EXPECT_EQ(readBacks, row.failure == Failure::Refused ? 0 : 2) << drive->logText().mid(from, atBox - from).toStdString();
    EXPECT_TRUE(driveEnabled()) << drive->logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(RefusedOrUnheard, FailedStop,
                         testing::Values(Row{Failure::Refused, Beneath::Watch}, Row{Failure::Unheard, Beneath::Watch},
                                         Row{Failure::Refused, Beneath::Upload}, Row{Failure::Unheard, Beneath::Upload}),
                         RowName);

// During the watch the drive refuses the Stop, and then, the watch still
// going on, the user chooses File > Exit: the Stop came first, and the user
// reads of its failure first, then that communication is pending.
TEST_F(FailedCommand, ABoxAskedAfterTheStopFailedComesAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype from = mark();
    bool stopped = false;
    bool cancelled = false;
    runBeneath(Beneath::Watch, [&] {
        if (!stopped && requestsBeneath(Beneath::Watch, from) > 0) {
            velocity->cmdStop->click();
            stopped = true;
        }
        // The program would end if nothing were pending.
        if (!stopped || !gRS232->CommPending())
            return false;
        modMain::AppExit(cancelled);
        return true;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(told(), (QStringList{StopFailed, QStringLiteral("Communication pending.\r\nPlease stop communication before terminating!")}))
        << told().join(QStringLiteral(" | ")).toStdString();
}

// During an Apply's passes (P1, P2, P4, P5, P6, each taken while the drive
// runs) the drive refuses the Stop, given while the write of P4 waits for its
// answer. The user reads of that before
// the Stop returns; the Apply writes nothing after the Stop, and what it
// tells, that the writing ended at his command, reads right after it.
TEST_F(FailedCommand, AnApplyTheStopEndedTellsRightAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6040.0 data=0700 code=0x08000022")));
    // The write's answer is lost: the Stop comes while P4 is on the wire.
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x2004.0 count=1")));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    ApplyList apply;
    for (int number : {1, 2, 4, 5, 6}) {
        clsApplyObj entry;
        entry.iObjIdx = static_cast<int16_t>(0x2000 + number);
        entry.iValue = 500 + number;
        apply << entry;
    }
    const qsizetype from = mark();
    qsizetype toldInTheStop = -1;
    bool applied = true;
    const bool stopped = whenSeen(
        [&] { applied = modMain::DoApply(apply); }, from, [](const Frame &f) { return f.request && f.object == 0x2004 && !f.data.isEmpty(); },
        [&] {
            velocity->cmdStop->click();
            toldInTheStop = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(applied);
    EXPECT_EQ(toldInTheStop, 1) << "the Stop's failure was not told before the Stop returned";
    EXPECT_EQ(told(), (QStringList{StopFailed, QStringLiteral("Failed to set P5 to 505, P6 to 506\r\n"
                                                              "The writing ended at your command: not every value was written.")}))
        << told().join(QStringLiteral(" | ")).toStdString();
    const QList<Frame> frames = framesSince(from);
    const qsizetype stop = find(frames, 0, [](const Frame &f) { return f.Is(Controlword, StopData); });
    ASSERT_GE(stop, 0);
    const qsizetype written = find(frames, stop, [](const Frame &f) { return f.request && !f.data.isEmpty() && f.object != Controlword; });
    EXPECT_LT(written, 0) << frames[written].text().toStdString() << " was written after the Stop";
    EXPECT_TRUE(driveEnabled());
}

// Set Mode and a start of the motor ask the user and pause between their
// requests. What begins meanwhile would run on top of them and hold their
// next step and their failure until it had returned: the recorder reading
// its samples (200 reads), an upload (some 250). It waits instead, or is
// refused, and the command goes on at once.
enum class Given { SetMode, Start };

void PrintTo(Given given, std::ostream *out)
{
    *out << (given == Given::SetMode ? "SetMode" : "Start");
}

class CommandPause : public BusyLine, public testing::WithParamInterface<Given> {
protected:
    void SetUp() override
    {
        // The drive records for 800 ms after the recorder's start.
        ASSERT_NO_FATAL_FAILURE(startDrive({QStringLiteral("--record-ms"), QStringLiteral("800")}));
        velocity = shown<RemoteScreen>("frmVelocity");
        ASSERT_NE(velocity, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    // Set Mode, or the velocity screen's Run.
    void give() const { button(velocity, GetParam() == Given::SetMode ? "cmdSetMode" : "cmdRun")->click(); }
    // The reads of objects first to last the drive received since at.
    int readsSince(qsizetype at, int first, int last) const
    {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(at));
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [first, last](const DriveLink::Request &r) {
            return r.data.isEmpty() && r.object >= first && r.object <= last;
        }));
    }
    int sampleReadsSince(qsizetype at) const { return readsSince(at, P400 + 5, P400 + 6); }

    RemoteScreen *velocity = nullptr;
};

// The drive is not in remote mode: Set Mode asks to set it, the start asks
// to set it and the mode. While the question is shown the recording ends
// and the program polls the recorder stopped; then the drive refuses remote
// mode. The user reads of that before the recorder reads a sample, and the
// recorder reads them all once the command has returned.
TEST_P(CommandPause, TheRecordersReadOutWaitsUntilTheCommandHasReturned)
{
    gOnlineWindows.Add(QStringLiteral("frmRecorder"), [] { return ChildWindow::Load<frmRecorder>(); });
    const QPointer<frmRecorder> recorder = static_cast<frmRecorder *>(gOnlineWindows.Item(QStringLiteral("frmRecorder")));
    recorder->ShowForm();
    recorder->findChild<QComboBox *>(QStringLiteral("cmbSelect1"))->setCurrentIndex(2);
    recorder->findChild<QComboBox *>(QStringLiteral("cmbSelect2"))->setCurrentIndex(3);
    button(recorder, "cmdRecorderStart")->click();
    ASSERT_TRUE(recorder->RecordingBusy());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x2016.0 code=0x08000022")));
    const qsizetype from = mark();
    bool polledStopped = false;
    prompt->answerMsgBox(GetParam() == Given::SetMode ? Mb::OK : Mb::Yes, [&] {
        if (!DriveLink::waitFor([this] { return driveValue(QStringLiteral("0x2190")) == 0; }, 5000))
            return;
        const qsizetype over = mark();
        polledStopped = DriveLink::waitFor([&] { return readsSince(over, P400, P400) >= 3; }, 5000);
    });
    int samplesAtBox = -1;
    prompt->answerMsgBox(Mb::OK, [&] { samplesAtBox = sampleReadsSince(from); });
    prompt->answerFurtherMsgBoxes(Mb::OK);
    give();
    ASSERT_TRUE(polledStopped);
    EXPECT_EQ(told().mid(1), (QStringList{QStringLiteral("Failed to write P22 to 3"), QStringLiteral("Failed to set Remote Mode.")}))
        << told().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(samplesAtBox, 0) << "the recorder read its samples inside the command, before its failure was told";
    ASSERT_TRUE(DriveLink::waitFor([&] { return !recorder->RecordingBusy(); }, 15000));
    EXPECT_EQ(recorder->findChild<QLabel *>(QStringLiteral("lblRecState"))->text(), QStringLiteral("Ready"));
    EXPECT_EQ(sampleReadsSince(from), 200);
}

// The drive runs in remote mode, in profile velocity mode: Set Mode and the
// start to velocity mode stop it first and pause. In that pause the user
// chooses Actions > Upload. The drive refuses the mode: the command writes
// it before the upload reads anything, and tells its failure.
TEST_P(CommandPause, AnUploadBegunInItsPauseDoesNotHoldIt)
{
    gRS232->WriteValue(RemoteModeParam, 0, 3, 2);
    gRS232->WriteValue(Controlword, 0, 0x06, 2);
    gRS232->WriteValue(DriveObject::ModesOfOperation, 0, 3, 1);
    gRS232->WriteValue(Controlword, 0, 0x07, 2);
    gRS232->WriteValue(Controlword, 0, 0x0F, 2);
    int32_t mode = 0;
    int16_t length = 0;
    gRS232->ReadValue(DriveObject::ModesOfOperationDisplay, 0, mode, length);
    ASSERT_EQ(mode, 3);
    ASSERT_TRUE(DriveLink::waitFor([this] { return driveEnabled(); }, 3000));
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort obj=0x6060.0 code=0x08000022")));
    if (GetParam() == Given::Start)
        prompt->answerMsgBox(Mb::Yes);
    // The upload's questions end it.
    prompt->answerFurtherMsgBoxes(Mb::Cancel);
    const qsizetype from = mark();
    bool uploaded = false;
    whileRunning([this] { give(); }, [&] {
        // The drive's answer to the shutdown is in, and no call waits.
        if (find(framesSince(from), 0, [](const Frame &f) { return !f.request && f.object == Controlword; }) < 0
            || gRS232->CommPending())
            return false;
        uploaded = true;
        MainCommands::mnuAUpload_Click();
        return true;
    });
    ASSERT_TRUE(uploaded);
    const QList<Frame> frames = framesSince(from);
    const qsizetype modeWrite = find(frames, 0, [](const Frame &f) { return f.request && f.object == DriveObject::ModesOfOperation; });
    ASSERT_GE(modeWrite, 0);
    const qsizetype read = find(frames, 0, [](const Frame &f) { return f.request && f.data.isEmpty() && f.object >= 0x2000 && f.object <= 0x23FF; });
    EXPECT_TRUE(read < 0 || read > modeWrite) << "the upload read " << frames[read].text().toStdString() << " before the command's mode";
    EXPECT_TRUE(told().contains(QStringLiteral("Failed to write Object 6060h to 02h"))) << told().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SetModeOrStart, CommandPause, testing::Values(Given::SetMode, Given::Start),
                         [](const testing::TestParamInfo<Given> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
