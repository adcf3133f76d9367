// The read/write/watch window and the communication settings dialog against
// the virtual drive.
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/windows/frmCommSettings.h"
#include "comm/windows/frmRw.h"
#include "CommObjRig.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "services/globals.h"
#include "shell/ProgramWindows.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A drive of a parameter set whose description file is in the program
// folder, so that a reconnection identifies it and reads all its values.
DriveSession::Options sessionOptions()
{
    DriveSession::Options options;
    options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
    options.drive.baud = 38400;
    options.drive.lineTime = true;
    options.fillParamSet = [] { addParam(1, 1, 0); };
    options.pollStatusWord = false;
    return options;
}

class CommWindowsDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start()) << session.errorString().toStdString();
        gOnline = true;
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive.logText().toStdString();
        session.stop();
    }

    bool readsP1()
    {
        int32_t value = 0;
        int16_t length = 0;
        return gRS232->ReadValue(0x2001, 0, value, length, true) && value == 500;
    }

    DriveSession session{sessionOptions()};
    VirtualDrive &drive = session.drive();
    ScriptedPromptInstaller prompt;
    QPointer<frmRw> rw;
};

} // namespace

TEST_F(CommWindowsDrive, ReadsAndWritesParametersAndObjects)
{
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+500"));
    EXPECT_EQ(rw->txtLength->text(), QStringLiteral("2"));

    rw->txtData->setText(QStringLiteral("0x7B"));
    rw->cmdWrite->click();
    EXPECT_EQ(drive.command(QStringLiteral("get P1")), QStringLiteral("ok 123"));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+123"));

    // A 4-byte object, written and read back in hexadecimal.
    rw->optFormat[frmRw::Hexadecimal]->click();
    rw->txtParObj->setText(QStringLiteral("607Ah"));
    rw->txtLength->setText(QStringLiteral("4"));
    rw->txtData->setText(QStringLiteral("-2"));
    rw->cmdWrite->click();
    EXPECT_EQ(drive.command(QStringLiteral("get 0x607A")), QStringLiteral("ok 4294967294"));
    rw->txtData->setText(QStringLiteral("0"));
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("0xFFFFFFFE"));
    EXPECT_EQ(rw->txtLength->text(), QStringLiteral("4"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommWindowsDrive, FailuresShowTheCommunicationObjectsMessages)
{
    rw->txtParObj->setText(QStringLiteral("0x6099"));
    rw->txtIndex->setText(QStringLiteral("3"));
    prompt->answerMsgBox(Mb::OK);
    rw->cmdRead->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to read Object 0x6099.3"));

    // Out of the parameter's limits in the description file.
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->txtIndex->setText(QStringLiteral("0"));
    rw->txtData->setText(QStringLiteral("-32768"));
    prompt->answerMsgBox(Mb::OK);
    rw->cmdWrite->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to write P1 to -32768"));
    EXPECT_EQ(drive.command(QStringLiteral("get P1")), QStringLiteral("ok 500"));
}

// What the window read or wrote itself is the drive's value and follows what
// the program reads or writes of that object afterwards: another window's
// write, a keypad change the program read, a read without data bytes. So a
// Write with nothing typed sends what the drive holds, never the old value
// over the keypad's. What the user typed stays his.
TEST_F(CommWindowsDrive, TheValueTheWindowShowsFollowsWhatTheProgramReads)
{
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("+500"));

    ASSERT_TRUE(gRS232->WriteValue(0x2001, 0, 720, 2));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+720"));

    drive.commandOk(QStringLiteral("keypad P1 603"));
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length, true));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+603"));
    rw->optFormat[frmRw::Hexadecimal]->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("0x025B"));
    rw->optFormat[frmRw::Signed]->click();
    rw->cmdWrite->click();
    EXPECT_EQ(drive.command(QStringLiteral("get P1")), QStringLiteral("ok 603"));

    ASSERT_TRUE(drive.command(QStringLiteral("fault add nodata obj=0x2001 count=1")).startsWith(QStringLiteral("ok ")));
    ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length, true));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));

    // An object that is no parameter, written by another window and then
    // left in doubt by a write whose answer was lost.
    rw->txtParObj->setText(QStringLiteral("0x607A"));
    rw->txtLength->setText(QStringLiteral("4"));
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("0"));
    ASSERT_TRUE(gRS232->WriteValue(0x607A, 0, 4000, 4));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+4000"));
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x607A")).startsWith(QStringLiteral("ok ")));
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(gRS232->WriteValue(0x607A, 0, 5000, 4));
    drive.commandOk(QStringLiteral("fault clear all"));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));

    // A live value the program reads for another window: the monitor's
    // temperature.
    rw->txtParObj->setText(QStringLiteral("0x2407"));
    rw->txtIndex->setText(QStringLiteral("10"));
    rw->txtLength->setText(QStringLiteral("2"));
    drive.commandOk(QStringLiteral("set 0x2407.10 41"));
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("+41"));
    drive.commandOk(QStringLiteral("set 0x2407.10 55"));
    ASSERT_TRUE(gRS232->ReadValue(0x2407, 10, value, length, true));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+55"));
    rw->txtIndex->setText(QStringLiteral("0"));

    // Typed, the box is the user's.
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->txtLength->setText(QStringLiteral("2"));
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("+603"));
    rw->txtData->selectAll();
    QTest::keyClicks(rw->txtData, QStringLiteral("42"));
    ASSERT_TRUE(gRS232->WriteValue(0x2001, 0, 650, 2));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("42"));
    EXPECT_EQ(prompt->calls().size(), 1);

    // A drive reset sets its drive-profile objects afresh.
    rw->txtParObj->setText(QStringLiteral("0x607A"));
    rw->txtLength->setText(QStringLiteral("4"));
    rw->cmdRead->click();
    ASSERT_NE(rw->txtData->text(), QStringLiteral("not read"));
    prompt->answerMsgBox(Mb::Yes);
    modMain::SoftwareReset();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
}

