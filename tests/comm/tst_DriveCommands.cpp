#include "CommObjRig.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "comm/modMain.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

class DriveCommands : public ::testing::Test {
protected:
    void SetUp() override { rig.open(); }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(DriveCommands, IsOffJudgesTheCachedStatusWord)
{
    const struct {
        int32_t status;
        bool off;
    } table[] = {
        {0x0237, false}, {0x0233, true}, {0x0027, true}, {0x003F, false}, {0x0000, true}, {0xFFFF, false},
    };
    for (const auto &row : table) {
        rig.setCached(0x6041, row.status);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(modMain::IsOff(), row.off) << std::hex << row.status;
        EXPECT_GE(clock.elapsed(), 50);
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A status word the program does not know (none read yet, or one answered
// without data bytes, by a read, a poll or the identification's reading of
// the objects) may be a running drive's: the OFF test says it is not OFF,
// and a write of a parameter taken only while OFF asks first.
TEST_F(DriveCommands, AStatusWordNotKnownIsNoOffDrive)
{
    const auto read = [] {
        int32_t status = 0;
        int16_t length = 0;
        EXPECT_TRUE(gRS232->ReadValue(0x6041, 0, status, length, true));
    };
    const auto poll = [this] {
        gRS232->AddPollObj(0x6041, 0);
        rig.pollTimer->fire();
        rig.pump();
        gRS232->RemovePollObj(0x6041, 0);
    };
    const auto identification = [] { EXPECT_TRUE(modCANobjects::ErrReadObjects()); };
    // The drive found after a stop of communication may be another one.
    const auto linkStopped = [] {
        EXPECT_TRUE(gRS232->RunComm(false));
        EXPECT_TRUE(gRS232->RunComm(true));
    };
    const struct {
        const char *name;
        std::function<void()> answered;
    } rows[] = {{"read", read}, {"poll", poll}, {"identification", identification}, {"link stopped", linkStopped}};
    rig.values[{0x6060, 0}] = le(2, 1);
    rig.values[{0x6061, 0}] = le(2, 1);
    EXPECT_FALSE(modMain::IsOff()) << "none read yet";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        rig.values[{0x6041, 0}] = le(0x0231, 2);
        read();
        ASSERT_TRUE(modMain::IsOff());
        rig.values[{0x6041, 0}] = QByteArray();
        row.answered();
        EXPECT_FALSE(modMain::IsOff());
    }
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(gRS232->WriteValue(0x2068, 0, 500, 2));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              "Parameter 104 can only be written in OFF state." + CrLf + "Please STOP the drive!");
    EXPECT_TRUE(rig.writesTo(0x2068).isEmpty());
}

TEST_F(DriveCommands, IsOffThatCannotJudgeReportsAndCountsTheDriveAsRunning)
{
    gCANObjects.clear();
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modMain::IsOff());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains("IsOff"));
}

TEST_F(DriveCommands, MaintenanceModeFollowsTheDrive)
{
    EXPECT_TRUE(modMain::SetMaintMode(true));
    EXPECT_TRUE(gMaintMode);
    ASSERT_EQ(rig.writesTo(0x23E5).size(), 1);
    EXPECT_EQ(rig.writesTo(0x23E5)[0].data, le(P997Values::Maintenance, 2));
    EXPECT_EQ(rig.windows.maintModeChanges, 1);
    const int captions = rig.indicator.captions;

    rig.silent.insert(0x23E5);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modMain::SetMaintMode(false));
    ASSERT_EQ(rig.writesTo(0x23E5).size(), 2);
    EXPECT_EQ(rig.writesTo(0x23E5)[1].data, le(0, 2));
    EXPECT_TRUE(gMaintMode);
    ASSERT_EQ(prompt->calls().size(), 1);
    // The drive may have switched all the same.
    EXPECT_EQ(prompt->calls()[0].text, "Unable to clear Maintenance Mode.\r\nThe drive did not answer.");
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_EQ(rig.indicator.captions, captions + 1);
    EXPECT_EQ(rig.windows.maintModeChanges, 2);

    gMaintMode = false;
    prompt->answerMsgBox(Mb::OK);
    rig.silent.erase(0x23E5);
    rig.refusals[0x23E5] = 0x06090030;
    // An answer of another object first: a refusal might otherwise be the
    // late answer of the write before, which tells nothing.
    int32_t value = 0;
    int16_t length = 0;
    gRS232->ReadValue(0x2001, 0, value, length, true);
    EXPECT_FALSE(modMain::SetMaintMode(true));
    EXPECT_EQ(prompt->calls().last().text, "Unable to set Maintenance Mode.");
    EXPECT_FALSE(gMaintMode);
}

