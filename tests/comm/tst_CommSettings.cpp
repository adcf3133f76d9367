// The communication settings dialog over the communication object.
#include "comm/clsRS232.h"
#include "comm/DriveConnection.h"
#include "comm/windows/frmCommSettings.h"
#include "CommObjRig.h"
#include "params/windows/modWinUtil.h"
#include "services/globals.h"
#include "services/windows/frmUC.h"
#include "shell/ProgramWindows.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Kept as a constant so the expected two-line message below can be built exactly as the dialog
// joins its lines.
const QString CrLf = QStringLiteral("\r\n");

// Builds the text the dialog shows for a refused field. For example, "COM Port" gives "Wrong Value
// of 'COM Port'!".
QString wrongValue(const char *field)
{
    return QStringLiteral("Wrong Value of '") + QString::fromLatin1(field) + QStringLiteral("'!");
}

// Each test starts from port 1, 38400 baud and node 1, and a rig that records the frames the
// communication object sends.
class CommSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals are set before the rig opens, so each test opens the dialog on the same
        // known settings unless it sets its own.
        gCommPort = 1;
        gBaudrate = 38400;
        gNodeAdr = 1;
        rig.open();
        // The dialog reconnects through the program's start-up code.
        DriveConnection::install(&connection);
    }

    void TearDown() override
    {
        // The QPointer is null once the dialog has been deleted by OK, Cancel or Esc. Only a
        // dialog that Apply merely hid is still unloaded here.
        if (dialog)
            dialog->Unload();
        // The identification tells of a drive that did not answer.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // A reconnection that finds no drive leaves this window open, so it is unloaded here
            // rather than left for the next test.
            if (window->objectName() == QStringLiteral("frmNoComm"))
                static_cast<ChildWindow *>(window)->Unload();
        }
        // Runs the deferred deletions of the windows unloaded above before the next test starts.
        runDeletions();
    }

    // The identification's reads of the device type at node: the scripted
    // drive knows none, so every reconnection tries 11 times.
    int identifyReadsAt(int node) const
    {
        // Counts only frames for object 0x23E6 at the given node whose block id has its low two
        // bits equal to 1. Other frames for that object are left out.
        int reads = 0;
        for (const CommObjRig::Frame &frame : rig.requests)
            if (frame.object == 0x23E6 && frame.node == node && (frame.blkId & 3) == 1)
                ++reads;
        return reads;
    }

    // A second call returns the same dialog if Apply only hid it, as
    // ApplyTakesTheSettingsAndRestartsTheLink checks.
    void open() { dialog = frmCommSettings::ShowDialog(); }

    // The baud index follows the list 2400, 4800, 9600, 19200, 38400, so index 2 is 9600 and index
    // 4 is 38400.
    void fill(const QString &port, int baudIndex, const QString &address)
    {
        dialog->txtPort->setText(port);
        dialog->cmbBaudrate->setCurrentIndex(baudIndex);
        dialog->cmbAddress->setEditText(address);
    }

    CommObjRig rig;
    ProgramWindows connection;
    ScriptedPromptInstaller prompt;
    // A guarded pointer, so a test can check that the dialog was deleted.
    QPointer<frmCommSettings> dialog;
};

} // namespace