// Another parameter set's description taken for a drive holds none of the
// values read before: the window shows none of them as the drive's, and its
// Write sends nothing from it.
TEST_F(CommWindowsDrive, AnotherSetsDescriptionLeavesNoValueOfTheSetBefore)
{
    ProgramWindows::Install();
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("+500"));
    ASSERT_TRUE(gParamSet->ReadParIniFile(3));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = drive.mark();
    rw->cmdWrite->click();
    EXPECT_FALSE(drive.logText().mid(at).contains(QStringLiteral("F4 01")));
}

TEST_F(CommWindowsDrive, WatchFollowsTheDriveUntilTheLinkStops)
{
    // The program's windows as the communication object reaches them.
    ProgramWindows::Install();
    gNoWatchWarn = true;
    rw->txtParObj->setText(QStringLiteral("1"));
    rw->txtWatchInterval->setText(QStringLiteral("20"));
    QTest::keyClick(rw->txtWatchInterval, Qt::Key_Return);
    QStringList seen;
    bool stopped = false;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const QString shown = rw->txtData->text();
        if (!seen.contains(shown)) {
            seen << shown;
            // The drive changes P1 itself; the watch has to show it.
            if (shown == QStringLiteral("+500"))
                drive.command(QStringLiteral("set P1 7"));
        }
        if ((seen.contains(QStringLiteral("+7")) || clock.elapsed() > 5000) && !gRS232->CommPending()) {
            check.stop();
            stopped = gRS232->RunComm(false);
        }
    });
    check.start(5);
    rw->cmdDoWatch->click();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(seen.contains(QStringLiteral("+500")));
    EXPECT_TRUE(seen.contains(QStringLiteral("+7")));
    EXPECT_FALSE(rw->fDoWatch);
    EXPECT_TRUE(rw->cmdDoWatch->isEnabled());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommWindowsDrive, SettingsDialogReconnectsAtANewNodeAndBaudRate)
{
    // The dialog reconnects through the program's start-up code.
    ProgramWindows::Install();
    ASSERT_TRUE(readsP1());
    // The drive is switched to node 9 at 9600 baud from its keypad.
    EXPECT_EQ(drive.command(QStringLiteral("set P200 9")), QStringLiteral("ok"));
    EXPECT_EQ(drive.command(QStringLiteral("set P201 2")), QStringLiteral("ok"));
    EXPECT_FALSE(readsP1());

    QPointer<frmCommSettings> dialog = frmCommSettings::ShowDialog();
    EXPECT_EQ(dialog->cmbBaudrate->currentText(), QStringLiteral("38400"));
    dialog->cmbBaudrate->setCurrentIndex(2);
    dialog->cmbAddress->setEditText(QStringLiteral("9"));
    dialog->cmdOK->click();
    runDeletions();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(gNodeAdr, 9);
    EXPECT_EQ(gBaudrate, 9600);
    // The drive was identified there and all its values were read.
    EXPECT_TRUE(gOnline);
    EXPECT_EQ(gParamSet->iParSetNo(), 12);
    EXPECT_TRUE(readsP1());
    // The read/write window was open before and is open again.
    EXPECT_TRUE(rw->Visible());

    // The read/write window reaches the drive at its new place.
    rw->txtParObj->setText(QStringLiteral("200"));
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+9"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The user's Stop given while the window's read, write or watch of the
// controlword waits for its answer: the drive answers it first, then takes
// the Stop. The window shows the word the drive holds after both, the
// Stop's, not the older one, which a Write with nothing typed would send
// back.
TEST_F(CommWindowsDrive, WhatTheWindowShowsComesBeforeTheUsersCommandGivenMeanwhile)
{
    drive.commandOk(QStringLiteral("set P22 3"));
    gRS232->objTLComm().setTimeOutInterval(1000);
    gNoWatchWarn = true;
    const struct {
        const char *name;
        QPushButton *frmRw::*button;
        QString late;
    } rows[] = {
        {"read", &frmRw::cmdRead, QStringLiteral("blk=0x01")},
        {"write", &frmRw::cmdWrite, QStringLiteral("data=0600")},
        {"watch", &frmRw::cmdDoWatch, QStringLiteral("blk=0x01")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        drive.commandOk(QStringLiteral("set 0x6040 6"));
        ASSERT_TRUE(drive.command(QStringLiteral("fault add delay ms=300 obj=0x6040.0 count=1 ") + row.late)
                        .startsWith(QStringLiteral("ok ")));
        bool pressed = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (pressed || !gRS232->CommPending())
                return;
            pressed = true;
            modCANobjects::UserCommand(modCANobjects::Command::Stop,
                                       [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
            rw->fDoWatch = false;
        });
        press.start(1);
        rw->txtParObj->setText(QStringLiteral("0x6040"));
        rw->txtData->selectAll();
        QTest::keyClicks(rw->txtData, QStringLiteral("6"));
        (rw->*row.button)->click();
        press.stop();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(drive.command(QStringLiteral("get 0x6040")), QStringLiteral("ok 7"));
        EXPECT_EQ(rw->txtData->text(), QStringLiteral("+7"));
        EXPECT_TRUE(prompt->calls().isEmpty());
        drive.commandOk(QStringLiteral("fault clear all"));
    }
}

// The user types a value and writes it; the drive may take it, but every
// answer is lost, the read-back's too. What the box shows is then no value
// of the drive's: it shows "not read", as every window that shows the value
// does, no Write sends it again as the drive's, and the next read brings the
// drive's value. A value the drive refused stays the user's.
TEST_F(CommWindowsDrive, ATypedValueItsOwnWriteLeftInDoubtShowsNotRead)
{
    ProgramWindows::Install();
    const auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const QString notRead = QStringLiteral("not read");
    const struct {
        const char *name;
        const char *parObj;
        int16_t object;
        const char *length;
        const char *typed;
        const char *fault;   // the answers lost
        QString told;
        QString shown;       // after the write
        QString readAfter;   // after the next read of the drive's value
    } rows[] = {
        {"parameter", "1", 0x2001, "2", "700", "drop obj=0x2001",
         QStringLiteral("Failed to write P1 to 700\r\nThe drive did not answer."), notRead, QStringLiteral("+700")},
        {"object", "0x607A", 0x607A, "4", "5000", "drop obj=0x607A",
         QStringLiteral("Failed to write Object 607Ah to 00001388h\r\nThe drive did not answer."), notRead,
         QStringLiteral("+5000")},
        {"refused", "1", 0x2001, "2", "-32768", nullptr, QStringLiteral("Failed to write P1 to -32768"),
         QStringLiteral("-32768"), QStringLiteral("-32768")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        type(rw->txtParObj, QString::fromLatin1(row.parObj));
        type(rw->txtLength, QString::fromLatin1(row.length));
        type(rw->txtData, QString::fromLatin1(row.typed));
        if (row.fault != nullptr) {
            ASSERT_TRUE(drive.command(QStringLiteral("fault add ") + QString::fromLatin1(row.fault))
                            .startsWith(QStringLiteral("ok ")));
        }
        const qsizetype before = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        rw->cmdWrite->click();
        drive.commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), before + 1);
        EXPECT_EQ(prompt->calls().last().text, row.told);
        EXPECT_EQ(rw->txtData->text(), row.shown);
        if (row.object == 0x2001) {
            EXPECT_EQ(gParamSet->Param(0x2001)->fValueRead(), row.fault == nullptr);
        }

        if (row.shown == notRead) {
            // Nothing goes out for the box's "not read".
            const qsizetype at = drive.mark();
            prompt->answerMsgBox(Mb::OK);
            rw->cmdWrite->click();
            ASSERT_EQ(prompt->calls().size(), before + 2);
            EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Not read")));
            EXPECT_EQ(DriveLink::requestsFor(drive.logText().mid(at), row.object, 0), 0);
        }
        int32_t value = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(row.object, 0, value, length, true));
        EXPECT_EQ(rw->txtData->text(), row.readAfter);
    }
}