TEST_F(DriveCommands, SoftwareResetOnlyAfterYes)
{
    prompt->answerMsgBox(Mb::No);
    modMain::SoftwareReset();
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_EQ(prompt->calls()[0].text, "Are you sure to perform a software reset on the drive?");
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::YesNo | Mb::DefaultButton2);

    prompt->answerMsgBox(Mb::Yes);
    modMain::SoftwareReset();
    ASSERT_EQ(rig.writesTo(0x23E5).size(), 1);
    EXPECT_EQ(rig.writesTo(0x23E5)[0].data, le(P997Values::Reset, 2));
    EXPECT_EQ(prompt->calls().size(), 2);
}

TEST_F(DriveCommands, QuitErrorPulsesFaultResetInRemoteModeOnly)
{
    prompt->answerMsgBox(Mb::OK);
    modMain::QuitError();
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_EQ(prompt->calls()[0].text, "Quitting Error by remote only possible in Remote Mode");

    rig.setParam(22, 3);
    modMain::QuitError();
    const QList<CommObjRig::Frame> writes = rig.writesTo(0x6040);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].data, le(0x80, 2));
    EXPECT_EQ(writes[1].data, le(0x06, 2));
    EXPECT_GE(writes[1].atMs - writes[0].atMs, 100);
    EXPECT_EQ(prompt->beeps(), 0);

    // A refused fault reset beeps after the communication object's message
    // and sends no shutdown.
    rig.requests.clear();
    rig.refusals[0x6040] = 0x08000022;
    prompt->answerMsgBox(Mb::OK);
    modMain::QuitError();
    EXPECT_EQ(rig.writesTo(0x6040).size(), 1);
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST_F(DriveCommands, RemoteModeAlreadyOnSendsAndAsksNothing)
{
    rig.setParam(22, 3);
    EXPECT_TRUE(modCANobjects::SetRemoteMode());
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(DriveCommands, RemoteModeIsSetAfterConsentWithAShutdown)
{
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(modCANobjects::SetRemoteMode());
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_EQ(prompt->calls()[0].text, "OK to set Remote Mode?");
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);

    prompt->answerMsgBox(Mb::OK);
    EXPECT_TRUE(modCANobjects::SetRemoteMode());
    // Whether the drive runs is read from it, then remote mode and the
    // shutdown are written.
    ASSERT_EQ(rig.requests.size(), 3);
    EXPECT_EQ(rig.requests[0].object, 0x6041);
    EXPECT_EQ(rig.requests[1].object, 0x2016);
    EXPECT_EQ(rig.requests[1].data, le(3, 2));
    EXPECT_EQ(rig.requests[2].object, 0x6040);
    EXPECT_EQ(rig.requests[2].data, le(0x06, 2));
    EXPECT_EQ(rig.param(22), 3);
}

TEST_F(DriveCommands, RemoteModeRefusedByTheDriveIsTold)
{
    rig.refusals[0x2016] = 0x08000022;
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetRemoteMode(true));
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, "Failed to write P22 to 3");
    EXPECT_EQ(prompt->calls()[1].text, "Failed to set Remote Mode.");
}

TEST_F(DriveCommands, SilentRemoteModeStillAsksToStopARunningDrive)
{
    // The drive runs, whatever the polled copy says.
    rig.values[{0x6041, 0}] = le(0x0237, 2);
    rig.setCached(0x6041, 0x0231);
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(modCANobjects::SetRemoteMode(true));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "Please STOP the drive!");
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel | Mb::DefaultButton2);
    EXPECT_TRUE(rig.writesTo(0x2016).isEmpty());

    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetRemoteMode(true));
    EXPECT_TRUE(rig.writesTo(0x2016).isEmpty());
    EXPECT_TRUE(rig.writesTo(0x6040).isEmpty());
}

