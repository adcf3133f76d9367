// Esc and Enter in every window with a Cancel button, against the virtual
// drive serving the sample parameter set 12: Esc is Cancel; Enter in a value
// box of a window that writes several values writes nothing and leaves the
// window open, while in the generic edit dialog, which edits one value, it
// presses OK; OK, Cancel and Apply stand in this order wherever a window has
// them.
#include "ctrlcfg/windows/frmAdjustAnaIn.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/frmOpenConfig.h"
#include "params/windows/frmSelection.h"
#include "services/windows/frmWatchWarn.h"
#include "shell/frmPassword.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window's OK, Cancel (or Close) and Apply buttons, found by their texts.
struct Buttons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *apply = nullptr;
};

Buttons buttonsOf(const QWidget *window)
{
    Buttons found;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (text == QLatin1String("OK"))
            found.ok = button;
        else if (text == QLatin1String("Cancel") || text == QLatin1String("Close"))
            found.cancel = button;
        else if (text == QLatin1String("Apply"))
            found.apply = button;
    }
    return found;
}

// The boxes a user types into and would press Enter in.
QList<QWidget *> valueBoxes(const QWidget *window)
{
    QList<QWidget *> boxes;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
            boxes.append(box);
    }
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (box->isVisible() && box->isEnabled())
            boxes.append(box);
    }
    return boxes;
}

// The order is the same in every window: OK left of Cancel left of Apply.
void expectButtonOrder(const Buttons &b)
{
    if (b.ok != nullptr && b.cancel != nullptr) {
        EXPECT_LT(b.ok->mapToGlobal(QPoint()).x(), b.cancel->mapToGlobal(QPoint()).x());
    }
    if (b.cancel != nullptr && b.apply != nullptr) {
        EXPECT_LT(b.cancel->mapToGlobal(QPoint()).x(), b.apply->mapToGlobal(QPoint()).x());
    }
}

class WindowKeysDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(9600)));
        // The drive size, as the identification's upload leaves it for the
        // drive information.
        DriveSession::readParameter(242);
        modMain::GatherConfigWindows();
    }

    static QStringList writesSince(qsizetype at)
    {
        return DriveLink::parameterTraffic(drive->logText().mid(at), false);
    }

    // Enter in every value box of window, and on the window itself: the
    // window stays, OK and Apply are not pressed, nothing reaches the drive.
    void expectEnterWritesNothing(QWidget *window, const Buttons &b)
    {
        const qsizetype at = drive->logText().size();
        std::unique_ptr<QSignalSpy> okSpy, applySpy;
        if (b.ok != nullptr)
            okSpy = std::make_unique<QSignalSpy>(b.ok, &QPushButton::clicked);
        if (b.apply != nullptr)
            applySpy = std::make_unique<QSignalSpy>(b.apply, &QPushButton::clicked);
        const QPointer<QWidget> alive(window);
        QList<QWidget *> targets = valueBoxes(window);
        targets.append(window);
        for (QWidget *target : targets) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(target, key);
                ASSERT_FALSE(alive.isNull());
                EXPECT_TRUE(window->isVisible()) << target->metaObject()->className();
            }
        }
        if (okSpy) {
            EXPECT_EQ(okSpy->count(), 0);
        }
        if (applySpy) {
            EXPECT_EQ(applySpy->count(), 0);
        }
        EXPECT_EQ(writesSince(at), QStringList());
    }

    // Esc from the first value box (or the window) presses Cancel.
    static void pressEsc(QWidget *window)
    {
        const QList<QWidget *> boxes = valueBoxes(window);
        QTest::keyClick(boxes.isEmpty() ? window : boxes.first(), Qt::Key_Escape);
    }

    ScriptedPromptInstaller prompt;
};

struct ConfigCase {
    const char *window;
    int parameter;   // -1: none
};

TEST_F(WindowKeysDrive, EscCancelsAndEnterWritesNothingInTheWindowsOfSeveralValues)
{
    const ConfigCase cases[] = {
        {"frmEditParameter", 12},     {"frmMotorType", -1},     {"frmCatalogMotorValues", -1},
        {"frmBHCurve", 114},          {"frmMotorProtection", 120}, {"frmFeedback", 106},
        {"frmPwrInputType", -1},      {"frmMaximums", 3},       {"frmPI_Ctrl", 72},
        {"frmAccDec", 1},             {"frmUfPerCurve", 60},    {"frmListAndVal", 55},
        {"frmCtrlInpSel", 40},        {"frmTestGenerator", 230}, {"frmAnalogInpGrf", 30},
        {"frmCfgPosSet", 700},        {"frmDCBrake", 80},
    };
    QStringList covered;
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.window);
        const QString name = QString::fromLatin1(c.window);
        covered.append(name);
        QPointer<ConfigWindow> window = gConfigWindows.Item(name);
        int32_t object = c.parameter < 0 ? -1 : 0x2000 + c.parameter;
        ASSERT_TRUE(window->DoConfig(object));
        runDeletions();
        const Buttons b = buttonsOf(window);
        ASSERT_NE(b.cancel, nullptr);
        expectButtonOrder(b);
        // The generic edit dialog's own test covers its Enter, which presses OK.
        if (name != QLatin1String("frmEditParameter")) {
            ASSERT_NO_FATAL_FAILURE(expectEnterWritesNothing(window, b));
        }

        const qsizetype at = drive->logText().size();
        pressEsc(window);
        EXPECT_TRUE(window.isNull() || window->IsUnloaded());
        EXPECT_EQ(writesSince(at), QStringList());
        runDeletions();
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
    // Every configuration window is in the table.
    covered.sort();
    QStringList all = gConfigWindows.Keys();
    all.sort();
    EXPECT_EQ(covered, all);
}

TEST_F(WindowKeysDrive, EscClosesTheChooserAndTheAnalogInputAdjustment)
{
    frmOpenConfig *chooser = frmOpenConfig::instance();
    chooser->ShowForm();
    expectButtonOrder(buttonsOf(chooser));
    pressEsc(chooser);
    EXPECT_FALSE(chooser->Visible());

    QPointer<frmAdjustAnaIn> adjust = ChildWindow::Load<frmAdjustAnaIn>();
    ASSERT_TRUE(adjust->GetValues());
    adjust->Show();
    const qsizetype at = drive->logText().size();
    // Set Values writes the ADC values: Enter in their boxes does not.
    for (QWidget *box : valueBoxes(adjust))
        QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(adjust->Visible());
    EXPECT_EQ(writesSince(at), QStringList());
    pressEsc(adjust);
    EXPECT_TRUE(adjust.isNull() || adjust->IsUnloaded());
    runDeletions();
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The small dialogs are Qt's own: Esc rejects them and leaves their answer
// False.
TEST_F(WindowKeysDrive, EscCancelsTheSmallDialogs)
{
    frmPassword password;
    frmWatchWarn watch;
    frmSelection selection;
    for (QDialog *dialog : std::initializer_list<QDialog *>{&password, &watch, &selection}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        expectButtonOrder(buttonsOf(dialog));
        pressEsc(dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_FALSE(password.fRetVal);
    EXPECT_FALSE(watch.fReturn);
    EXPECT_EQ(selection.iReturn, 0);
}

} // namespace