TEST_F(CommSettings, OpensWithTheCurrentSettings)
{
    gCommPort = 3;
    gBaudrate = 19200;
    gNodeAdr = 12;
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Communication Settings"));
    EXPECT_EQ(dialog->cmdSearch->text(), QStringLiteral("&Search Drive"));
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->txtPort->text(), QStringLiteral("3"));
    ASSERT_EQ(dialog->cmbBaudrate->count(), 5);
    const QStringList rates{"2400", "4800", "9600", "19200", "38400"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->cmbBaudrate->itemText(i), rates[i]);
    // 19200 is the fourth rate in the list, so it is index 3.
    EXPECT_EQ(dialog->cmbBaudrate->currentIndex(), 3);
    EXPECT_EQ(dialog->cmbAddress->currentText(), QStringLiteral("12"));
    // The address box holds no items, only the current address as its edit text.
    EXPECT_EQ(dialog->cmbAddress->count(), 0);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CommSettings, APortOutsideTheListShowsAsOneAndStaysOne)
{
    // Ports 0 and 40 both lie outside the list, so the dialog shows port 1. A rate of 12345
    // matches no entry, so the first one is selected. Cancel must still leave both globals
    // unchanged.
    for (int saved : {0, 40}) {
        SCOPED_TRACE(saved);
        gCommPort = saved;
        gBaudrate = 12345;
        open();
        EXPECT_EQ(dialog->txtPort->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog->cmbBaudrate->currentIndex(), 0);
        dialog->cmdCancel->click();
        runDeletions();
        EXPECT_FALSE(dialog);
        EXPECT_EQ(gCommPort, 1);
        EXPECT_EQ(gBaudrate, 12345);
    }
}

TEST_F(CommSettings, ApplyTakesTheSettingsAndRestartsTheLink)
{
    open();
    fill(QStringLiteral("4"), 2, QStringLiteral("5"));
    dialog->cmdApply->click();
    EXPECT_EQ(gCommPort, 4);
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(gNodeAdr, 5);
    // A drive answering nothing at node 5 makes the identification try 11 times, as the helper
    // above notes.
    EXPECT_EQ(identifyReadsAt(5), 11);
    EXPECT_EQ(rig.port->CommPort(), 4);
    EXPECT_EQ(rig.port->Settings(), QStringLiteral("9600,e,8,1"));
    EXPECT_TRUE(prompt->calls().isEmpty());

    // Apply only hid the dialog: it comes back with what was typed.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->Visible());
    dialog->cmbAddress->setEditText(QStringLiteral("6"));
    // The global is changed here so the next check proves the dialog kept the typed 6 instead of
    // reloading the node from the globals.
    gNodeAdr = 9;
    EXPECT_EQ(frmCommSettings::ShowDialog(), dialog.data());
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->cmbAddress->currentText(), QStringLiteral("6"));

    // OK applies and unloads it.
    dialog->cmdOK->click();
    EXPECT_EQ(gNodeAdr, 6);
    runDeletions();
    EXPECT_FALSE(dialog);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. "7 (USB)" is read by its leading
// number. 33, 0, "COM2" and an empty text are all refused.
TEST_F(CommSettings, PortTextsAreReadAsTheirNearestWholeNumber)
{
    const struct {
        const char *text;
        int port;   // 0: refused
    } table[] = {
        {"32", 32}, {"2.5", 2}, {"3.5", 4}, {"7 (USB)", 7}, {"33", 0}, {"0", 0}, {"COM2", 0}, {"", 0},
    };
    open();
    for (const auto &row : table) {
        SCOPED_TRACE(row.text);
        // Reset on every row, so a refusal can be seen to leave the port at 1.
        gCommPort = 1;
        fill(QString::fromLatin1(row.text), 4, QStringLiteral("1"));
        if (row.port == 0)
            prompt->answerMsgBox(Mb::OK);
        dialog->cmdApply->click();
        if (row.port == 0) {
            EXPECT_EQ(prompt->calls().last().text, wrongValue("COM Port"));
            EXPECT_EQ(gCommPort, 1);
            EXPECT_TRUE(dialog->Visible());
            EXPECT_EQ(dialog->focusWidget(), dialog->txtPort);
            EXPECT_FALSE(gRS232->CommOn());
        } else {
            EXPECT_EQ(gCommPort, row.port);
            EXPECT_FALSE(dialog->Visible());
            // Shows the hidden dialog again so the next row can type into it.
            frmCommSettings::ShowDialog();
        }
    }
}