TEST_F(DriveCommands, ModeOfOperationIsWrittenAndVerified)
{
    rig.setParam(22, 3);
    rig.onDriveWrite = [this](const CommObjRig::Frame &frame) {
        if (frame.object == 0x6060)
            rig.values[{0x6061, 0}] = frame.data;
    };
    EXPECT_TRUE(modCANobjects::SetModeOfOp(3));
    ASSERT_EQ(rig.writesTo(0x6060).size(), 1);
    EXPECT_EQ(rig.writesTo(0x6060)[0].data, le(3, 1));
    EXPECT_EQ(rig.cached(0x6061), 3);
    EXPECT_EQ(rig.cached(0x6060), 3);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(DriveCommands, AModeTheDriveDidNotTakeIsReportedWithBothNames)
{
    rig.setParam(22, 3);
    rig.values[{0x6061, 0}] = le(1, 1);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetModeOfOp(6));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              "Failed to set Mode_Of_Operation to Homing Mode" + CrLf + "Current Mode: Profile Position Mode");

    // A refused write of a mode the drive is in: the refusal is told, and
    // the read-back shows the mode set.
    rig.refusals[0x6060] = 0x08000022;
    prompt->answerMsgBox(Mb::OK);
    EXPECT_TRUE(modCANobjects::SetModeOfOp(1));
    EXPECT_EQ(prompt->calls().last().text, "Failed to write Object 6060h to 01h");
    // Refused, and in another mode: the refusal, then the mode the drive
    // is in.
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    const qsizetype told = prompt->calls().size();
    EXPECT_FALSE(modCANobjects::SetModeOfOp(6));
    ASSERT_EQ(prompt->calls().size(), told + 2);
    EXPECT_EQ(prompt->calls()[told].text, "Failed to write Object 6060h to 06h");
    EXPECT_EQ(prompt->calls()[told + 1].text,
              "Failed to set Mode_Of_Operation to Homing Mode" + CrLf + "Current Mode: Profile Position Mode");
    rig.refusals.erase(0x6060);

    // A mode that cannot be verified is not set, whatever the write's answer said.
    rig.silent.insert(0x6061);
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetModeOfOp(6));
    EXPECT_EQ(prompt->calls().last().text, "Verifying of setting Mode_Of_Operation failed.");

    // Nor one whose read is answered without data bytes: it names no mode.
    rig.silent.erase(0x6061);
    rig.values[{0x6061, 0}] = QByteArray();
    prompt->forgetCalls();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    EXPECT_FALSE(modCANobjects::SetModeOfOp(6));
    QStringList texts;
    for (const ScriptedPrompt::Call &call : prompt->calls())
        texts << call.text;
    EXPECT_EQ(texts, QStringList({"Failed to read Object 0x6061.0", "Verifying of setting Mode_Of_Operation failed."}));
}

// The drive answers the reads of its status word without data bytes: that
// tells nothing of whether it runs, so it counts as running. Remote mode and
// a mode change tell the failed read, ask to stop the drive first and, with
// Cancel, write neither.
TEST_F(DriveCommands, AStatusWordReadWithoutDataCountsAsARunningDrive)
{
    rig.values[{0x6041, 0}] = QByteArray();
    rig.values[{0x6061, 0}] = le(2, 1);
    const struct {
        const char *name;
        int16_t p22;
        std::function<bool()> change;
        int written;
    } rows[] = {
        {"remote mode", 0, [] { return modCANobjects::SetRemoteMode(true); }, 0x2016},
        {"mode", 3, [] { return modCANobjects::SetModeOfOp(2); }, 0x6060},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        rig.setParam(22, row.p22);
        prompt->forgetCalls();
        prompt->answerFurtherMsgBoxes(Mb::Cancel);
        EXPECT_FALSE(row.change());
        EXPECT_TRUE(rig.writesTo(row.written).isEmpty());
        ASSERT_FALSE(prompt->calls().isEmpty());
        EXPECT_EQ(prompt->calls().first().text, "Failed to read Object 0x6041.0");
        EXPECT_EQ(prompt->calls().last().text, "Please STOP the drive!");
    }
}

