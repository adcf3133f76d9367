// The start procedure, the connection to a drive, the upload of every
// parameter value and the exit, against the virtual drive.
#include "DefaultSetView.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommIndicator.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/windows/frmCommSettings.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "params/windows/ConfigWindow.h"
#include "platform/PrivateProfile.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "shell/frmMain.h"
#include "shell/frmNoComm.h"
#include "shell/frmProgress.h"
#include "shell/frmVBLM_RTS.h"
#include "shell/modMain.h"
#include "support/DriveLink.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/VirtualDrive.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString CrLf = QStringLiteral("\r\n");

using DriveLink::Request;
using DriveLink::requests;
using DriveLink::requestsWithoutResends;

QStringList p997Writes(const QList<Request> &list)
{
    QStringList writes;
    for (const Request &r : list) {
        if (r.object == DriveObject::MaintenanceRegister && !r.data.isEmpty())
            writes.append(r.data);
    }
    return writes;
}

VirtualDrive::Options driveOf(const QString &descFile, const QStringList &faults = {})
{
    VirtualDrive::Options options;
    options.descFile = QStringLiteral(CORVANE_BIN_DIR "/") + descFile;
    options.faults = faults;
    return options;
}

// A prompt service whose question after a failed parameter read fails with
// a run-time error, as any fault inside the upload might.
class FailingPrompt : public ScriptedPrompt {
public:
    int MsgBox(const QString &text, int buttons, const QString &title) override
    {
        if (text.startsWith(QStringLiteral("Can not read P")))
            throw RuntimeError(ErrNo::Program, QStringLiteral("fault inside the upload"));
        return ScriptedPrompt::MsgBox(text, buttons, title);
    }
};

// The main window's lamp, watched on its way there: every colour the
// communication object gives it.
class LampWatch : public CommIndicator {
public:
    explicit LampWatch(CommIndicator &shown)
        : m_shown(shown)
    {
        CommIndicator::install(this);
    }
    ~LampWatch() override { CommIndicator::install(&m_shown); }
    LampWatch(const LampWatch &) = delete;
    LampWatch &operator=(const LampWatch &) = delete;

    QStringList colors;

    void SetCommLedColor(const QColor &color) override
    {
        colors << color.name();
        m_shown.SetCommLedColor(color);
    }
    QColor CommLedColor() const override { return m_shown.CommLedColor(); }
    void SetCommLedVisible(bool visible) override { m_shown.SetCommLedVisible(visible); }
    bool CommLedVisible() const override { return m_shown.CommLedVisible(); }
    void SetCommStateText(const QString &text) override { m_shown.SetCommStateText(text); }
    QString CommStateText() const override { return m_shown.CommStateText(); }
    void SetCaption() override { m_shown.SetCaption(); }

private:
    CommIndicator &m_shown;
};

// COM1 stands for a device that is not there while the object lives.
class MissingCom1 {
public:
    MissingCom1() { qputenv("CORVANE_COM1", "/nonexistent/tty-corvane"); }
    ~MissingCom1()
    {
        if (m_saved.isEmpty())
            qunsetenv("CORVANE_COM1");
        else
            qputenv("CORVANE_COM1", m_saved);
    }
    MissingCom1(const MissingCom1 &) = delete;
    MissingCom1 &operator=(const MissingCom1 &) = delete;

private:
    QByteArray m_saved = qgetenv("CORVANE_COM1");
};

class StartupDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        QFile::remove(PrivateProfile::FilePath(QStringLiteral("Corvane.ini")));
        // The main window exists before the start procedure, so that the
        // progress window can be watched from the first percentage on.
        main = new frmMain;
        modMain::ShowProgress(0);
        modMain::ShowProgress(-1);
        QProgressBar *bar = main->findChild<frmProgress *>()->pgbProgress;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, bar](int value) {
            progress.append({value, bar->window()->windowTitle()});
        });
    }

    void TearDown() override
    {
        if (gRS232) {
            gRS232->RunComm(false);
            gRS232.reset();
        }
        gOnlineWindows.Clear();
        gConfigWindows.Clear();
        delete main.data();
        runDeletions();
        gParamSet.reset();
        gPollObjs.clear();
        CommWindows::install(nullptr);
    }

    bool pollingOn() const { return gRS232 && gRS232->objTLComm().PollInterval() == gPollInterval; }

    frmNoComm *noCommDialog() const { return main ? main->findChild<frmNoComm *>() : nullptr; }

    // The drive's values of every parameter of the loaded set, signed.
    std::map<int, int> driveValues(VirtualDrive &drive) const
    {
        std::map<int, int> values;
        for (int i = 0; i < gParamSet->colParams().count(); ++i) {
            const int number = gParamSet->colParams().at(i)->iParNum();
            values[number] = drive.signedParameter(number);
        }
        return values;
    }

    std::map<int, int> programValues() const
    {
        std::map<int, int> values;
        for (int i = 0; i < gParamSet->colParams().count(); ++i)
            values[gParamSet->colParams().at(i)->iParNum()] = gParamSet->colParams().at(i)->iValue();
        return values;
    }

    struct Progress {
        int percent;
        QString caption;
    };
    QPointer<frmMain> main;
    QList<Progress> progress;
};

} // namespace

TEST_F(StartupDrive, WithoutADriveTheProgramRunsOfflineAfterTheNoCommunicationDialog)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini"), {QStringLiteral("drop")}));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();

    modMain::Main();

    ASSERT_NE(noCommDialog(), nullptr);
    EXPECT_TRUE(noCommDialog()->Visible());
    EXPECT_FALSE(gOnline);
    EXPECT_FALSE(gStarting);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->CommLedVisible());
    ASSERT_TRUE(gRS232);
    EXPECT_FALSE(gRS232->CommOn());
    EXPECT_TRUE(DriveLink::shownOnlineWindows().isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
    // Eleven tries, each with the engine's repetitions.
    int p998Reads = 0;
    for (const Request &r : requests(drive.logText()))
        p998Reads += r.object == DriveObject::DeviceType ? 1 : 0;
    EXPECT_EQ(p998Reads, 11 * (gRS232->objTLComm().MaxRetry() + 1));

    // Offline the program still ends as usual.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(gTerminating);
    EXPECT_FALSE(gRS232);
}

TEST_F(StartupDrive, RunCommunicationInTheNoCommunicationDialogConnectsOnceTheDriveAnswers)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini"), {QStringLiteral("drop")}));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    modMain::Main();
    ASSERT_NE(noCommDialog(), nullptr);
    ASSERT_FALSE(gOnline);

    ASSERT_TRUE(drive.command(QStringLiteral("fault clear all")).startsWith(QStringLiteral("ok")));
    noCommDialog()->cmdGoOnline->click();

    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(noCommDialog() == nullptr || noCommDialog()->IsUnloaded());
    EXPECT_EQ(gParamSet->iParSetNo(), 12);
    EXPECT_FALSE(DriveLink::shownOnlineWindows().isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(StartupDrive, APortThatCannotBeOpenedIsReportedWithoutTheNoCommunicationDialog)
{
    ScriptedPromptInstaller prompt;
    const MissingCom1 missing;
    prompt->answerMsgBox(Mb::OK);

    modMain::Main();

    EXPECT_EQ(noCommDialog(), nullptr);
    EXPECT_FALSE(gOnline);
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("/nonexistent/tty-corvane")))
        << prompt->calls()[0].text.toStdString();
}

TEST_F(StartupDrive, StartUpReadsEveryValueOnceWithProgressAndOpensTheDefaultWindows)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    ASSERT_EQ(drive.command(QStringLiteral("set P1 1234")), QStringLiteral("ok"));
    ASSERT_EQ(drive.command(QStringLiteral("set P2 65000")), QStringLiteral("ok"));

    modMain::Main();

    EXPECT_TRUE(gOnline);
    EXPECT_FALSE(gStarting);
    EXPECT_FALSE(gSuspendUpdates);
    EXPECT_TRUE(pollingOn());
    EXPECT_EQ(gParamSet->iParSetNo(), 12);
    EXPECT_EQ(noCommDialog(), nullptr);
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(DriveLink::shownOnlineWindows(), (QStringList{"frmDisplay", "frmTerminal", "frmCtrlScheme", "frmParamList"}));
    EXPECT_EQ(gParamSet->Param(0x2001)->iValue(), 1234);
    EXPECT_EQ(gParamSet->Param(0x2002)->iValue(), 65000 - 65536);
    EXPECT_EQ(programValues(), driveValues(drive));

    // Between opening and closing the internal values every parameter is
    // read once, in file order, and nothing else is asked.
    const QList<Request> log = requestsWithoutResends(drive.logText());
    EXPECT_EQ(p997Writes(log), (QStringList{"56 49", "00 00"}));
    QList<int> uploaded;
    bool open = false;
    for (const Request &r : log) {
        if (r.object == DriveObject::MaintenanceRegister && !r.data.isEmpty()) {
            open = !open;
            continue;
        }
        if (open)
            uploaded.append(r.object);
    }
    QList<int> expected;
    for (int i = 0; i < gParamSet->colParams().count(); ++i)
        expected.append(gParamSet->colParams().at(i)->iObjIdx());
    EXPECT_EQ(uploaded, expected);

    // The upload's progress climbs to 100 under its caption; then the window is hidden.
    QList<int> percents;
    for (const Progress &p : progress) {
        if (p.caption == QStringLiteral("Reading All Parameters..."))
            percents.append(p.percent);
    }
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(main->findChild<frmProgress *>()->isHidden());
}

