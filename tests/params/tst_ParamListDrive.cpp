// The parameter list against the virtual drive serving the sample set 12: a
// value changed on the drive's keypad reaches its row, the list opens the
// generic edit dialog and the configuration windows, and All To Default
// writes the defaults, asking whether to go on after a refused write.
#include "comm/CommWindows.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/ConfigWindow.h"
#include "params/frmEditParameter.h"
#include "params/modWinUtil.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

constexpr int16_t ObjP999 = 0x23E7;

class ParamListDrive : public testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options;
        options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.drive.baud = 38400;
        options.loadSet = 12;
        options.answerTimeoutMs = 0;
        options.pollStatusWord = false;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        QLocale::setDefault(QLocale::c());
        gOnline = true;
        int32_t status = 0;
        int16_t length = 0;
        ASSERT_TRUE(gRS232->ReadValue(0x6041, 0, status, length, true));
        modMain::GatherConfigWindows();
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmParamList"), [] { return ChildWindow::Load<frmParamList>(); });
        list = static_cast<frmParamList *>(gOnlineWindows.Item(QStringLiteral("frmParamList")));
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().right(4000).toStdString();
        session.reset();
        drive = nullptr;
    }

    static qsizetype p1Requests()
    {
        return drive->logText().count(QStringLiteral("rx 02 06 81 01 01 20 00"));
    }
    QTreeWidgetItem *row(int par) const
    {
        const QList<QTreeWidgetItem *> rows =
            list->lvwParams->findItems(QString::number(par), Qt::MatchExactly, 0);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
    QString valueCell(int par) const
    {
        const QTreeWidgetItem *item = row(par);
        return item != nullptr ? item->text(2) : QString();
    }
    void showGroup(int index)
    {
        list->ShowForm();
        list->cboGroups->setCurrentIndex(index);
    }

    std::unique_ptr<DriveSession> session;
    static VirtualDrive *drive;
    frmParamList *list = nullptr;
    ScriptedPromptInstaller prompt;
};

VirtualDrive *ParamListDrive::drive = nullptr;

} // namespace

