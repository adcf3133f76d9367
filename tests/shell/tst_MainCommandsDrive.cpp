// The main window's commands against the virtual drive: maintenance mode
// through the password dialog, stopping and starting communication, and
// Actions > Upload.
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/windows/frmCommSettings.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/frmProgress.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/VirtualDrive.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using DriveLink::Request;
using DriveLink::requests;

QStringList p997Writes(const QString &log)
{
    QStringList writes;
    for (const Request &r : DriveLink::requestsWithoutResends(log)) {
        if (r.object == DriveObject::MaintenanceRegister && !r.data.isEmpty())
            writes.append(r.data);
    }
    return writes;
}

int p998Reads(const QString &log)
{
    int reads = 0;
    for (const Request &r : requests(log))
        reads += r.object == DriveObject::DeviceType ? 1 : 0;
    return reads;
}

class MainCommandsDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        QFile::remove(PrivateProfile::FilePath(QStringLiteral("Corvane.ini")));
        main = new frmMain;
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

    // Starts the program against drive and waits until it is online.
    void startOnline(VirtualDrive &drive)
    {
        ASSERT_TRUE(drive.start()) << drive.errorString().toStdString();
        modMain::Main();
        ASSERT_TRUE(gOnline);
    }

    // Answers the password dialog with typed, then OK; a refused entry is
    // followed by Cancel.
    static void typePassword(ScriptedPrompt &prompt, const QString &typed)
    {
        prompt.answerDialog([typed](QDialog &dialog) {
            auto &password = dynamic_cast<frmPassword &>(dialog);
            QTest::keyClicks(password.txtPassword, typed);
            password.cmdOK->click();
            if (password.isVisible())
                password.cmdCancel->click();
        });
    }

    QPointer<frmMain> main;
};

VirtualDrive::Options sampleDrive()
{
    VirtualDrive::Options options;
    options.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
    return options;
}

TEST_F(MainCommandsDrive, MaintenanceModeIsTurnedOnThroughThePasswordAndOffWithoutIt)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    const int writesBefore = p997Writes(drive.logText()).size();

    // A wrong code changes nothing.
    typePassword(*prompt, QStringLiteral("12345"));
    main->mnuOMaintMode->trigger();
    EXPECT_FALSE(gMaintMode);
    EXPECT_FALSE(main->mnuOMaintMode->isChecked());
    EXPECT_EQ(p997Writes(drive.logText()).size(), writesBefore);

    typePassword(*prompt, frmPassword::MaintAccessCode());
    main->mnuOMaintMode->trigger();
    EXPECT_TRUE(gMaintMode);
    EXPECT_TRUE(main->mnuOMaintMode->isChecked());
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" - Maintenance Mode ON")))
        << main->windowTitle().toStdString();
    EXPECT_EQ(p997Writes(drive.logText()).mid(writesBefore), QStringList{"54 4D"});

    // Turning it off asks nothing.
    main->mnuOMaintMode->trigger();
    EXPECT_FALSE(gMaintMode);
    EXPECT_FALSE(main->mnuOMaintMode->isChecked());
    EXPECT_FALSE(main->windowTitle().contains(QStringLiteral("Maintenance")));
    EXPECT_EQ(p997Writes(drive.logText()).mid(writesBefore), (QStringList{"54 4D", "00 00"}));
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), 2);
}

TEST_F(MainCommandsDrive, StopAndStartCommunicationReconnectWithAReload)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    const QStringList windows = DriveLink::shownOnlineWindows();
    ASSERT_FALSE(windows.isEmpty());

    main->ButtonByKey(QStringLiteral("StopComm"))->trigger();
    EXPECT_FALSE(gOnline);
    EXPECT_FALSE(gRS232->CommOn());

    // Offline the drive commands beep; starting again identifies the drive
    // and reloads its set, and the windows still shown are not reopened.
    main->ButtonByKey(QStringLiteral("Display"))->trigger();
    EXPECT_EQ(prompt->beeps(), 1);
    const int readsBefore = p998Reads(drive.logText());
    main->ButtonByKey(QStringLiteral("StartComm"))->trigger();
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(gRS232->CommOn());
    EXPECT_GT(p998Reads(drive.logText()), readsBefore);
    EXPECT_EQ(DriveLink::shownOnlineWindows(), windows);
    EXPECT_FALSE(MainCommands::ToolbarBusy());
    EXPECT_EQ(prompt->calls().size(), 1);
}

