// The communication object and the drive commands against the virtual drive.
#include "CommObjRig.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "comm/modMain.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/ParamWindows.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

DriveSession::Options sessionOptions()
{
    DriveSession::Options options;
    options.drive.baud = 38400;
    options.drive.lineTime = true;
    // Silent long enough that a read fails in it even on a busy machine.
    options.drive.extraArgs = {"--reset-ms", "2000"};
    options.fillParamSet = [] {
        addParam(1, 1, 0);
        addParam(22, 1, 0);
        addParam(23, 3, 0);
        addParam(200, 11, 1);
        addParam(201, 11, 4);
    };
    return options;
}

class CommObjectDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start()) << session.errorString().toStdString();
    }

    void TearDown() override { session.stop(); }

    QString driveState() { return drive.command("state"); }
    QString driveValue(const QString &object) { return drive.command("get " + object); }

    bool setRemoteMode()
    {
        prompt->answerMsgBox(Mb::OK);
        return modCANobjects::SetRemoteMode();
    }

    DriveSession session{sessionOptions()};
    VirtualDrive &drive = session.drive();
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(CommObjectDrive, ReadsWritesAndPollsValues)
{
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(value, 500);
    EXPECT_EQ(length, 2);
    EXPECT_TRUE(gRS232->WriteValue(0x2001, 0, 123, 2));
    EXPECT_EQ(driveValue("P1"), "ok 123");

    ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, value, length));
    const int32_t status = value;
    EXPECT_EQ(drive.command("trip"), "ok");
    EXPECT_TRUE(DriveLink::waitFor([&] { return gCANObjects.item("24641.0").iValue != status; }, 3000));
    EXPECT_TRUE(gCANObjects.item("24641.0").iValue & 0x08);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommObjectDrive, FollowsANewNodeAddress)
{
    EXPECT_TRUE(gRS232->WriteValue(0x20C8, 0, 5, 2));
    EXPECT_EQ(gNodeAdr, 5);
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(driveState().endsWith("node 5 baud 38400")) << driveState().toStdString();
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(value, 500);
}

TEST_F(CommObjectDrive, FollowsANewBaudRateAndNotARefusedOne)
{
    EXPECT_TRUE(gRS232->WriteValue(0x20C9, 0, 2, 2));
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_TRUE(gOnline);
    EXPECT_TRUE(driveState().endsWith("baud 9600")) << driveState().toStdString();
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
    EXPECT_EQ(value, 500);

    // Out of the drive's range: refused, and the program stays at its rate.
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->WriteValue(0x20C9, 0, 7, 2));
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(prompt->calls().last().text, "Failed to write P201 to 7");
    EXPECT_TRUE(gRS232->ReadValue(0x2001, 0, value, length));
}

// A new baud rate whose answers are all lost, where the old rate no longer
// reaches the drive either: the program follows, and asks the drive there
// what it holds. One that took the rate gives it; one that did not (its
// write was lost on the line) gives nothing, and the value is not read.
TEST_F(CommObjectDrive, ABaudRateFollowedWithoutAnAnswerIsReadBackThere)
{
    const struct {
        const char *fault;
        bool taken;
    } rows[] = {
        {"drop obj=0x20C9.0 data=0300", true},
        {"unheard obj=0x20C9.0", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        ASSERT_TRUE(drive.command(QStringLiteral("fault add ") + QLatin1String(row.fault)).startsWith(QStringLiteral("ok ")));
        prompt->answerMsgBox(Mb::OK);
        EXPECT_TRUE(gRS232->WriteValue(0x20C9, 0, 3, 2));
        EXPECT_EQ(gBaudrate, 19200);
        const clsParamTag &baud = *gParamSet->Param(0x20C9);
        EXPECT_EQ(baud.fValueRead(), row.taken);
        if (row.taken) {
            EXPECT_EQ(baud.iValue(), 3);
        }
        EXPECT_EQ(prompt->calls().size(), 1);
        prompt->forgetCalls();
        // Back to where the drive listens.
        drive.commandOk(QStringLiteral("fault clear all"));
        TearDown();
        ASSERT_TRUE(session.start()) << session.errorString().toStdString();
    }
}

TEST_F(CommObjectDrive, MaintenanceModeOnAndOff)
{
    EXPECT_TRUE(modMain::SetMaintMode(true));
    EXPECT_TRUE(gMaintMode);
    EXPECT_EQ(driveValue("P997"), "ok " + QString::number(P997Values::Maintenance));
    EXPECT_TRUE(modMain::SetMaintMode(false));
    EXPECT_FALSE(gMaintMode);
    EXPECT_EQ(driveValue("P997"), "ok 0");
}

// The drive restarts in its first mode of operation and out of maintenance
// mode: the program no longer judges a start by the mode it knew before,
// nor shows maintenance mode on.
TEST_F(CommObjectDrive, SoftwareResetSilencesTheDriveForAWhile)
{
    EXPECT_TRUE(modMain::SetMaintMode(true));
    ASSERT_TRUE(gRS232->WriteValue(0x6060, 0, 1, 1));
    int32_t mode = 0;
    int16_t modeLength = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x6061, 0, mode, modeLength));
    ASSERT_EQ(modCANobjects::KnownValue(0x6061), 1);
    prompt->answerMsgBox(Mb::Yes);
    modMain::SoftwareReset();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(modCANobjects::KnownValue(0x6061), std::nullopt);
    EXPECT_EQ(modCANobjects::KnownValue(0x6060), std::nullopt);
    EXPECT_EQ(modCANobjects::KnownValue(0x6041), std::nullopt);
    EXPECT_FALSE(gMaintMode);
    int32_t value = 0;
    int16_t length = 0;
    EXPECT_FALSE(gRS232->ReadValue(0x2001, 0, value, length, true));
    // The drive answers again once its reset is over.
    EXPECT_TRUE(DriveLink::waitFor([&] { return gRS232->ReadValue(0x23E5, 0, value, length, true); }, 10000));
    EXPECT_EQ(value, 0);
}