TEST_F(ParamListDrive, KeypadChangeReachesItsRow)
{
    gRS232->AddPollObj(ObjP999, 0);
    showGroup(1);
    ASSERT_NE(row(2), nullptr);
    EXPECT_EQ(drive->command(QStringLiteral("keypad P2 777")), QStringLiteral("ok"));
    EXPECT_TRUE(DriveLink::waitFor([&] { return valueCell(2).startsWith(QStringLiteral("7.77")); }, 5000))
        << valueCell(2).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, SpaceReadsTheSelectedParameterIntoItsRow)
{
    showGroup(1);
    ASSERT_EQ(drive->command(QStringLiteral("set P2 1234")), QStringLiteral("ok"));
    list->lvwParams->setCurrentItem(row(2));
    QTest::keyClick(list->lvwParams, Qt::Key_Space);
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("12.34"))) << valueCell(2).toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, EditingFromTheListGoesThroughTheGenericDialog)
{
    showGroup(1);
    // P1 has a configuration window of its own; Shift+Enter still opens the
    // generic dialog, Enter the configuration window.
    list->lvwParams->setCurrentItem(row(1));
    QTest::keyClick(list->lvwParams, Qt::Key_Return, Qt::ShiftModifier);
    auto *edit = static_cast<frmEditParameter *>(gConfigWindows.IfLoaded(QStringLiteral("frmEditParameter")));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(edit->lblParamNumber->text().contains(QStringLiteral("1")));
    edit->cmdCancel->click();
    runDeletions();

    list->lvwParams->setCurrentItem(row(2));
    list->cmdEdit->click();
    edit = static_cast<frmEditParameter *>(gConfigWindows.IfLoaded(QStringLiteral("frmEditParameter")));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->Visible());
    edit->txtValue->setText(QStringLiteral("3.21"));
    edit->cmdOK->click();
    EXPECT_TRUE(DriveLink::waitFor([] { return drive->parameter(2) == 321; }, 5000));
    EXPECT_TRUE(valueCell(2).startsWith(QStringLiteral("3.21"))) << valueCell(2).toStdString();

    // Enter goes through the configuration dispatch, which reads a fresh
    // value before the ramps window takes it.
    const qsizetype before = p1Requests();
    list->lvwParams->setCurrentItem(row(1));
    QTest::keyClick(list->lvwParams, Qt::Key_Return);
    EXPECT_EQ(p1Requests() - before, 1);
    ConfigWindow *ramps = gConfigWindows.IfLoaded(QStringLiteral("frmAccDec"));
    ASSERT_NE(ramps, nullptr);
    EXPECT_TRUE(ramps->Visible());
    const qsizetype afterEnter = p1Requests();
    QTest::keyClick(list->lvwParams, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(p1Requests() - afterEnter, 1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamListDrive, AllToDefaultWritesTheShownGroupsDefaults)
{
    session->given(1, 777);
    session->given(2, 888);
    session->given(4, 100);
    session->given(20, 1);   // another group: stays
    showGroup(1);
    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    EXPECT_EQ(drive->parameter(1), 500);
    EXPECT_EQ(drive->parameter(2), 500);
    EXPECT_EQ(drive->parameter(4), 0);
    EXPECT_EQ(drive->parameter(20), 1);
    EXPECT_TRUE(valueCell(1).startsWith(QStringLiteral("5.00"))) << valueCell(1).toStdString();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_FALSE(prompt->waitCursor());

    // Every value at its default: nothing is written, nothing more is said.
    const QString before = drive->logText();
    prompt->answerMsgBox(Mb::Yes);
    list->cmdDefault->click();
    EXPECT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(drive->logText().count(QStringLiteral(" rx ")), before.count(QStringLiteral(" rx ")));
}

TEST_F(ParamListDrive, RefusedWriteAsksWhetherToGoOn)
{
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        session->given(1, 777);
        session->given(2, 888);
        session->given(4, 100);
        const QString fault = drive->command(QStringLiteral("fault add abort obj=0x2002 code=0x06090030"));
        ASSERT_TRUE(fault.startsWith(QStringLiteral("ok "))) << fault.toStdString();
        showGroup(1);
        const qsizetype base = prompt->calls().size();
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerMsgBox(Mb::OK);
        prompt->answerMsgBox(goOn ? Mb::Yes : Mb::No);
        list->cmdDefault->click();
        ASSERT_EQ(prompt->calls().size(), base + 3);
        EXPECT_EQ(prompt->calls()[base + 2].text, QStringLiteral("Try to continue setting default values?"));
        EXPECT_EQ(prompt->calls()[base + 2].buttons, Mb::YesNoCancel | Mb::DefaultButton2);
        EXPECT_EQ(drive->parameter(1), 500);
        EXPECT_EQ(drive->parameter(2), 888);
        EXPECT_EQ(drive->parameter(4), goOn ? 0 : 100);
        EXPECT_FALSE(prompt->waitCursor());
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
    }
}

TEST_F(ParamListDrive, MaintenanceModeRebuildsTheGroupsOfAShownList)
{
    ProgramWindows::Install();
    showGroup(0);
    const int offered = list->cboGroups->count();
    const int rows = list->lvwParams->topLevelItemCount();
    ASSERT_TRUE(modMain::SetMaintMode(true));
    EXPECT_EQ(list->cboGroups->count(), offered + 1);
    EXPECT_GT(list->lvwParams->topLevelItemCount(), rows);
    ASSERT_TRUE(modMain::SetMaintMode(false));
    EXPECT_EQ(list->cboGroups->count(), offered);
    EXPECT_EQ(list->lvwParams->topLevelItemCount(), rows);
    CommWindows::install(nullptr);
    EXPECT_TRUE(prompt->calls().isEmpty());
}
