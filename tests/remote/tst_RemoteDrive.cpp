// The remote-control screens against the virtual drive serving the sample
// parameter set 12: the start gate as it reaches the wire (No, Yes, a mode
// the drive does not take); moves to an absolute and a relative target that
// end with target reached; velocity mode reaching its target after Run, a
// torque target followed, and homing runs that end at the home offset with
// homing attained.
#include "RemoteDriveFixture.h"

#include "comm/modCANobjects.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/windows/Led.h"
#include "remote/StatusWordBits.h"

#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RemoteDrive : public RemoteDriveFixture {
protected:
    // The drive with the positioning screen shown.
    void start(const QStringList &driveArgs = {})
    {
        ASSERT_NO_FATAL_FAILURE(startDrive(driveArgs));
        posing = shown<frmPosing>("frmPosing");
        ASSERT_EQ(posing->txtSetting[0]->text(), QStringLiteral("2000"));
    }
    // Settings typed into a screen and written with Set Values.
    static void setValues(RemoteScreen *screen, const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            if (!texts.at(i).isEmpty())
                screen->txtSetting[i]->setText(texts.at(i));
        }
        screen->cmdWriteValues->click();
    }
    // The status word as the program last polled it.
    static int32_t statusWord() { return gCANObjects.item(modCANobjects::ObjKey(0x6041)).iValue; }

    static bool startWritten(const QStringList &writes)
    {
        for (const QString &write : writes) {
            if (write.startsWith(QLatin1String("607a")) || write == QLatin1String("6040.0=1F 00"))
                return true;
        }
        return false;
    }
    // The screen's lamp and position show the drive standing at position.
    bool standsAt(const QString &position) const
    {
        return posing->lblActPos->text() == position && posing->ledTargReach->LampColor() == StatusWordBits::Green;
    }

    frmPosing *posing = nullptr;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(RemoteDrive, NoToTheModeQuestionMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const qsizetype at = mark();
    prompt->answerMsgBox(Mb::No);
    posing->cmdGotoPos[1]->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("Set Mode_Of_Operation to Profile Position Mode?")));
    EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 0);
    EXPECT_EQ(driveValue(QStringLiteral("P22")), 0);
}

TEST_F(RemoteDrive, ModeTheDriveDoesNotTakeMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--modes"), QStringLiteral("3")}));
    const qsizetype at = mark();
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerMsgBox(Mb::OK);
    posing->cmdGotoPos[1]->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Failed to set Mode_Of_Operation to Profile Position Mode\r\nCurrent Mode: "
                             "Profile Velocity Mode"));
    const QStringList writes = writesSince(at);
    EXPECT_FALSE(startWritten(writes)) << writes.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 0);
}