TEST_F(CommObjectDrive, QuitErrorClearsADriveFault)
{
    ASSERT_TRUE(setRemoteMode());
    EXPECT_EQ(driveValue("P22"), "ok 3");
    EXPECT_EQ(drive.command("trip"), "ok");
    ASSERT_TRUE(driveState().contains(" fault ")) << driveState().toStdString();
    modMain::QuitError();
    EXPECT_TRUE(driveState().contains("ready to switch on")) << driveState().toStdString();
    EXPECT_EQ(prompt->beeps(), 0);
}

// The program judges remote mode by a P22 it knows. One it holds but does
// not know (read without data, a write of it left in doubt) may be another:
// Quit Error asks the drive, which is in remote mode, and clears its fault;
// remote mode is set where the drive has left it.
TEST_F(CommObjectDrive, RemoteModeIsJudgedByAControlLocationTheProgramKnows)
{
    ASSERT_TRUE(setRemoteMode());
    const std::shared_ptr<clsParamTag> &p22 = gParamSet->colParams().item(QStringLiteral("8214"));
    p22->setIValue(0);
    p22->setFValueRead(false);
    EXPECT_EQ(drive.command("trip"), "ok");
    modMain::QuitError();
    EXPECT_TRUE(driveState().contains("ready to switch on")) << driveState().toStdString();
    EXPECT_TRUE(prompt->calls().size() == 1 && prompt->beeps() == 0);
    EXPECT_TRUE(p22->fValueRead());

    drive.commandOk("set P22 0");
    p22->setIValue(3);
    p22->setFValueRead(false);
    EXPECT_TRUE(setRemoteMode());
    EXPECT_EQ(prompt->calls().last().text, "OK to set Remote Mode?");
    EXPECT_EQ(driveValue("P22"), "ok 3");
}

TEST_F(CommObjectDrive, OffParameterWhileTheDriveRuns)
{
    ASSERT_TRUE(setRemoteMode());
    ASSERT_TRUE(modCANobjects::CmdSwitchOn());
    ASSERT_TRUE(modCANobjects::CmdEnableOperation());
    ASSERT_TRUE(DriveLink::waitFor([] { return (gCANObjects.item("24641.0").iValue & 0x37) == 0x37; }, 3000));

    // The user lets the write go on: the drive refuses it.
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->WriteValue(0x2017, 0, 2, 2));
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[1].text,
              "Parameter 23 can only be written in OFF state." + CrLf + "Please STOP the drive!");
    EXPECT_EQ(prompt->calls()[2].text, "Failed to write P23 to 2");

    ASSERT_TRUE(modCANobjects::CmdShutdown());
    ASSERT_TRUE(DriveLink::waitFor([] { return modMain::IsOff(); }, 3000));
    EXPECT_TRUE(gRS232->WriteValue(0x2017, 0, 2, 2));
    EXPECT_EQ(driveValue("P23"), "ok 2");
    EXPECT_EQ(prompt->calls().size(), 3);
}

TEST_F(CommObjectDrive, ModesOfOperationAreSetAndARefusedOneReported)
{
    prompt->answerMsgBox(Mb::OK);
    EXPECT_TRUE(modCANobjects::SetModeOfOp(3));
    EXPECT_EQ(driveValue("P22"), "ok 3");
    EXPECT_TRUE(modCANobjects::CheckOpMode(3, StartSequence()));

    // A refused mode: the refusal, then the mode the drive is in.
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetModeOfOp(5));
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[1].text, "Failed to write Object 6060h to 05h");
    EXPECT_EQ(prompt->calls()[2].text, "Failed to set Mode_Of_Operation to <reserved>\r\nCurrent Mode: Profile Velocity Mode");
}