TEST_F(CommSettings, NodeAddressesOutsideOneTo127AreRefused)
{
    const struct {
        const char *text;
        int node;   // 0: refused
    } table[] = {
        {"1", 1}, {"127", 127}, {"5.5", 6}, {" 7 ", 7}, {"0", 0}, {"-5", 0}, {"128", 0}, {"200", 0},
        {"40000", 0}, {"node", 0}, {"", 0},
    };
    open();
    for (const auto &row : table) {
        SCOPED_TRACE(row.text);
        gNodeAdr = 3;
        fill(QStringLiteral("2"), 4, QString::fromLatin1(row.text));
        if (row.node == 0)
            prompt->answerMsgBox(Mb::OK);
        dialog->cmdApply->click();
        if (row.node == 0) {
            EXPECT_EQ(prompt->calls().last().text, wrongValue("Slave Address"));
            EXPECT_EQ(prompt->calls().last().buttons, Mb::OKOnly);
            EXPECT_EQ(gNodeAdr, 3);
            // The port before it was taken; the link stays off.
            EXPECT_EQ(gCommPort, 2);
            EXPECT_FALSE(gRS232->CommOn());
            EXPECT_TRUE(dialog->Visible());
        } else {
            EXPECT_EQ(gNodeAdr, row.node);
            EXPECT_EQ(identifyReadsAt(row.node), 11);
            // Cleared so the next row counts only its own reconnection's reads.
            rig.requests.clear();
            frmCommSettings::ShowDialog();
        }
    }
}

TEST_F(CommSettings, ApplyDuringATransferChangesNothing)
{
    open();
    fill(QStringLiteral("5"), 0, QStringLiteral("9"));
    // The rig leaves reads of 0x2001 unanswered, so the read below is still pending when the
    // queued callback presses Apply.
    rig.silent.insert(0x2001);
    // Two answers are queued, but only the first message, the pending warning, is checked.
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    bool pending = false;
    CommObjRig::later([&] {
        pending = gRS232->CommPending();
        dialog->cmdApply->click();
    });
    int32_t value = 0;
    int16_t length = 0;
    gRS232->ReadValue(0x2001, 0, value, length);
    EXPECT_TRUE(pending);
    ASSERT_GE(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Communication pending.") + CrLf
                                           + QStringLiteral("Please stop communication before changing connection!"));
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gNodeAdr, 1);
    EXPECT_EQ(gBaudrate, 38400);
    EXPECT_TRUE(gRS232->CommOn());
    EXPECT_TRUE(dialog->Visible());
}

TEST_F(CommSettings, ApplyWhileAnotherApplyRunsIsRefused)
{
    open();
    fill(QStringLiteral("5"), 0, QStringLiteral("9"));
    ASSERT_FALSE(modWinUtil::ApplyBusy());
    dialog->cmdApply->click();
    // Clears the busy flag after the click so it does not carry over into later tests.
    modWinUtil::ApplyBusy(false);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gNodeAdr, 1);
    EXPECT_FALSE(gRS232->CommOn());
    // The refusal is a single beep; no message box is shown.
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(dialog->Visible());
}

TEST_F(CommSettings, KeysAndSearch)
{
    open();
    fill(QStringLiteral("6"), 1, QStringLiteral("8"));
    // The search dialog is answered through its Command1 button, and the port stays at 1.
    prompt->answerDialog([](QDialog &d) { static_cast<frmUC &>(d).Command1->click(); });
    dialog->cmdSearch->click();
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), 1);
    EXPECT_EQ(gCommPort, 1);

    // Esc cancels without a change, Enter is OK.
    QTest::keyClick(dialog->cmbAddress, Qt::Key_Escape);
    runDeletions();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(gCommPort, 1);
    open();
    fill(QStringLiteral("6"), 1, QStringLiteral("8"));
    // Return in the address box's line edit acts as OK: port 6, index 1 for 4800 baud, node 8.
    QTest::keyClick(dialog->cmbAddress->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(gCommPort, 6);
    EXPECT_EQ(gBaudrate, 4800);
    EXPECT_EQ(gNodeAdr, 8);
    runDeletions();
    EXPECT_FALSE(dialog);
}