TEST_F(RemoteDrive, MovesToAnAbsoluteAndARelativeTargetUntilTargetReached)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A brisk profile, so that each move takes a fraction of a second.
    posing->txtSetting[0]->setText(QStringLiteral("20000"));
    posing->txtSetting[1]->setText(QStringLiteral("200000"));
    posing->txtSetting[2]->setText(QStringLiteral("200000"));
    posing->cmdWriteValues->click();
    ASSERT_EQ(driveValue(QStringLiteral("0x6081")), 20000);

    // Yes to the question: remote mode and profile position mode, then the move.
    prompt->answerMsgBox(Mb::Yes);
    qsizetype at = mark();
    posing->cmdGotoPos[1]->click();
    QStringList writes = writesSince(at);
    EXPECT_EQ(writes.mid(writes.size() - 3),
              QStringList({"607a.0=E8 03 00 00", "6040.0=1F 00", "6040.0=0F 00"}));
    EXPECT_EQ(driveValue(QStringLiteral("P22")), 3);
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 1);
    ASSERT_TRUE(DriveLink::waitFor([this] { return standsAt(QStringLiteral("1000")); }, 10000))
        << posing->lblActPos->text().toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 1000);
    EXPECT_NE(gCANObjects.item(modCANobjects::ObjKey(0x6041)).iValue & 0x400, 0);

    // Relative from there; the drive is in its mode: no question.
    posing->optRelative->click();
    posing->txtTargetPos[0]->setText(QStringLiteral("-400"));
    at = mark();
    posing->cmdGotoPos[0]->click();
    writes = writesSince(at);
    EXPECT_EQ(writes, QStringList({"607a.0=70 FE FF FF", "6040.0=5F 00", "6040.0=4F 00"}));
    ASSERT_TRUE(DriveLink::waitFor([this] { return standsAt(QStringLiteral("600")); }, 10000))
        << posing->lblActPos->text().toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 600);
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(RemoteDrive, NoToTheModeQuestionStartsNothingFromAnyScreen)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    const struct {
        const char *window;
        const char *button;
        const char *mode;
    } rows[] = {
        {"frmVelocity", "cmdRun", "Velocity Mode"},
        {"frmTorque", "cmdRun", "Torque Profile Mode"},
        {"frmHoming", "cmdStartHoming", "Homing Mode"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        auto *screen = shown<RemoteScreen>(row.window);
        ASSERT_NE(screen, nullptr);
        const qsizetype at = mark();
        const qsizetype asked = prompt->calls().size();
        prompt->answerMsgBox(Mb::No);
        screen->findChild<QPushButton *>(QLatin1String(row.button))->click();
        ASSERT_EQ(prompt->calls().size(), asked + 1);
        EXPECT_TRUE(prompt->calls()[asked].text.endsWith(QStringLiteral("Set Mode_Of_Operation to %1?").arg(
            QLatin1String(row.mode))))
            << prompt->calls()[asked].text.toStdString();
        EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
        screen->HideForm();
    }
    EXPECT_EQ(driveValue(QStringLiteral("P22")), 0);
    EXPECT_EQ(driveValue(QStringLiteral("0x6040")), 0);
}

