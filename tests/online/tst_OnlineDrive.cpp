// The road of a polled value against the virtual drive: a parameter changed
// on the drive's keypad reaches the program through P999, an online
// window's objects are on the wire only while it is shown, and the
// Read/Write window follows what the program reads of the object it shows,
// also where no parameter record keeps it. The parameter list opened while
// an upload holds the windows' refresh shows what the program holds, and no
// value of a parameter a description taken since no longer describes.
#include "comm/CommObjRig.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/windows/frmRw.h"
#include "display/windows/frmDisplay.h"
#include "online/frmParamList.h"
#include "online/modWinUtil.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/ParamWindows.h"
#include "services/globals.h"
#include "shell/ProgramWindows.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class OnlineDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options;
        options.drive.baud = 38400;
        options.pollP999 = true;
        options.fillParamSet = [] {
            addParam(1, 1, 0);
            addParam(22, 1, 0);
        };
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().toStdString();
        session.reset();
    }

    // The Read/Write window, shown, having read object.subIndex.
    static frmRw *readWithRw(const QString &object, int subIndex)
    {
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        auto *rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
        rw->txtParObj->setText(object);
        rw->txtIndex->setText(QString::number(subIndex));
        rw->cmdRead->click();
        return rw;
    }

    // The parameter list, loaded and hidden.
    static frmParamList *loadList()
    {
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
        return static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    }

    static QString valueCell(const frmParamList *list, int par)
    {
        const QList<QTreeWidgetItem *> rows = list->lvwParams->findItems(QString::number(par), Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.front()->text(2) : QStringLiteral("<not listed>");
    }

    // An upload of the drive's set that the user ends at P1, which the drive
    // refuses to read, so that its end refreshes no window; during runs at
    // the question whether to go on, while the upload holds the refresh.
    void uploadEndedAtP1(const std::function<void()> &during)
    {
        const QString setNumber = drive->command(QStringLiteral("get P998"));
        ASSERT_TRUE(setNumber.startsWith(QStringLiteral("ok "))) << setNumber.toStdString();
        gParamSet->setIParSetNo(static_cast<int16_t>(setNumber.mid(3).toInt()));
        ASSERT_TRUE(drive->command(QStringLiteral("fault add abort obj=0x2001 blk=0x01 code=0x06020000")).startsWith(QStringLiteral("ok ")));
        prompt->answerMsgBox(Mb::Cancel, [&] {   // Can not read P1, continue uploading?
            EXPECT_TRUE(gSuspendUpdates);
            during();
        });
        prompt->answerMsgBox(Mb::OK);            // Unable to read all parameters
        modWinUtil::UpLoadAll();
    }

    int requestsFor(int object, int subIndex) const
    {
        return DriveLink::requestsFor(drive->logText(), object, subIndex);
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(OnlineDrive, KeypadChangeAppearsInTheProgramWithoutAnyUserAction)
{
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 600")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([] { return gParamSet->colParams().item(QStringLiteral("8193"))->iValue() == 600; }, 5000));
    // The fetch ends: P1 leaves the poll list and P999 is reset on the drive.
    ASSERT_TRUE(DriveLink::waitFor([] { return gPollObjs.size() == 2 && gChangedParObj == -1; }, 5000));
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(DriveLink::waitFor(
        [&] { return gRS232->ReadValue(DriveObject::ChangedParameter, 0, value, length, true) && value == -1; }, 5000));

    // A second change is fetched the same way.
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 700")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([] { return gParamSet->colParams().item(QStringLiteral("8193"))->iValue() == 700; }, 5000));
    ASSERT_TRUE(DriveLink::waitFor([] { return gPollObjs.size() == 2 && gChangedParObj == -1; }, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive's keypad changes P1, and the polls that fetch it go unanswered
// for a while (a noisy line): P1 is not read meanwhile, and the fetch goes
// on until the drive answers, which brings the keypad's value.
TEST_F(OnlineDrive, AKeypadChangeWhoseFetchGoesUnansweredIsFetchedOnceTheDriveAnswers)
{
    const auto p1 = [] { return gParamSet->colParams().item(QStringLiteral("8193")); };
    const QString lost = drive->command(QStringLiteral("fault add drop obj=0x2001 blk=0x01"));
    ASSERT_TRUE(lost.startsWith(QStringLiteral("ok "))) << lost.toStdString();
    EXPECT_EQ(drive->command(QStringLiteral("keypad P1 600")), QStringLiteral("ok"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return !p1()->fValueRead(); }, 5000));

    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_TRUE(DriveLink::waitFor(
        [&] { return p1()->fValueRead() && p1()->iValue() == 600 && gChangedParObj == -1; }, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(OnlineDrive, WindowObjectsAreOnTheWireOnlyWhileShown)
{
    gOnlineWindows.Clear();
    gOnlineWindows.Add(QStringLiteral("frmDisplay"), [] { return ChildWindow::Load<frmDisplay>(); });
    OnlineWindow *display = gOnlineWindows.Item(QStringLiteral("frmDisplay"));
    const int idle = requestsFor(0x2407, 11);
    EXPECT_EQ(idle, 0);

    display->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return requestsFor(0x2407, 11) >= 3 && requestsFor(0x2000 + 247, 0) >= 3; }, 5000));
    display->HideForm();
    EXPECT_EQ(gPollObjs.size(), 2u);
    // Let a poll cycle that had already begun end, then watch several more.
    const auto log = [this] { return drive->logText(); };
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 1));
    const int shown = requestsFor(0x2407, 11);
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 5));
    EXPECT_EQ(requestsFor(0x2407, 11), shown);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The Read/Write window shows the changed-parameter register P999 it read,
// which the program polls: it shows the change the drive's keypad reports
// there, and the register reset once the program has fetched the change.
TEST_F(OnlineDrive, TheReadWriteWindowFollowsTheChangedParameterRegister)
{
    frmRw *rw = readWithRw(QStringLiteral("999"), 0);
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("-1"));
    // The fetch of P1 goes unanswered for a while: P999 names P1 meanwhile.
    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2001")).startsWith(QStringLiteral("ok ")));
    drive->commandOk(QStringLiteral("keypad P1 600"));
    EXPECT_TRUE(DriveLink::waitFor([rw] { return rw->txtData->text() == QStringLiteral("+1"); }, 5000))
        << rw->txtData->text().toStdString();
    drive->commandOk(QStringLiteral("fault clear all"));
    EXPECT_TRUE(DriveLink::waitFor([rw] { return rw->txtData->text() == QStringLiteral("-1"); }, 5000))
        << rw->txtData->text().toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The Read/Write window shows a sample of the recorder's channel 1 (P405 at
// sub-index 3); a recording is made and read out as the recorder reads it:
// the window shows the new sample, and "not read" where that read is
// answered without data bytes.
TEST_F(OnlineDrive, TheReadWriteWindowFollowsARecorderSampleTheProgramReads)
{
    frmRw *rw = readWithRw(QStringLiteral("405"), 3);
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("0"));
    drive->commandOk(QStringLiteral("set P403 2"));
    ASSERT_TRUE(gRS232->WriteValue(DriveObject::RecorderStart, 0, 1, 2));
    ASSERT_TRUE(DriveLink::waitFor([this] { return drive->command(QStringLiteral("get P400")) == QStringLiteral("ok 0"); }, 5000));
    const int16_t sample = static_cast<int16_t>(drive->command(QStringLiteral("get P405.3")).mid(3).toInt());
    ASSERT_NE(sample, 0);
    const auto readOut = [] {
        int32_t value = 0;
        return gRS232->ReadGivenValue(DriveObject::RecorderSamples1, 3, value, true);
    };
    ASSERT_TRUE(readOut());
    EXPECT_EQ(rw->txtData->text(), frmRw::FormatValue(sample, 2, frmRw::Signed));

    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2195.3")).startsWith(QStringLiteral("ok ")));
    EXPECT_FALSE(readOut());
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The Read/Write window shows the status word it read, which the program
// polls, and the user puts the focus in its Data box, which selects the
// value whole: what he types replaces it, however often the poll has
// brought the same value again meanwhile.
TEST_F(OnlineDrive, AValueThePollBringsAgainIsReplacedByWhatTheUserTypes)
{
    frmRw *rw = readWithRw(QStringLiteral("0x6041"), 0);
    const QString read = rw->txtData->text();
    ASSERT_TRUE(read.startsWith(QLatin1Char('+'))) << read.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rw));
    rw->txtData->setFocus();
    const QLineEdit *box = rw->txtData;
    ASSERT_TRUE(DriveLink::waitFor([box] { return box->hasFocus() && box->selectedText() == box->text(); }, 2000));
    ASSERT_TRUE(DriveLink::waitForPollCycles([this] { return drive->logText(); }, 3));
    ASSERT_EQ(rw->txtData->text(), read);
    QTest::keyClicks(rw->txtData, QStringLiteral("5"));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("5"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The parameter list is opened while an upload reads every value, which
// holds the windows' refresh until its end: the list shows what the program
// holds, not the rows it showed when it was last open. P1 was lost since
// (its read answered without data bytes), and the upload ends at P1, which
// it cannot read either, so that its end refreshes no window.
TEST_F(OnlineDrive, TheListOpenedDuringAnUploadShowsWhatTheProgramHolds)
{
    frmParamList *list = loadList();
    session->given(1, 600);
    list->ShowForm();
    ASSERT_EQ(valueCell(list, 1), QStringLiteral("600"));
    list->HideForm();
    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2001 count=1")).startsWith(QStringLiteral("ok ")));
    int32_t value = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(DriveObject::Param(1), 0, value, length, true));
    ASSERT_FALSE(gParamSet->colParams().item(QStringLiteral("8193"))->fValueRead());

    QString shownDuring;
    uploadEndedAtP1([&] {
        list->ShowForm();
        shownDuring = valueCell(list, 1);
    });
    EXPECT_EQ(shownDuring, QStringLiteral("not read"));
    EXPECT_EQ(valueCell(list, 1), QStringLiteral("not read"));
}