// A new user's first start at the main window's first size, in either
// language: the default windows show every button, the display whole with
// its keys and the terminal with all its rows, over a list filled by the
// upload.
class FirstStartDrive : public StartupDrive, public ::testing::WithParamInterface<int> {
protected:
    // The start procedure in the test's language against a drive of set 12.
    void startFirstTime(VirtualDrive &drive)
    {
        useLanguage(GetParam());
        ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
        modMain::Main();
        // The area shows or drops its scroll bars once control is back in the event loop.
        QCoreApplication::processEvents();
        ASSERT_TRUE(gOnline);
    }

    void expectTheDefaultSetUncovered() const
    {
        EXPECT_EQ(DriveLink::shownOnlineWindows(),
                  (QStringList{"frmDisplay", "frmTerminal", "frmCtrlScheme", "frmParamList"}));
        const QStringList hidden = DefaultSetView::hiddenParts(main->mdiArea());
        EXPECT_TRUE(hidden.isEmpty()) << "covered or cut off: " << hidden.join(QStringLiteral(", ")).toStdString();
    }
};

TEST_P(FirstStartDrive, TheDefaultWindowsCoverNoButtonTheDisplayOrTheTerminalRows)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_NO_FATAL_FAILURE(startFirstTime(drive));
    expectTheDefaultSetUncovered();
}

// The default windows shown again, by Options > Communication > OK (which
// reconnects) and by Options > Language > OK into either language, keep the
// first start's arrangement: no button, key or terminal row comes under
// another window.
TEST_P(FirstStartDrive, TheDefaultWindowsStayUncoveredWhenAReconnectionOrALanguageChangeShowsThemAgain)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_NO_FATAL_FAILURE(startFirstTime(drive));

    const auto reconnect = [this] {
        main->mnuOComm->trigger();
        auto *dialog = main->findChild<frmCommSettings *>();
        ASSERT_NE(dialog, nullptr);
        dialog->cmdOK->click();
    };
    const auto chooseLanguage = [this, &prompt](int language) {
        prompt->answerDialog([language](QDialog &dialog) {
            auto &choice = dynamic_cast<frmVBLM_RTS &>(dialog);
            choice.lstLanguages->setCurrentRow(language - 1);
            QTest::mouseClick(choice.cmdOK, Qt::LeftButton);
        });
        main->mnuOLanguage->trigger();
    };
    const int other = GetParam() == 1 ? 2 : 1;
    const struct {
        const char *step;
        std::function<void()> run;
        int language;
    } steps[] = {
        {"Communication OK", reconnect, GetParam()},
        {"Language OK, the other language", [&] { chooseLanguage(other); }, other},
        {"Communication OK in the other language", reconnect, other},
        {"Language OK, the same language", [&] { chooseLanguage(other); }, other},
        {"Language OK, back", [&] { chooseLanguage(GetParam()); }, GetParam()},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        runDeletions();
        QCoreApplication::processEvents();
        ASSERT_TRUE(gOnline);
        EXPECT_EQ(gLanguage, s.language);
        expectTheDefaultSetUncovered();
    }
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
}