// Actions > Upload ended at a value the drive refused tells the user that
// not every value was read, after the question that ended it.
TEST_F(MainCommandsDrive, AnUploadEndedAtAValueItCouldNotReadSaysSo)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add abort code=0x06020000 obj=0x2001.0 count=1"))
                    .startsWith(QStringLiteral("ok")));
    prompt->answerMsgBox(Mb::Cancel);
    prompt->answerMsgBox(Mb::OK);
    MainCommands::mnuAUpload_Click();
    const QList<ScriptedPrompt::Call> boxes = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Can not read P1"))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[1].text, QStringLiteral("Unable to read all parameters!"));
}

// Actions > Upload or the list's Update All asked again while the upload
// reads (a second click runs inside the wait for an answer) is told that
// communication is pending, as Start Communication is: begun, it had each
// of its reads refused, told them as failures and then that not every value
// was read, while the upload under way read every value.
TEST_F(MainCommandsDrive, AnUploadAskedAgainWhileItRunsIsToldThatCommunicationIsPending)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    auto *list = dynamic_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    ASSERT_NE(list, nullptr);
    const struct {
        const char *name;
        std::function<void()> ask;
    } commands[] = {
        {"Actions > Upload", [] { MainCommands::mnuAUpload_Click(); }},
        {"Update All", [list] { list->cmdUpdate->click(); }},
    };
    QProgressBar *bar = main->findChild<frmProgress *>()->pgbProgress;
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        const qsizetype from = drive.mark();
        const qsizetype toldBefore = prompt->calls().size();
        bool askedAgain = false;
        const QMetaObject::Connection hook = QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            if (value < 30 || askedAgain)
                return;
            askedAgain = true;
            QTimer::singleShot(0, main, command.ask);
        });
        prompt->answerMsgBox(Mb::OK);

        command.ask();
        QObject::disconnect(hook);

        ASSERT_TRUE(askedAgain);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls().mid(toldBefore))
            told << call.text;
        EXPECT_EQ(told, QStringList{QStringLiteral("Communication pending.\r\nPlease stop communication first!")});
        QStringList notRead;
        for (int i = 0; i < gParamSet->colParams().count(); ++i) {
            const clsParamTag &param = *gParamSet->colParams().at(i);
            if (!param.fValueRead() || param.iValue() != drive.signedParameter(param.iParNum()))
                notRead << QString::number(param.iParNum());
        }
        EXPECT_TRUE(notRead.isEmpty()) << notRead.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(p997Writes(drive.logText().mid(from)), (QStringList{"56 49", "00 00"}));
    }
}

// File > Exit chosen while Actions > Upload reads, and then the serial
// device vanishes under the upload: the user reads of each in the order it
// happened, the exit refused first, then the device gone, then that not
// every value was read; the program stays.
TEST_F(MainCommandsDrive, ExitDuringAnUploadThenTheDeviceGoneAreToldInTheirOrder)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    QProgressBar *bar = main->findChild<frmProgress *>()->pgbProgress;
    bool exitAsked = false;
    bool gone = false;
    const QMetaObject::Connection hook = QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (value >= 20 && !exitAsked) {
            exitAsked = true;
            QTimer::singleShot(0, main, [] { MainCommands::mnuFExit_Click(); });
        } else if (value >= 40 && !gone) {
            gone = true;
            QTimer::singleShot(0, main, [&drive] { drive.stop(); });
        }
    });
    prompt->answerFurtherMsgBoxes(Mb::OK);
    MainCommands::mnuAUpload_Click();
    QObject::disconnect(hook);
    ASSERT_TRUE(exitAsked && gone);
    modDUtil::Wait(300);
    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        told << call.text.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Communication pending.\r\nPlease stop communication before terminating!"),
                                 QStringLiteral("The serial device is no longer there"),
                                 QStringLiteral("Unable to read all parameters!")}))
        << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(gTerminating);
}

// File > Exit chosen while the link is being stopped, which lets the events
// that came meanwhile run: by Stop Communication, by Start Communication on
// a running link, by a reconnection to a node, and by an identification
// that found no drive. The exit ends the program; the command goes on to its
// end with the communication object it holds, out of every other caller's
// reach: nothing is identified or read any more, and nothing reaches the
// drive after the exit.
struct ExitWhileStopping {
    const char *name;
    const char *fault;   // a fault rule the drive gets once online, or nothing
    std::function<void(frmMain &)> command;
    // The stop the exit is taken up in: the link is being stopped (the abort
    // mark) once the command has read P998 this many times.
    int deviceTypeReads;
};