TEST_F(RemoteDrive, VelocityModeReachesItsTargetAfterRun)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<frmVelocity>("frmVelocity");
    ASSERT_EQ(velocity->txtSetting[0]->text(), QStringLiteral("1500"));
    // 3000 rpm a second up, so that the run takes a fraction of a second.
    setValues(velocity, {QStringLiteral("3000")});
    ASSERT_EQ(driveValue(QStringLiteral("0x6048.1")), 3000);
    velocity->txtTargetVelo->setText(QStringLiteral("-600"));
    velocity->cmdWriteTargetVelo->click();
    ASSERT_EQ(driveValue(QStringLiteral("0x6042")), 0xFDA8);

    prompt->answerMsgBox(Mb::Yes);
    const qsizetype at = mark();
    velocity->cmdRun->click();
    const QStringList writes = writesSince(at);
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last(), QStringLiteral("6040.0=0F 00"));
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 2);
    ASSERT_TRUE(DriveLink::waitFor(
        [velocity] {
            return velocity->lblActVal->text() == QLatin1String("-600")
                && velocity->lblDemand->text() == QLatin1String("-600")
                && velocity->lblEffort->text() == QLatin1String("-600");
        },
        10000))
        << velocity->lblActVal->text().toStdString();
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(RemoteDrive, TorqueTargetIsFollowed)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *torque = shown<frmTorque>("frmTorque");
    ASSERT_EQ(torque->txtSetting[0]->text(), QStringLiteral("1000"));
    torque->txtTargetTorque->setText(QStringLiteral("-200"));
    torque->cmdWriteTargetVelo->click();
    prompt->answerMsgBox(Mb::Yes);
    torque->cmdRun->click();
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 4);
    ASSERT_TRUE(DriveLink::waitFor([torque] { return torque->lblActVal->text() == QLatin1String("-200"); }, 10000))
        << torque->lblActVal->text().toStdString();

    // A new target while running, read back in hexadecimal.
    torque->txtTargetTorque->setText(QStringLiteral("150"));
    torque->cmdWriteTargetVelo->click();
    torque->optHexDec[0]->click();
    ASSERT_TRUE(DriveLink::waitFor([torque] { return torque->lblActVal->text() == QLatin1String("0096"); }, 10000))
        << torque->lblActVal->text().toStdString();
    torque->cmdReadTargetPos->click();
    EXPECT_EQ(torque->txtTargetTorque->text(), QStringLiteral("0096"));
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(RemoteDrive, HomingRunsEndAtTheHomeOffsetWithHomingAttained)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *homing = shown<frmHoming>("frmHoming");
    ASSERT_EQ(homing->txtMethod->text(), QStringLiteral("35"));
    // A search for the home switch and the index pulse, brisk, to an offset of 250.
    setValues(homing, {QStringLiteral("20000"), QStringLiteral("5000"), QStringLiteral("200000"),
                       QStringLiteral("250")});
    homing->txtMethod->setText(QStringLiteral("17"));
    homing->cmdWriteMethod->click();
    ASSERT_EQ(driveValue(QStringLiteral("0x6098")), 17);

    prompt->answerMsgBox(Mb::Yes);
    homing->cmdStartHoming->click();
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 6);
    bool searched = false;
    ASSERT_TRUE(DriveLink::waitFor(
        [homing, &searched] {
            searched = searched || homing->lblActPos->text().startsWith(QLatin1Char('-'));
            return homing->lblActPos->text() == QLatin1String("250") && (statusWord() & 0x1400) == 0x1400;
        },
        10000))
        << homing->lblActPos->text().toStdString();
    EXPECT_TRUE(searched);
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 250);

    // Homed again on the spot to another offset: the start that still stands
    // from the first run does not swallow the second.
    setValues(homing, {QString(), QString(), QString(), QStringLiteral("-100")});
    homing->txtMethod->setText(QStringLiteral("35"));
    homing->cmdWriteMethod->click();
    homing->cmdStartHoming->click();
    ASSERT_TRUE(DriveLink::waitFor([homing] { return homing->lblActPos->text() == QLatin1String("-100"); }, 10000))
        << homing->lblActPos->text().toStdString();
    EXPECT_NE(statusWord() & 0x1000, 0);
    EXPECT_EQ(prompt->calls().size(), 1);

    // The drive refuses to take the standing start back: no start word
    // follows, as the drive would see no rising edge of it.
    ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("abort code=0x08000022 count=1 obj=0x6040.0 blk=0x02")));
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    homing->cmdStartHoming->click();
    EXPECT_EQ(writesSince(at), QStringList{QStringLiteral("6040.0=0F 00")});
    EXPECT_EQ(prompt->calls().size(), 2);
}

// The drive's keypad takes it out of remote mode and the program's read of
// P22 is answered without data bytes: the program no longer knows the mode
// and holds P22 as not read. A start asks the drive before it decides, and
// then asks the user to set remote mode (No: nothing is written); Quit Error
// asks the drive too, tells that it works only in remote mode and sends
// nothing; Set Mode asks to set remote mode rather than write a mode of
// operation to a drive the keypad holds.
TEST_F(RemoteDrive, AStartQuitErrorOrSetModeTakeNoRemoteModeTheProgramDoesNotKnow)
{
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<frmVelocity>("frmVelocity");
    prompt->answerMsgBox(Mb::Yes);
    velocity->cmdRun->click();
    velocity->cmdStop->click();
    ASSERT_EQ(driveValue(QStringLiteral("0x2016")), 3);
    ASSERT_TRUE(drive->command(QStringLiteral("keypad P22 0")).startsWith(QStringLiteral("ok")));
    const auto loseP22 = [this] {
        ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2016.0 count=1")).startsWith(QStringLiteral("ok")));
        int32_t value = 0;
        int16_t length = 0;
        gRS232->ReadValue(0x2016, 0, value, length);
        ASSERT_FALSE(gParamSet->colParams().item(QStringLiteral("8214"))->fValueRead());
    };
    ASSERT_NO_FATAL_FAILURE(loseP22());
    const qsizetype told = prompt->calls().size();
    prompt->answerMsgBox(Mb::No);
    qsizetype at = mark();
    velocity->cmdRun->click();
    EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(DriveLink::requestsFor(drive->logText().mid(at), 0x2016, 0), 0);
    ASSERT_EQ(prompt->calls().size(), told + 1);
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Drive is not in Remote Mode.")));
    EXPECT_FALSE(driveEnabled());

    ASSERT_NO_FATAL_FAILURE(loseP22());
    prompt->answerMsgBox(Mb::OK);
    at = mark();
    velocity->cmdQuitTrip->click();
    EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(DriveLink::requestsFor(drive->logText().mid(at), 0x2016, 0), 0);
    EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Quitting Error by remote only possible in Remote Mode"));

    ASSERT_NO_FATAL_FAILURE(loseP22());
    prompt->answerMsgBox(Mb::Cancel);
    at = mark();
    velocity->cmdSetMode->click();
    EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(prompt->calls().last().text, QStringLiteral("OK to set Remote Mode?"));
}