// Every later start, with the settings of the exit before it kept, shows the
// default windows where the user left them and stacked as at the first
// start: the control scheme under the terminal, no button, key or terminal
// row covered.
TEST_P(FirstStartDrive, AStartWithTheSettingsKeptShowsTheWindowsAsTheFirstStart)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_NO_FATAL_FAILURE(startFirstTime(drive));
    const auto places = [] {
        QStringList shown;
        for (const QString &name : DriveLink::shownOnlineWindows()) {
            const QRect frame = gOnlineWindows.Item(name)->parentWidget()->geometry();
            shown.append(QStringLiteral("%1 %2,%3 %4x%5")
                             .arg(name)
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(frame.width())
                             .arg(frame.height()));
        }
        return shown;
    };
    const QStringList firstPlaces = places();

    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(main->close());
        delete main.data();
        runDeletions();
        gTerminating = false;
        gAbort = false;
        main = new frmMain;
        modMain::Main();
        QCoreApplication::processEvents();
        ASSERT_TRUE(gOnline);
        EXPECT_EQ(places(), firstPlaces);
        expectTheDefaultSetUncovered();
    }
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStartDrive, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 2 ? "German" : "English");
                         });

TEST_F(StartupDrive, StartUpListsTheSampleMotorFilesInBothMotorFileMenus)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();

    modMain::Main();

    ASSERT_TRUE(gOnline);
    const QString samples = QStringLiteral("87 Hz/KD90-4 1.5kW 87Hz|KD80-4 0.75kW|KD90-4 1.5kW");
    // File > Load Motor File, which the toolbar's Motor Files button opens
    // too, and the motor pop-up menu.
    for (const QVector<QAction *> *items : {&main->mnuFLMotorFile, &main->mnuPCMFile}) {
        QStringList listed;
        for (const QAction *item : *items) {
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
            listed.append(item->text());
        }
        EXPECT_EQ(listed.join(QLatin1Char('|')), samples);
    }
    for (QAction *item : main->mnuFLMotorFile)
        EXPECT_TRUE(main->mnuFMotorFile->actions().contains(item)) << item->text().toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(StartupDrive, ADriveOfAnotherSetIsReloadedAndTheSameSetOnlyGetsItsMaintenanceStateAgain)
{
    ScriptedPromptInstaller prompt;
    auto first = std::make_unique<VirtualDrive>(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(first->start()) << first->errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);
    ASSERT_EQ(gParamSet->iParSetNo(), 12);
    // The first drive is taken away: the program says so once.
    const QString firstDevice = first->devicePath();
    prompt->answerMsgBox(Mb::OK);
    first.reset();
    ASSERT_TRUE(DriveLink::waitFor([&] { return !prompt->calls().isEmpty(); }, 5000));
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The serial device is no longer there: ") + firstDevice + CrLf
                                           + QStringLiteral("Communication stopped. Start it again when the device is back."));
    EXPECT_FALSE(gOnline);

    VirtualDrive other(driveOf(QStringLiteral("QLPar003.ini")));
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();
    EXPECT_TRUE(modMain::ConnectToNode(1, false));
    EXPECT_TRUE(gOnline);
    EXPECT_EQ(gParamSet->iParSetNo(), 3);
    EXPECT_EQ(programValues(), driveValues(other));
    EXPECT_EQ(p997Writes(requestsWithoutResends(other.logText())), (QStringList{"56 49", "00 00"}));

    // The same set again: no description loaded, no value read, only the
    // maintenance state written, whichever it is.
    const struct {
        bool maintMode;
        const char *written;
    } table[] = {{false, "00 00"}, {true, "54 4D"}};
    for (const auto &row : table) {
        gMaintMode = row.maintMode;
        const std::shared_ptr<clsParamTag> before = gParamSet->colParams().at(0);
        const qsizetype logged = requestsWithoutResends(other.logText()).size();
        progress.clear();
        EXPECT_TRUE(modMain::ConnectToNode(1, false));
        EXPECT_TRUE(gOnline);
        EXPECT_EQ(gMaintMode, row.maintMode);
        EXPECT_EQ(gParamSet->colParams().at(0), before);
        EXPECT_TRUE(progress.isEmpty());
        const QList<Request> since = requestsWithoutResends(other.logText()).mid(logged);
        EXPECT_EQ(p997Writes(since), QStringList{QString::fromLatin1(row.written)});
        for (const Request &r : since)
            EXPECT_TRUE(r.object == DriveObject::MaintenanceRegister || r.data.isEmpty()) << std::hex << r.object;
    }
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(StartupDrive, DroppedAndLateAnswersAreRepeatedWithoutLosingOrShiftingAValue)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);

    // Every parameter gets a value of its own, so a value taken for its
    // neighbour shows; node, baud code, the values the drive computes and
    // the control mode (the control scheme has a diagram for modes 0 to 5
    // only) keep theirs.
    const QList<int> keep{23, 200, 201, 247, 405, 406, 997, 998, 999};
    for (int i = 0; i < gParamSet->colParams().count(); ++i) {
        const int number = gParamSet->colParams().at(i)->iParNum();
        if (keep.contains(number))
            continue;
        drive.setParameter(number, 7 * number + 11);
    }
    const int first = gParamSet->colParams().at(0)->iObjIdx();
    const int third = gParamSet->colParams().at(2)->iObjIdx();
    const int fifth = gParamSet->colParams().at(4)->iObjIdx();
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x%1 count=2").arg(first, 4, 16, QLatin1Char('0')))
                    .startsWith(QStringLiteral("ok")));
    ASSERT_TRUE(drive.command(QStringLiteral("fault add delay ms=150 obj=0x%1 count=1").arg(third, 4, 16, QLatin1Char('0')))
                    .startsWith(QStringLiteral("ok")));
    ASSERT_TRUE(drive.command(QStringLiteral("fault add duplicate obj=0x%1 count=1").arg(fifth, 4, 16, QLatin1Char('0')))
                    .startsWith(QStringLiteral("ok")));
    const qsizetype logged = drive.mark();

    EXPECT_TRUE(gParamSet->UpLoad());

    EXPECT_EQ(programValues(), driveValues(drive));
    // The first value is asked for once; the engine sent it again after each
    // dropped answer (and once more whenever an answer came too late).
    const auto reads = [first](const QList<Request> &list) {
        return std::count_if(list.begin(), list.end(), [first](const Request &r) { return r.object == first; });
    };
    EXPECT_EQ(reads(requestsWithoutResends(drive.logText(), logged)), 1);
    EXPECT_GE(reads(requests(drive.logText().mid(logged))), 3);
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_FALSE(gSuspendUpdates);
    EXPECT_TRUE(pollingOn());
}