// The user types a value and writes it; the drive does not take it: it
// refuses it, or never hears it and is then found holding its own value.
// The box keeps what he typed, as a value of his, not of the drive's: a loss
// of the drive's value afterwards (a read answered without data bytes) is
// no doubt about his write, and does not wipe out his number.
TEST_F(CommWindowsDrive, ATypedValueTheDriveDidNotTakeStaysTheUsersWhenTheValueIsLostLater)
{
    ProgramWindows::Install();
    const auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const struct {
        const char *name;
        const char *typed;
        const char *fault;   // what keeps the drive from taking it
        QString told;
    } rows[] = {
        {"refused", "-32768", nullptr, QStringLiteral("Failed to write P1 to -32768")},
        {"unheard", "700", "unheard obj=0x2001 blk=0x02", QStringLiteral("Failed to write P1 to 700")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(readsP1());
        type(rw->txtParObj, QStringLiteral("1"));
        type(rw->txtLength, QStringLiteral("2"));
        type(rw->txtData, QString::fromLatin1(row.typed));
        if (row.fault != nullptr) {
            ASSERT_TRUE(drive.command(QStringLiteral("fault add ") + QString::fromLatin1(row.fault))
                            .startsWith(QStringLiteral("ok ")));
        }
        prompt->answerMsgBox(Mb::OK);
        rw->cmdWrite->click();
        drive.commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls().last().text, row.told);
        ASSERT_EQ(drive.command(QStringLiteral("get P1")), QStringLiteral("ok 500"));
        ASSERT_EQ(rw->txtData->text(), QString::fromLatin1(row.typed));

        ASSERT_TRUE(drive.command(QStringLiteral("fault add nodata obj=0x2001 count=1")).startsWith(QStringLiteral("ok ")));
        int32_t value = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(0x2001, 0, value, length, true));
        ASSERT_EQ(length, 0);
        EXPECT_EQ(rw->txtData->text(), QString::fromLatin1(row.typed));
        prompt->forgetCalls();
    }
}
