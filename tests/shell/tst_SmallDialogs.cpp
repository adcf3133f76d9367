/*
 * Exercises the shell's small dialogs (password, watch warning, under-construction, progress,
 * no-communication, About and splash) through a scripted prompt service that answers each modal
 * dialog with a lambda queued beforehand. Each test starts from a reset program state, language 1
 * and no settings file, with a fresh main window that owns the progress window. TearDown hides
 * progress first, then deletes the main window, calls runDeletions and resets the state, in that
 * order. askPassword pairs a queued answer with ExecDialog and returns the dialog's flag, and the
 * password tests build on it.
 */
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "services/windows/frmUC.h"
#include "services/windows/frmWatchWarn.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmNoComm.h"
#include "shell/frmPassword.h"
#include "shell/frmProgress.h"
#include "shell/frmStart.h"
#include "shell/modMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SmallDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        gIniFile = QStringLiteral("Corvane.ini");
        // Removing the settings file keeps a MaintCode or other value written by an earlier test
        // from reaching this one.
        QFile::remove(PrivateProfile::FilePath(gIniFile));
        main = new frmMain;
    }
    void TearDown() override
    {
        // ShowProgress(-1) hides the progress window and drops the wait cursor (see
        // ProgressWindowFollowsThePercentage) while its owner still exists.
        modMain::ShowProgress(-1);
        delete main.data();
        runDeletions();
        resetProgramState();
    }

    // Runs the password dialog with typed as the user's entry, then OK; a
    // refused entry is followed by Cancel.
    bool askPassword(frmPassword &dialog, const QString &typed)
    {
        // The answer runs while ExecDialog shows the dialog, so typed is captured by value and the
        // result is read from fRetVal once ExecDialog returns.
        prompt->answerDialog([typed](QDialog &d) {
            auto &password = static_cast<frmPassword &>(d);
            EXPECT_FALSE(password.fRetVal);
            QTest::keyClicks(password.txtPassword, typed);
            password.cmdOK->click();
            // A refused entry leaves the dialog open with its box emptied, so only then is Cancel
            // needed to end ExecDialog.
            if (password.isVisible()) {
                EXPECT_TRUE(password.txtPassword->text().isEmpty());
                password.cmdCancel->click();
            }
        });
        PromptService::instance().ExecDialog(dialog);
        return dialog.fRetVal;
    }

    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

TEST_F(SmallDialogsTest, PasswordAcceptsOnlyTheExactAccessCode)
{
    // Only the exact string is accepted. A leading or trailing blank, a missing sign, an extra
    // digit or an empty entry is refused.
    const struct {
        const char *typed;
        bool accepted;
    } cases[] = {
        {"-31829", true}, {" -31829", false}, {"-31829 ", false}, {"31829", false}, {"-318290", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        frmPassword dialog;
        // The beep counter is shared by every case in the loop, so each case checks the
        // difference: one beep per refusal, none on acceptance.
        const int beepsBefore = prompt->beeps();
        EXPECT_EQ(askPassword(dialog, QString::fromLatin1(c.typed)), c.accepted);
        EXPECT_EQ(prompt->beeps() - beepsBefore, c.accepted ? 0 : 1);
    }
}

TEST_F(SmallDialogsTest, PasswordAnswerIsFalseAtEveryShowing)
{
    // The same dialog object is shown twice: after an accepted showing, the next one still starts
    // with fRetVal false, and Cancel leaves it false.
    frmPassword dialog;
    ASSERT_TRUE(askPassword(dialog, QStringLiteral("-31829")));
    prompt->answerDialog([](QDialog &d) {
        auto &password = static_cast<frmPassword &>(d);
        EXPECT_FALSE(password.fRetVal);
        password.cmdCancel->click();
    });
    PromptService::instance().ExecDialog(dialog);
    EXPECT_FALSE(dialog.fRetVal);
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
}

TEST_F(SmallDialogsTest, AccessCodeComesFromTheSettingsFile)
{
    const QString file = PrivateProfile::FilePath(gIniFile);
    // A numeric MaintCode in General Settings replaces the built-in code, so the built-in code is
    // then refused while the written one is accepted.
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("General Settings"), QStringLiteral("MaintCode"),
                                            QStringLiteral("-27182"), file));
    {
        frmPassword dialog;
        EXPECT_FALSE(askPassword(dialog, QStringLiteral("-31829")));
    }
    {
        frmPassword dialog;
        EXPECT_TRUE(askPassword(dialog, QStringLiteral("-27182")));
    }
    // A value that is no number keeps the built-in code rather than "0".
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("General Settings"), QStringLiteral("MaintCode"),
                                            QStringLiteral("secret"), file));
    EXPECT_EQ(frmPassword::MaintAccessCode(), QStringLiteral("-31829"));
}