// A drive that answers the read of P1 without data bytes has answered it,
// but given no value: the upload goes on to its end without asking whether
// to and reads P1 once, and P1 shows not read, in the parameter list too,
// and stays out of a saved file.
TEST_F(StartupDrive, AReadAnswerWithoutDataIsNoValueAndTheUploadGoesOn)
{
    ScriptedPromptInstaller prompt;
    // Whatever the start asks is answered so that it goes on, and read below.
    prompt->answerFurtherMsgBoxes(Mb::OK);
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini"), {QStringLiteral("nodata obj=0x2001")}));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    drive.setParameter(1, 1234);

    modMain::Main();

    EXPECT_TRUE(gOnline);
    QStringList asked;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        asked << call.text;
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(gParamSet->Param(0x2001)->fValueRead());
    std::map<int, int> expected = driveValues(drive);
    std::map<int, int> held = programValues();
    expected.erase(1);
    held.erase(1);
    EXPECT_EQ(held, expected);
    const QString log = drive.logText();
    const int p1Reads = DriveLink::requestsFor(log, 0x2001, 0);
    EXPECT_GE(p1Reads, 1);
    EXPECT_EQ(DriveLink::requestsFor(requestsWithoutResends(log), 0x2001, 0), p1Reads) << "P1 read again";

    auto *list = dynamic_cast<frmParamList *>(gOnlineWindows.IfLoaded(QStringLiteral("frmParamList")));
    ASSERT_NE(list, nullptr);
    const QList<QTreeWidgetItem *> rows = list->lvwParams->findItems(QStringLiteral("1"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->text(2), QStringLiteral("not read"));

    // No upload before saving; OK to the parameters left out.
    prompt->answerMsgBox(Mb::No);
    prompt->answerMsgBox(Mb::OK);
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.txt"));
    modFile::WriteTextFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(saved.readAll()).split(CrLf);
    EXPECT_TRUE(lines.contains(QStringLiteral("; Not read from the drive, so not in this file: P1")));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const QString &line) { return line.startsWith(QStringLiteral("1\t")); }));
}