// A write whose answers are all lost: the drive may have taken it. A
// window's write of the mode of operation (the Read/Write window's write of
// object 6060h) may have switched the mode the drive runs; a software reset
// may have restarted the drive in its first mode. The program runs on under
// the failure's message (polls, timers, the windows), so from the moment the
// write ended, before the user is told, it holds no mode of operation of the
// drive's: what judges or shows it meanwhile finds it not known.
TEST_F(CommObjectDrive, AWriteInDoubtLeavesWhatItChangesUnknownBeforeItsFailureIsTold)
{
    const struct {
        const char *name;
        const char *fault;
        bool asks;   // a question first, answered Yes
        std::function<void()> write;
        QString told;
    } rows[] = {
        {"mode", "drop obj=0x6060", false, [] { EXPECT_FALSE(gRS232->WriteValue(0x6060, 0, 1, 1)); },
         "Failed to write Object 6060h to 01h" + CrLf + "The drive did not answer."},
        // Last: the drive is silent for a while after its reset.
        {"reset", "drop obj=0x23E5", true, [] { modMain::SoftwareReset(); },
         "Failed to write P997 to " + QString::number(P997Values::Reset) + CrLf + "The drive did not answer."},
    };
    ASSERT_TRUE(setRemoteMode());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(modCANobjects::SetModeOfOp(3));
        ASSERT_EQ(modCANobjects::KnownValue(0x6061), std::optional<int32_t>(3));
        ASSERT_EQ(modCANobjects::KnownValue(0x6060), std::optional<int32_t>(3));
        ASSERT_TRUE(drive.command("fault add " + QString::fromLatin1(row.fault)).startsWith("ok "));
        prompt->forgetCalls();
        if (row.asks)
            prompt->answerMsgBox(Mb::Yes);
        std::optional<int32_t> modeRun = 0;
        std::optional<int32_t> modeAsked = 0;
        prompt->answerMsgBox(Mb::OK, [&] {
            modeRun = modCANobjects::KnownValue(0x6061);
            modeAsked = modCANobjects::KnownValue(0x6060);
        });
        row.write();
        drive.commandOk("fault clear all");
        ASSERT_EQ(prompt->calls().size(), row.asks ? 2 : 1);
        EXPECT_EQ(prompt->calls().last().text, row.told);
        EXPECT_EQ(modeRun, std::nullopt);
        EXPECT_EQ(modeAsked, std::nullopt);
    }
}

// The user's Stop, refused by the drive a while after it came, and his Shut
// Down given while the Stop waited: the Stop could tell its refusal only
// once the Shut Down had returned, after it, though the refusal came first.
// What the user reads of is the command he gave last, which the drive took.
TEST_F(CommObjectDrive, AStopRefusedOnceShutDownWasGivenIsNotToldAfterIt)
{
    ASSERT_TRUE(setRemoteMode());
    ASSERT_TRUE(modCANobjects::CmdSwitchOn());
    for (const char *rule : {"abort obj=0x6040.0 data=0700 code=0x08000022", "delay obj=0x6040.0 data=0700 ms=1000"})
        ASSERT_TRUE(drive.command(QStringLiteral("fault add ") + rule).startsWith("ok ")) << rule;
    // Late enough that the Shut Down surely comes first, and in time.
    gRS232->objTLComm().setTimeOutInterval(2000);
    prompt->forgetCalls();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype from = drive.mark();
    bool shutDown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive.logText().mid(from));
        if (shutDown || std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) { return r.object == 0x6040; }))
            return;
        shutDown = true;
        modCANobjects::UserCommand(modCANobjects::Command::ShutDown, [](const Caller &by) { modCANobjects::CmdShutdown(by); });
    });
    user.start(5);
    modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
    user.stop();
    ASSERT_TRUE(shutDown);
    QStringList told;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        told << call.text;
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    EXPECT_TRUE(driveState().contains("ready to switch on")) << driveState().toStdString();
}

namespace {

// The progress of an upload, which ends the drive's process (and with it
// the terminal the program talks to) after a few values.
class DriveEndsDuringUpload : public ParamWindows {
public:
    explicit DriveEndsDuringUpload(VirtualDrive &drive) : m_drive(drive) {}
    void ShowProgress(int32_t percent, const QString &) override
    {
        if (percent > 0 && ++m_steps == 10)
            m_drive.stop();
    }
    void UpdateAllWindows() override {}
    void SetMotorFiles(const QStringList &) override {}

private:
    VirtualDrive &m_drive;
    int m_steps = 0;
};

} // namespace

TEST(CommObjectDriveEnds, AnEndedDriveIsToldOnceNamingItsTerminalAndEndsTheUpload)
{
    ScriptedPromptInstaller prompt;
    DriveSession session(DriveSession::SampleSet(38400));
    ASSERT_TRUE(session.start()) << session.errorString().toStdString();
    const QString device = session.drive().devicePath();
    DriveEndsDuringUpload windows(session.drive());
    ParamWindows::install(&windows);
    prompt->answerMsgBox(Mb::OK);
    const bool uploaded = gParamSet->UpLoad();
    ParamWindows::install(nullptr);

    EXPECT_FALSE(uploaded);
    ASSERT_EQ(prompt->calls().size(), 1) << "no question per parameter";
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("The serial device is no longer there: ") + device + CrLf
                                           + QStringLiteral("Communication stopped. Start it again when the device is back."));
    EXPECT_FALSE(gRS232->CommOn());
    EXPECT_FALSE(gOnline);
    EXPECT_EQ(gCommState, 0);
}