// Enter presses OK: in the password dialog from the box the code is typed
// in, and in the About window from where its focus is.
TEST_F(SmallDialogsTest, EnterPressesOk)
{
    frmPassword password;
    prompt->answerDialog([](QDialog &d) {
        auto &dialog = static_cast<frmPassword &>(d);
        QTest::keyClicks(dialog.txtPassword, QStringLiteral("-31829"));
        QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
    });
    PromptService::instance().ExecDialog(password);
    EXPECT_TRUE(password.fRetVal);

    QPointer<frmAbout> about = ChildWindow::Load<frmAbout>();
    about->Show();
    ASSERT_NE(about->focusWidget(), nullptr);
    QTest::keyClick(about->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(about->Visible());
    runDeletions();
}

TEST_F(SmallDialogsTest, WatchWarningStoresTheChoiceOnlyOnOk)
{
    // The fields are ticked box, OK pressed, gNoWatchWarn before and after. With OK the box's
    // state becomes gNoWatchWarn (row 1: unticked, true becomes false). With Cancel the old value
    // stays (row 4 keeps true though the box is unticked).
    const struct {
        bool ticked;
        bool ok;
        bool noWatchWarnBefore;
        bool noWatchWarnAfter;
    } cases[] = {
        {false, true, true, false},
        {true, true, false, true},
        {true, false, false, false},
        {false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticked << c.ok);
        // The global is set anew for each row so that one row's outcome never becomes the next
        // row's starting value.
        gNoWatchWarn = c.noWatchWarnBefore;
        frmWatchWarn dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Attention!"));
        prompt->answerDialog([c](QDialog &d) {
            auto &warn = static_cast<frmWatchWarn &>(d);
            EXPECT_FALSE(warn.fReturn);
            warn.chkNoShowAgain->setChecked(c.ticked);
            (c.ok ? warn.cmdOK : warn.cmdCancel)->click();
        });
        PromptService::instance().ExecDialog(dialog);
        EXPECT_EQ(dialog.fReturn, c.ok);
        EXPECT_EQ(gNoWatchWarn, c.noWatchWarnAfter);
    }
}

TEST_F(SmallDialogsTest, UnderConstructionBeepsAndClosesOnOk)
{
    frmUC dialog;
    // The beep comes from constructing the dialog, before it is ever shown.
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Under Construction"));
    prompt->answerDialog([](QDialog &d) { static_cast<frmUC &>(d).Command1->click(); });
    EXPECT_EQ(PromptService::instance().ExecDialog(dialog), QDialog::Accepted);
}

TEST_F(SmallDialogsTest, ProgressWindowFollowsThePercentage)
{
    // Starting hidden makes the following 0 an opening call rather than an unchanged percentage.
    modMain::ShowProgress(-1);
    EXPECT_FALSE(prompt->waitCursor());
    // Opening sets the window title from the caption, resets the bar to 0 and turns the wait
    // cursor on.
    modMain::ShowProgress(0, QStringLiteral("Reading Recorder Values..."));
    auto *window = main->findChild<frmProgress *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompt->waitCursor());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reading Recorder Values..."));
    EXPECT_EQ(window->lblLabel->text(), QStringLiteral("Progress:"));
    EXPECT_EQ(window->pgbProgress->value(), 0);

    // An unchanged percentage ignores the caption.
    modMain::ShowProgress(0, QStringLiteral("Other"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reading Recorder Values..."));
    modMain::ShowProgress(40);
    EXPECT_EQ(window->pgbProgress->value(), 40);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reading Recorder Values..."));
    // 250 is clamped to 100, and because the percentage changed the new caption replaces the
    // title.
    modMain::ShowProgress(250, QStringLiteral("Uploading"));
    EXPECT_EQ(window->pgbProgress->value(), 100);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Uploading"));

    modMain::ShowProgress(-1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(prompt->waitCursor());
    // After a hide even 0 opens the window again.
    modMain::ShowProgress(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pgbProgress->value(), 0);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // The filter goes on the watched widget only. The counter has no parent and must outlive the
    // widget's paint traffic within the test.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, reach the widget as usual.
        return false;
    }
};

// A transfer reports its progress from inside its own work, between two
// telegrams. A new percentage is painted in the next pass of the event loop
// (the wait for the next answer, that request already sent), and at once
// when the bar's last paint is older than a tenth of a second.
TEST_F(SmallDialogsTest, ProgressWindowPaintsWithoutHoldingBackTheTransfer)
{
    // The main window must be shown so that its child progress window can be exposed and receive
    // paint events at all.
    main->show();
    QCoreApplication::processEvents();
    modMain::ShowProgress(-1);
    modMain::ShowProgress(0);
    auto *window = main->findChild<frmProgress *>();
    ASSERT_NE(window, nullptr);
    PaintCounter label(window->lblLabel);
    PaintCounter bar(window->pgbProgress);
    // Paint counts are compared only after the window is exposed and one pass has run, so the loop
    // below starts from painted widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    EXPECT_GT(label.paints, 0);
    EXPECT_GT(bar.paints, 0);

    for (int percent = 10; percent <= 30; percent += 10) {
        const int before = bar.paints;
        modMain::ShowProgress(percent);
        EXPECT_EQ(window->pgbProgress->value(), percent);
        // A paint inside ShowProgress here would mean the transfer waits for drawing on every
        // step.
        EXPECT_EQ(bar.paints, before) << percent << ": painted while the next request waits";
        QCoreApplication::processEvents();
        EXPECT_GT(bar.paints, before) << percent;
    }

    // No pass of the event loop for longer than the window may lag.
    QTest::qSleep(frmProgress::MaxPaintDelayMs + 20);
    int before = label.paints;
    modMain::ShowProgress(40);
    EXPECT_GT(label.paints, before);

    // An unchanged percentage paints nothing new.
    QCoreApplication::processEvents();
    before = bar.paints;
    modMain::ShowProgress(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.paints, before);
}

TEST_F(SmallDialogsTest, NoCommunicationNamesPortNodeAndBaudRate)
{
    // The expected text gives code 3 at 19200 and code 0 at both 2400 and 57600.
    const struct {
        int32_t baud;
        const char *lastLine;
    } cases[] = {
        {19200, "P201 = 3 (19200 Baud)"},
        {2400, "P201 = 0 (2400 Baud)"},
        {57600, "P201 = 0 (57600 Baud)"},
    };
    // Port and node stay fixed across cases, so only the last line of the message varies, with
    // gBaudrate.
    gCommPort = 2;
    gNodeAdr = 5;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baud);
        gBaudrate = c.baud;
        QPointer<frmNoComm> dialog = ChildWindow::Load<frmNoComm>();
        // Load builds the window from the current globals but does not show it.
        EXPECT_FALSE(dialog->Visible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("No Communication achieved"));
        EXPECT_EQ(dialog->lblMsg->text(), QStringLiteral("Please connect Kestel properly to\n"
                                                         "COM Port 2, power on and set\n"
                                                         "P200 = 5 (Node Address) and \n")
                                              + QLatin1String(c.lastLine));
        EXPECT_EQ(dialog->cmdGoOnline->text(), QStringLiteral("Done - Run Communication"));
        // Each case unloads its window before the next Load, which then builds the message from
        // the new baud rate.
        dialog->Unload();
    }
}

TEST_F(SmallDialogsTest, AboutAndSplashShowVersionAndNotice)
{
    QPointer<frmAbout> about = ChildWindow::Load<frmAbout>();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About ") + QGuiApplication::applicationDisplayName());
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.0 (Build 0)"));
    // The rights notice is checked against the year at run time, not a fixed year.
    EXPECT_TRUE(about->lblRights->text().endsWith(QString::number(QDate::currentDate().year())));
    about->Show();
    EXPECT_TRUE(about->Visible());
    about->cmdOK->click();
    EXPECT_FALSE(about->Visible());
    // After cmdOK the window is only hidden; runDeletions disposes of it, which the QPointer then
    // shows as null.
    runDeletions();
    EXPECT_TRUE(about.isNull());

    // Constructing the splash alone turns the wait cursor on and makes the window exactly the size
    // of its background image.
    frmStart splash(main);
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 1.0 (Build 0)"));
    EXPECT_EQ(splash.size(), splash.imgBack->size());
    EXPECT_TRUE(prompt->waitCursor());
}

} // namespace