// The user's Set Mode given while the upload reads every value writes the
// control location P22 and the mode of operation: what the program holds of
// them afterwards is what the drive holds, whether the command came while
// the upload read P22 itself or after.
TEST_F(StartupDrive, ASetModeDuringTheUploadLeavesWhatTheDriveHolds)
{
    ScriptedPromptInstaller prompt;
    prompt->answerFurtherMsgBoxes(Mb::OK);
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);
    const int32_t velocityMode = 2;
    for (const int16_t at : {DriveObject::ControlLocation, static_cast<int16_t>(DriveObject::ControlLocation + 1)}) {
        SCOPED_TRACE(at);
        drive.commandOk(QStringLiteral("keypad P22 0"));
        const qsizetype from = drive.mark();
        bool given = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const QList<Request> sent = requests(drive.logText().mid(from));
            if (given || std::none_of(sent.begin(), sent.end(), [at](const Request &r) { return r.object == at; }))
                return;
            given = true;
            modCANobjects::UserCommand(modCANobjects::Command::SetMode, [velocityMode](const Caller &by) {
                modCANobjects::SetModeOfOp(velocityMode, false, nullptr, by);
            });
        });
        user.start(1);
        EXPECT_TRUE(gParamSet->UpLoad());
        user.stop();
        ASSERT_TRUE(given);
        const clsParamTag &location = *gParamSet->Param(DriveObject::ControlLocation);
        EXPECT_EQ(drive.command(QStringLiteral("get P22")), QStringLiteral("ok 3"));
        EXPECT_TRUE(location.fValueRead());
        EXPECT_EQ(location.iValue(), 3);
        const clsObjTag &shown = gCANObjects.item(modCANobjects::ObjKey(DriveObject::ModesOfOperationDisplay, 0));
        EXPECT_TRUE(shown.fKnown);
        EXPECT_EQ(shown.iValue, velocityMode);
        EXPECT_EQ(drive.command(QStringLiteral("get 0x6061")), QStringLiteral("ok 2"));
    }
}

// A drive that answers the polls of P999 without data bytes answers them:
// no poll of the register is sent again, none fails, the lamp stays green.
TEST_F(StartupDrive, PollsOfP999AnsweredWithoutDataNeverFail)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);
    ASSERT_TRUE(pollingOn());
    ASSERT_TRUE(drive.command(QStringLiteral("fault add nodata obj=0x23E7")).startsWith(QStringLiteral("ok ")));
    const qsizetype from = drive.mark();
    const LampWatch lamp(*main);

    ASSERT_TRUE(DriveLink::waitForPollCycles([&drive] { return drive.logText(); }, 5));

    const QString log = drive.logText();
    const int polls = DriveLink::requestsFor(log.mid(from), DriveObject::ChangedParameter, 0);
    EXPECT_GE(polls, 4);
    EXPECT_EQ(DriveLink::requestsFor(requestsWithoutResends(log, from), DriveObject::ChangedParameter, 0), polls)
        << "a poll of P999 sent again";
    QStringList notGreen = lamp.colors;
    notGreen.removeAll(QColor(0, 255, 0).name());
    EXPECT_TRUE(notGreen.isEmpty()) << notGreen.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(gCommState, -1);
    EXPECT_EQ(main->CommLedColor(), QColor(0, 255, 0));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(StartupDrive, ADriveThatVanishesMidUploadIsToldOnceAndLeavesPollingAndUpdatesOn)
{
    ScriptedPromptInstaller prompt;
    auto drive = std::make_unique<VirtualDrive>(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive->start()) << drive->errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);
    const QString device = drive->devicePath();

    QProgressBar *bar = main->findChild<frmProgress *>()->pgbProgress;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&drive](int value) {
        if (value >= 30 && drive)
            drive.reset();
    });
    prompt->answerMsgBox(Mb::OK);

    EXPECT_FALSE(gParamSet->UpLoad());

    EXPECT_EQ(drive, nullptr);
    ASSERT_EQ(prompt->calls().size(), 1) << "no question per parameter";
    const ScriptedPrompt::Call &told = prompt->calls()[0];
    EXPECT_EQ(told.text, QStringLiteral("The serial device is no longer there: ") + device + CrLf
                             + QStringLiteral("Communication stopped. Start it again when the device is back."));
    EXPECT_EQ(told.buttons, Mb::OKOnly | Mb::Exclamation);
    EXPECT_FALSE(gOnline);
    EXPECT_FALSE(gSuspendUpdates);
    EXPECT_TRUE(pollingOn());
    EXPECT_TRUE(main->findChild<frmProgress *>()->isHidden());
}