TEST_F(DriveCommands, ModeChangeStopsARunningDriveFirst)
{
    // The drive runs although the polled copy says it is off: the status
    // word read then decides.
    rig.setParam(22, 3);
    rig.setCached(0x6041, 0x0231);
    rig.values[{0x6041, 0}] = le(0x0237, 2);
    rig.values[{0x6061, 0}] = le(2, 1);
    rig.onDriveWrite = [this](const CommObjRig::Frame &frame) {
        if (frame.object == 0x6040 && frame.data == le(0x06, 2))
            rig.values[{0x6041, 0}] = le(0x0231, 2);
    };
    EXPECT_TRUE(modCANobjects::SetModeOfOp(2));
    QStringList wire;
    for (const CommObjRig::Frame &frame : rig.requests)
        wire << QString::number(frame.object, 16) + ((frame.blkId & 3) == 1 ? "?" : "=" + frame.data.toHex());
    EXPECT_EQ(wire.join(' '), "6041? 6040=0600 6041? 6060=02 6061?");
}

TEST_F(DriveCommands, CheckOpModeAsksOnlyForWhatIsMissing)
{
    rig.setParam(22, 3);
    rig.setCached(0x6061, 2);
    EXPECT_TRUE(modCANobjects::CheckOpMode(2, StartSequence()));
    EXPECT_TRUE(prompt->calls().isEmpty());

    // Remote mode was all that was missing: setting it is a success.
    rig.setParam(22, 0);
    prompt->answerMsgBox(Mb::Yes);
    EXPECT_TRUE(modCANobjects::CheckOpMode(2, StartSequence()));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "Drive is not in Remote Mode." + CrLf + "OK to set Remote Mode?");
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::YesNo | Mb::DefaultButton2);
    EXPECT_EQ(rig.param(22), 3);
    EXPECT_TRUE(rig.writesTo(0x6060).isEmpty());

    rig.setParam(22, 0);
    rig.requests.clear();
    prompt->answerMsgBox(Mb::No);
    EXPECT_FALSE(modCANobjects::CheckOpMode(6, StartSequence()));
    EXPECT_EQ(prompt->calls().last().text,
              "Drive is not in Remote Mode." + CrLf + "OK to set Remote Mode?" + CrLf
                  + "Current Mode_Of_Operation is indicated to be Velocity Mode" + CrLf
                  + "Set Mode_Of_Operation to Homing Mode?");
    EXPECT_TRUE(rig.requests.isEmpty());

    // The drive answered a read of its mode without data bytes: the mode
    // held before may be gone, so it is asked for, as one not known.
    rig.setParam(22, 3);
    rig.values[{0x6061, 0}] = QByteArray();
    int32_t mode = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x6061, 0, mode, length, true));
    prompt->answerMsgBox(Mb::No);
    EXPECT_FALSE(modCANobjects::CheckOpMode(2, StartSequence()));
    EXPECT_EQ(prompt->calls().last().text,
              "Current Mode_Of_Operation is indicated to be Unknown Mode" + CrLf + "Set Mode_Of_Operation to Velocity Mode?");
}

TEST_F(DriveCommands, ErrReadObjectsReadsTheCacheWithProgress)
{
    rig.values[{0x6041, 0}] = le(0x0231, 2);
    rig.values[{0x6060, 0}] = le(1, 1);
    rig.values[{0x6061, 0}] = le(1, 1);
    EXPECT_TRUE(modCANobjects::ErrReadObjects());
    EXPECT_EQ(rig.windows.progress, QList<int32_t>({0, 33, 67, 100, -1}));
    EXPECT_EQ(rig.windows.progressCaptions, QStringList({"Reading Objects..."}));
    EXPECT_EQ(rig.cached(0x6041), 0x0231);
    EXPECT_EQ(rig.cached(0x6061), 1);

    rig.windows.progress.clear();
    rig.values.erase({0x6041, 0});
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(modCANobjects::ErrReadObjects());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, "Can not read Obj 6041:00" + CrLf + "Continue reading Objects?");
    EXPECT_EQ(rig.windows.progress, QList<int32_t>({0, -1}));
}