// A description is taken for a drive of another set while the list shows
// the set before: a parameter the new set does not describe (P9) has no
// value the new drive gave, and its row shows none until the list is filled
// again, which an upload ended before it read a value never does.
TEST_F(OnlineDrive, TheListShowsNoValueOfAParameterTheNewDescriptionLacks)
{
    struct ProgramWindowsInstalled {
        ProgramWindowsInstalled() { ProgramWindows::Install(); }
        ~ProgramWindowsInstalled()
        {
            ParamWindows::install(nullptr);
            CommWindows::install(nullptr);
        }
    } windows;
    addParam(9, 1, 0);
    frmParamList *list = loadList();
    list->ShowForm();
    ASSERT_EQ(valueCell(list, 9), QStringLiteral("0"));
    ASSERT_TRUE(gParamSet->ReadParIniFile(12));
    ASSERT_EQ(modParamSet::FindParam(DriveObject::Param(9)), nullptr);
    EXPECT_EQ(valueCell(list, 9), QStringLiteral("###"));
    EXPECT_EQ(valueCell(list, 1), QStringLiteral("not read"));
}

// The Read/Write window shows the control word it read. A Stop given while
// an upload holds the windows' refresh writes another, which no record
// keeps and the upload's end refreshes no window from: the window shows it
// at once, not the enable word before, which its Write would send again.
TEST_F(OnlineDrive, TheReadWriteWindowShowsTheControlWordAStopWroteDuringAnUpload)
{
    ASSERT_TRUE(gRS232->WriteValue(DriveObject::Param(22), 0, modCANobjects::RemoteMode, 2));
    ASSERT_TRUE(gRS232->WriteValue(DriveObject::Controlword, 0, modCANobjects::Controlword::Shutdown, 2));
    frmRw *rw = readWithRw(QStringLiteral("0x6040"), 0);
    const QString shutdown = rw->txtData->text();
    ASSERT_EQ(shutdown, frmRw::FormatValue(modCANobjects::Controlword::Shutdown, 2, frmRw::Signed));

    QString shownDuring;
    uploadEndedAtP1([&] {
        modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) {
            modCANobjects::CmdDisableVoltage(by);
        });
        shownDuring = rw->txtData->text();
    });
    ASSERT_EQ(drive->command(QStringLiteral("get 0x6040")), QStringLiteral("ok 0"));
    const QString stopped = frmRw::FormatValue(modCANobjects::Controlword::DisableVoltage, 2, frmRw::Signed);
    EXPECT_EQ(shownDuring, stopped);
    EXPECT_EQ(rw->txtData->text(), stopped);
}

// The link stops: the drive found when it runs again may be another, or
// this one changed meanwhile. A drive-profile object the Read/Write window
// read shows "not read", and its Write sends nothing of the value before.
TEST_F(OnlineDrive, TheReadWriteWindowShowsADriveProfileObjectNotReadOnceTheLinkStops)
{
    frmRw *rw = readWithRw(QStringLiteral("0x607A"), 0);
    ASSERT_NE(rw->txtData->text(), QStringLiteral("not read"));
    ASSERT_TRUE(gRS232->RunComm(false));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    drive->commandOk(QStringLiteral("set 0x607A 9"));
    ASSERT_TRUE(gRS232->RunComm(true));
    prompt->answerMsgBox(Mb::OK);   // not read, not written
    rw->cmdWrite->click();
    EXPECT_EQ(drive->command(QStringLiteral("get 0x607A")), QStringLiteral("ok 9"));
}