TEST_F(StartupDrive, ARunTimeErrorInsideTheUploadStillRestoresUpdatesPollingAndTheInternalValues)
{
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    {
        ScriptedPromptInstaller prompt;
        modMain::Main();
        ASSERT_TRUE(gOnline);
    }
    const int third = gParamSet->colParams().at(2)->iObjIdx();
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x%1").arg(third, 4, 16, QLatin1Char('0')))
                    .startsWith(QStringLiteral("ok")));
    const qsizetype logged = requestsWithoutResends(drive.logText()).size();
    PromptService::install(std::make_unique<FailingPrompt>());

    EXPECT_THROW(gParamSet->UpLoad(), RuntimeError);

    PromptService::install(nullptr);
    EXPECT_FALSE(gSuspendUpdates);
    EXPECT_TRUE(pollingOn());
    EXPECT_TRUE(main->findChild<frmProgress *>()->isHidden());
    EXPECT_EQ(p997Writes(requestsWithoutResends(drive.logText()).mid(logged)), (QStringList{"56 49", "00 00"}));
}

TEST_F(StartupDrive, ExitWhileATransferIsPendingIsRefusedOtherwiseSettingsAreSavedAndTheProgramEnds)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    modMain::Main();
    ASSERT_TRUE(gOnline);

    // A slow answer the engine waits for: the transfer stays pending.
    gRS232->objTLComm().setTimeOutInterval(1000);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add delay ms=400 obj=0x2001 count=1")).startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::OK);
    bool closed = true;
    QTimer::singleShot(100, main, [&] { closed = main->close(); });
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_FALSE(closed);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Communication pending.") + CrLf + QStringLiteral("Please stop communication before terminating!"));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_TRUE(prompt->calls()[0].title.isEmpty());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(gTerminating);
    ASSERT_TRUE(gRS232);

    gNodeAdr = 1;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(gTerminating);
    EXPECT_TRUE(gAbort);
    EXPECT_FALSE(gRS232);
    EXPECT_TRUE(gOnlineWindows.LoadedWindows().isEmpty());
    const QString file = PrivateProfile::FilePath(QStringLiteral("Corvane.ini"));
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), 0, file), 1);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmDisplay_Visible"), 0, file), -1);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRecorder_Visible"), 1, file), 0);
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The session ends (a logout's SIGTERM, Ctrl+C) while the start-up waits for
// the user: at the language question of a first start, or at a box about the
// settings file. The start goes no further: no main window, no further box
// nobody would answer, no port opened, and the settings stay as they were.
class SessionEndAtStartUp : public StartupDrive, public ::testing::WithParamInterface<bool> {};

TEST_P(SessionEndAtStartUp, StartsNothingMore)
{
    const bool atLanguage = GetParam();
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(driveOf(QStringLiteral("QLPar012.ini")));
    ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
    const QString file = PrivateProfile::FilePath(QStringLiteral("Corvane.ini"));
    // A rate cut short, told at the start; with the port that cannot open,
    // whatever follows the end would ask more.
    const QByteArray users = "[RS232 Settings]\nBaudrate=9\n";
    {
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(users);
    }
    const MissingCom1 missing;
    if (atLanguage) {
        gLanguage = 0;
        prompt->answerDialog([](QDialog &dialog) {
            modMain::SessionEnd();
            dialog.hide();
        });
    } else {
        prompt->answerMsgBox(Mb::OK, [] { modMain::SessionEnd(); });
    }
    prompt->answerFurtherMsgBoxes(Mb::OK);

    modMain::Main();

    EXPECT_TRUE(gTerminating);
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(noCommDialog(), nullptr);
    EXPECT_TRUE(!gRS232 || !gRS232->CommOn());
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), users);
    // The end left every event loop; the test's own go on once a main loop
    // has run and ended.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

INSTANTIATE_TEST_SUITE_P(Questions, SessionEndAtStartUp, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "AtTheLanguageQuestion" : "AtASettingsBox");
                         });