class ExitWhileStoppingDrive : public MainCommandsDrive, public ::testing::WithParamInterface<ExitWhileStopping> {};

TEST_P(ExitWhileStoppingDrive, EndsTheProgramAndNothingMoreGoesOut)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    if (GetParam().fault != nullptr) {
        ASSERT_TRUE(drive.command(QLatin1String(GetParam().fault)).startsWith(QStringLiteral("ok ")));
    }
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype from = drive.mark();
    qsizetype exitedAt = -1;
    // The user's File > Exit, taken up the first time events run while the
    // link is being stopped.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (exitedAt >= 0 || !gRS232 || !gAbort || gRS232->CommPending()
            || p998Reads(drive.logText().mid(from)) < GetParam().deviceTypeReads)
            return;
        exitedAt = drive.mark();
        MainCommands::mnuFExit_Click();
    });
    user.start(0);
    GetParam().command(*main);
    user.stop();

    ASSERT_GE(exitedAt, 0);
    EXPECT_TRUE(gTerminating);
    EXPECT_FALSE(gRS232);
    EXPECT_FALSE(gOnline);
    EXPECT_FALSE(MainCommands::ToolbarBusy());
    modDUtil::Wait(300);
    EXPECT_TRUE(requests(drive.logText().mid(exitedAt)).isEmpty()) << drive.logText().mid(exitedAt).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
    // The exit ended every event loop; those of the next test run once a
    // main loop has run and ended.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExitWhileStoppingDrive,
    ::testing::Values(
        ExitWhileStopping{"StopCommunication", nullptr,
                          [](frmMain &main) { main.ButtonByKey(QStringLiteral("StopComm"))->trigger(); }, 0},
        ExitWhileStopping{"StartCommunication", nullptr,
                          [](frmMain &main) { main.ButtonByKey(QStringLiteral("StartComm"))->trigger(); }, 0},
        ExitWhileStopping{"Reconnection", nullptr, [](frmMain &) { modMain::ConnectToNode(1, true); }, 0},
        ExitWhileStopping{"CommunicationSettingsOK", nullptr,
                          [](frmMain &) { frmCommSettings::ShowDialog()->cmdOK->click(); }, 0},
        ExitWhileStopping{"NoDriveFound", "fault add drop obj=0x23E6",
                          [](frmMain &main) { main.ButtonByKey(QStringLiteral("StartComm"))->trigger(); }, 1}),
    [](const ::testing::TestParamInfo<ExitWhileStopping> &info) { return std::string(info.param.name); });

TEST_F(MainCommandsDrive, StartCommunicationWhileAReadIsOutstandingOnlyTellsToStopFirst)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive::Options options = sampleDrive();
    options.faults = {QStringLiteral("drop obj=0x1000")};
    VirtualDrive drive(options);
    startOnline(drive);
    const int readsBefore = p998Reads(drive.logText());
    prompt->answerMsgBox(Mb::OK);
    bool pendingSeen = false;
    QTimer::singleShot(0, main, [&] {
        pendingSeen = gRS232->CommPending();
        main->ButtonByKey(QStringLiteral("StartComm"))->trigger();
    });

    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(0x1000, 0, value, length, true));

    EXPECT_TRUE(pendingSeen);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Communication pending.\r\nPlease stop communication first!"));
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(gRS232->CommOn());
    EXPECT_EQ(p998Reads(drive.logText()), readsBefore);
    EXPECT_FALSE(MainCommands::ToolbarBusy());
}

TEST_F(MainCommandsDrive, InMaintenanceModeStopCommunicationOpensTheLinkWithoutIdentification)
{
    ScriptedPromptInstaller prompt;
    VirtualDrive drive(sampleDrive());
    startOnline(drive);
    typePassword(*prompt, frmPassword::MaintAccessCode());
    main->mnuOMaintMode->trigger();
    ASSERT_TRUE(gMaintMode);

    main->ButtonByKey(QStringLiteral("StopComm"))->trigger();
    EXPECT_FALSE(gOnline);
    EXPECT_FALSE(gRS232->CommOn());

    const int readsBefore = p998Reads(drive.logText());
    main->ButtonByKey(QStringLiteral("StopComm"))->trigger();
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(gRS232->CommOn());
    EXPECT_EQ(p998Reads(drive.logText()), readsBefore);
}

} // namespace
