// The output, input and position-set windows against the virtual drive
// serving the sample parameter set 12: opened through the configuration
// dispatch, edited, applied; all twenty position sets read and written.
#include "comm/clsRS232.h"
#include "ctrlcfg/windows/frmCfgPosSet.h"
#include "ctrlcfg/windows/frmCtrlInpSel.h"
#include "ctrlcfg/windows/frmListAndVal.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

class IoWindowsDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(38400)));
        modMain::GatherConfigWindows();
    }

    // The parameter writes the program made after a mark, as "P42 := 5",
    // resends left out. A write the drive refused goes out again at once in
    // the next pass; judged by the engine's own time-out rather than the
    // shortest one, that repeat stays well apart from a resend.
    static qsizetype mark() { return drive->mark(); }
    static QStringList writesSince(qsizetype at)
    {
        return DriveLink::parameterTraffic(
            DriveLink::requestsWithoutResends(drive->logText(), at, gRS232->objTLComm().TimeOutInterval()), false);
    }

    template <class W>
    static W *window(const char *name)
    {
        return static_cast<W *>(gConfigWindows.IfLoaded(QString::fromLatin1(name)));
    }
    static void select(QComboBox *list, const char *entry)
    {
        const int index = list->findText(QString::fromLatin1(entry));
        ASSERT_GE(index, 0) << entry;
        list->setCurrentIndex(index);
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(IoWindowsDrive, TwentyPositionSetsAreReadAndWritten)
{
    for (int k = 0; k < 20; ++k) {
        const int first = 700 + 5 * k;
        drive->setParameter(first, 10 * k + 1);   // target, one decimal
        drive->setParameter(first + 1, 100 + k);  // speed
        drive->setParameter(first + 2, 1000 + k); // acceleration
        DriveSession::readParameter(first);
        DriveSession::readParameter(first + 1);
        DriveSession::readParameter(first + 2);
    }
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k + 1);
        const int first = 700 + 5 * k;
        // Any of the first four parameters opens the set (P798 and P799 are
        // left to the generic dialog).
        modMain::Configure(obj(first + (k < 19 ? k % 4 : 2)));
        auto *w = window<frmCfgPosSet>("frmCfgPosSet");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Visible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Position Set %1").arg(k + 1));
        EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("%1.1").arg(k));
        EXPECT_EQ(w->rows->txtValue[1]->text(), QString::number(100 + k));
        EXPECT_EQ(w->rows->txtValue[2]->text(), QString::number(1000 + k));

        w->rows->txtValue[0]->setText(QStringLiteral("-%1.5").arg(k));
        w->rows->txtValue[1]->setText(QString::number(2000 + k));
        w->rows->txtValue[2]->setText(QString::number(5000 + k));
        const qsizetype at = mark();
        w->cmdOK->click();
        EXPECT_TRUE(w->IsUnloaded());
        EXPECT_EQ(writesSince(at), QStringList({QStringLiteral("P%1 := %2").arg(first).arg(-10 * k - 5),
                                                QStringLiteral("P%1 := %2").arg(first + 1).arg(2000 + k),
                                                QStringLiteral("P%1 := %2").arg(first + 2).arg(5000 + k)}));
        EXPECT_EQ(drive->signedParameter(first), -10 * k - 5);
        EXPECT_EQ(drive->signedParameter(first + 2), 5000 + k);
        // The fourth and fifth parameters of a set are not the window's.
        EXPECT_EQ(drive->signedParameter(first + 3), 1000);
        runDeletions();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(IoWindowsDrive, OutputWritesFunctionThenValueAsTyped)
{
    modMain::Configure(obj(56));
    auto *w = window<frmListAndVal>("frmListAndVal");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    select(w->rows->cmbFunction[0], "2 = Motor Current");
    // Beyond the parameter's 200.0 %: the drive refuses it, and says which.
    w->rows->txtValue[0]->setText(QStringLiteral("250"));
    prompt->answerMsgBox(Mb::OK);
    qsizetype at = mark();
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to set P56 to 2500"));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QStringList({"P55 := 2", "P56 := 2500", "P56 := 2500"}));

    w->rows->txtValue[0]->setText(QStringLiteral("150.5"));
    at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QStringList({"P55 := 2", "P56 := 1505"}));
    EXPECT_EQ(drive->signedParameter(55), 2);
    EXPECT_EQ(drive->signedParameter(56), 1505);
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(IoWindowsDrive, InputWritesOnlyTheFieldsItsFunctionUses)
{
    drive->setParameter(42, 5);  // the input's own fixed speed: value 1
    modMain::Configure(obj(42));
    auto *w = window<frmCtrlInpSel>("frmCtrlInpSel");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Input L7"));
    w->rows->txtValue[0]->setText(QStringLiteral("-750"));
    // A disabled value keeps a text the drive would refuse, and is not written.
    ASSERT_FALSE(w->rows->txtValue[1]->isEnabled());
    w->rows->txtValue[1]->setText(QStringLiteral("999"));
    qsizetype at = mark();
    w->cmdApply->click();
    EXPECT_EQ(writesSince(at), QStringList({"P42 := 5", "P47 := -750"}));
    EXPECT_EQ(w->rows->txtValue[1]->text(), QStringLiteral("999"));

    select(w->rows->cmbFunction[0], "0 = Not Used");
    EXPECT_FALSE(w->rows->txtValue[0]->isEnabled());
    at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QStringList({"P42 := 0"}));
    EXPECT_EQ(drive->signedParameter(47), -750);
    EXPECT_EQ(drive->signedParameter(52), 1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(IoWindowsDrive, BoardInputWritesItsEdgeListFixedPositionAndPositionSet)
{
    drive->setParameter(503, 22); // go to the input's fixed position: set 9
    DriveSession::readParameter(503);
    modMain::Configure(obj(543)); // opened on its second list
    auto *w = window<frmCtrlInpSel>("frmCtrlInpSel");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Input E4 (Extension Board)"));
    ASSERT_TRUE(w->rows->cmbFunction[1]->isEnabled());
    select(w->rows->cmbFunction[1], "1 = On");
    w->rows->txtValue[2]->setText(QStringLiteral("12.5"));
    w->rows->txtValue[3]->setText(QStringLiteral("600"));
    w->rows->txtValue[4]->setText(QStringLiteral("2500"));
    qsizetype at = mark();
    w->cmdApply->click();
    EXPECT_EQ(writesSince(at), QStringList({"P503 := 22", "P543 := 1", "P740 := 125", "P741 := 600", "P742 := 2500"}));

    // Starting a set by its number uses value 2 alone.
    select(w->rows->cmbFunction[0], "26 = Start Position Set");
    EXPECT_FALSE(w->rows->cmbFunction[1]->isEnabled());
    w->rows->txtValue[1]->setText(QStringLiteral("7"));
    at = mark();
    w->cmdOK->click();
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(writesSince(at), QStringList({"P503 := 26", "P533 := 7"}));
    EXPECT_EQ(drive->signedParameter(503), 26);
    EXPECT_EQ(drive->signedParameter(543), 1);
    EXPECT_EQ(drive->signedParameter(533), 7);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