// The drive is outside remote mode, and every answer to the write of P22 is
// lost, though the drive takes it. The program asks the drive what it holds
// instead of telling a failure that did not happen: Set Mode goes on in
// remote mode and sets the mode, with nothing told; a start ends at the
// unanswered step (no start or enable word), telling that the drive did not
// answer but not that remote mode failed. Where the read-back brings no
// value either, P22 shows not read and both failures are told.
TEST_F(RemoteDrive, RemoteModeWhoseAnswerWasLostIsReadBack)
{
    const QString unanswered = QStringLiteral("Failed to write P22 to 3\r\nThe drive did not answer.");
    const QString remoteFailed = QStringLiteral("Failed to set Remote Mode.");
    const struct {
        const char *name;
        bool start;
        bool readBackWithoutData;
        QStringList told;
        bool modeSet;
    } rows[] = {
        {"Set Mode, read back without data", false, true, {unanswered, remoteFailed}, false},
        {"start", true, false, {unanswered}, false},
        {"Set Mode", false, false, {}, true},
    };
    ASSERT_NO_FATAL_FAILURE(startDrive());
    auto *velocity = shown<frmVelocity>("frmVelocity");
    ASSERT_NE(velocity, nullptr);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        drive->commandOk(QStringLiteral("keypad P22 0"));
        DriveSession::readParameter(22);
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("drop obj=0x2016.0 blk=0x02")));
        if (row.readBackWithoutData) {
            ASSERT_NO_FATAL_FAILURE(addFault(QStringLiteral("nodata obj=0x2016.0")));
        }
        const qsizetype at = mark();
        const qsizetype before = prompt->calls().size();
        prompt->answerMsgBox(row.start ? Mb::Yes : Mb::OK);
        prompt->answerFurtherMsgBoxes(Mb::OK);
        (row.start ? velocity->cmdRun : velocity->cmdSetMode)->click();
        ASSERT_NO_FATAL_FAILURE(settle());

        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls().mid(before + 1))
            told << call.text;
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), row.told.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(driveValue(QStringLiteral("P22")), 3);
        const clsParamTag &p22 = *gParamSet->colParams().item(QStringLiteral("8214"));
        EXPECT_EQ(p22.fValueRead(), !row.readBackWithoutData);
        if (p22.fValueRead()) {
            EXPECT_EQ(p22.iValue(), 3);
        }
        const QStringList writes = writesSince(at);
        const bool modeWritten = std::any_of(writes.begin(), writes.end(), [](const QString &w) { return w.startsWith(QLatin1String("6060.0=")); });
        EXPECT_EQ(modeWritten, row.modeSet) << writes.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(std::any_of(writes.begin(), writes.end(), [](const QString &w) {
            return w.startsWith(QLatin1String("6040.0=")) && (w.mid(7, 2).toInt(nullptr, 16) & 0x0F) == 0x0F;
        })) << writes.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(driveEnabled());
        drive->commandOk(QStringLiteral("fault clear all"));
    }
}
