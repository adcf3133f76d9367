// The online-window framework: the repaint rule of live properties, poll
// objects counted per window, hiding on the close box, toolbar toggling and
// positions kept in the settings file across a restart.
#include "comm/CommObjRig.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "online/modMain.h"
#include "online/modWinUtil.h"
#include "online/OnlineWindow.h"
#include "scheme/windows/frmCtrlScheme.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A window with one live property that counts its repaints.
class GaugeWindow : public OnlineWindow {
public:
    // The window's only poll entry is object 0x2407 sub-index 10, which the tests expect to appear
    // as "2407.10x1" once the window is shown.
    GaugeWindow() : OnlineWindow(QStringLiteral("frmGauge"), 0, {{0x2407, 10}}, {0, 0}) {}

    void setLevel(int16_t value)
    {
        // The value is stored even when no repaint is due, and painted records only the stores
        // that reached the screen, so a test can tell storing from painting.
        if (StoreLive(m_level, value))
            painted << value;
    }
    int16_t Level() const { return m_level; }
    QList<int16_t> painted;

protected:
    void SetCaptions() override {}
    // The test below shows that ShowForm ends with a paint of the stored value and fForceUpdate
    // cleared, although that value did not change while the window was hidden.
    void ReapplyValues() override { setLevel(m_level); }

private:
    int16_t m_level = 0;
};

class OnlineWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file that the restart test relies on to carry window positions from AppExit
        // to the next start.
        gIniFile = QStringLiteral("Corvane.ini");
        gOnline = true;
        gSwVersion = 3100;
        rig.open();
        start();
    }
    void TearDown() override { stop(); }

    // The main window with the online windows loaded, as at start-up.
    void start()
    {
        // SkipUpdate skips every update while gTerminating is set, so a restart must clear it
        // before windows are loaded.
        gTerminating = false;
        main = new frmMain;
        main->show();
        modMain::GatherOnlineWindows();
    }
    void stop()
    {
        // The flag is set before the windows are cleared so that updates raised during teardown
        // are skipped; runDeletions then processes the deferred deletes.
        gTerminating = true;
        gOnlineWindows.Clear();
        delete main.data();
        runDeletions();
    }
    OnlineWindow *window(const char *name) { return gOnlineWindows.Item(QLatin1String(name)); }
    static bool encoderShown(const OnlineWindow *scheme)
    {
        // isHidden reads the widget's own flag, so it answers correctly even while the diagram
        // itself is hidden.
        return !scheme->findChild<QWidget *>(QStringLiteral("imgEncoder"))->isHidden();
    }

    // The poll list as "<object>.<sub-index>x<users>".
    QStringList polled() const
    {
        QStringList objects;
        // The object is printed in hex and the sub-index in decimal; iInstance counts the shown
        // windows polling that entry, so "2407.5x2" means both windows poll 0x2407 sub-index 5.
        for (const auto &entry : gPollObjs)
            objects << QStringLiteral("%1.%2x%3")
                           .arg(entry.second.iObjIdx, 0, 16)
                           .arg(entry.second.iSubIdx)
                           .arg(entry.second.iInstance);
        // The sort is a string sort, so "2407.10x1" comes before "2407.1x1" because '0' sorts
        // before 'x', and "20f7" comes before "2407".
        objects.sort();
        return objects;
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

} // namespace

TEST(SkipUpdate, RepaintsOnlyShownChangedOrForcedValues)
{
    struct Row {
        bool suspended, terminating, force, visible;
        int stored, value;
        bool skip;
    };
    // Rows show the rules: a changed value on a shown window paints, an unchanged or hidden one
    // skips, force paints even when hidden and unchanged, and suspended or terminating skips even
    // when forced.
    const Row rows[] = {
        {false, false, false, true, 5, 6, false},
        {false, false, false, true, 5, 5, true},
        {false, false, false, false, 5, 6, true},
        {false, false, true, false, 5, 5, false},
        {false, false, true, true, 0, 0, false},
        {false, false, false, true, 0, 0, true},
        {true, false, true, true, 5, 6, true},
        {false, true, true, true, 5, 6, true},
    };
    for (const Row &row : rows) {
        // Each row starts from fresh globals, so one row's flags cannot leak into the next.
        resetProgramState();
        gSuspendUpdates = row.suspended;
        gTerminating = row.terminating;
        int stored = row.stored;
        EXPECT_EQ(modWinUtil::SkipUpdate(stored, row.value, row.force, row.visible), row.skip)
            << row.suspended << row.terminating << row.force << row.visible << " " << row.stored << "->" << row.value;
        // Stored takes the new value even when the repaint is skipped, which is how a hidden
        // window later shows its latest value.
        EXPECT_EQ(stored, row.value);
    }
    resetProgramState();
}

TEST_F(OnlineWindows, HiddenWindowStoresAndShowFormPaintsTheStoredValue)
{
    GaugeWindow gauge;
    gauge.setLevel(40);
    EXPECT_TRUE(gauge.painted.isEmpty());
    EXPECT_EQ(gauge.Level(), 40);

    gauge.ShowForm();
    EXPECT_EQ(gauge.painted, QList<int16_t>({40}));
    EXPECT_FALSE(gauge.fForceUpdate);
    EXPECT_EQ(polled(), QStringList({"2407.10x1"}));

    gauge.setLevel(40);
    gauge.setLevel(41);
    EXPECT_EQ(gauge.painted, QList<int16_t>({40, 41}));

    // While updates are suspended, neither UpdateForm nor a new level paints anything.
    gSuspendUpdates = true;
    gauge.UpdateForm();
    gauge.setLevel(42);
    gSuspendUpdates = false;
    EXPECT_EQ(gauge.painted, QList<int16_t>({40, 41}));

    gauge.HideForm();
    EXPECT_TRUE(gPollObjs.empty());
}

TEST_F(OnlineWindows, PollObjectsAreCountedPerShownWindow)
{
    OnlineWindow *display = window("frmDisplay");
    OnlineWindow *terminal = window("frmTerminal");
    display->ShowForm();
    terminal->ShowForm();
    // Showing a shown window again (a menu, the restore after a connection)
    // polls nothing twice.
    display->ShowForm();
    EXPECT_EQ(polled(), QStringList({"20f7.0x1", "2407.10x1", "2407.11x1", "2407.1x1", "2407.24x1", "2407.2x1",
                                     "2407.3x1", "2407.4x1", "2407.5x2", "2407.9x1"}));
    EXPECT_EQ(gOpenWindows, 0x280u);
    EXPECT_TRUE(main->Button(7)->isChecked());

    terminal->HideForm();
    // Hiding a hidden window takes nothing the display still polls.
    terminal->HideForm();
    EXPECT_EQ(polled(), QStringList({"20f7.0x1", "2407.10x1", "2407.11x1", "2407.1x1", "2407.2x1", "2407.3x1",
                                     "2407.4x1", "2407.5x1"}));
    display->HideForm();
    EXPECT_TRUE(gPollObjs.empty());
    EXPECT_EQ(gOpenWindows, 0u);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(OnlineWindows, CloseBoxHidesAndOtherUnloadsGoAhead)
{
    OnlineWindow *scheme = window("frmCtrlScheme");
    scheme->ShowForm();
    bool cancel = false;
    // An unload started by code goes ahead without cancelling, while the control-menu close is
    // cancelled and turned into a hide that empties the poll list.
    modWinUtil::HideOnClose(*scheme, cancel, modWinUtil::FormCode);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(scheme->Visible());
    modWinUtil::HideOnClose(*scheme, cancel, modWinUtil::FormControlMenu);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(scheme->Visible());
    EXPECT_TRUE(gPollObjs.empty());

    // The user's close box.
    scheme->ShowForm();
    // Closing the frame around the window ends in a hide: after pending deletions the same window
    // is still registered under its name.
    scheme->parentWidget()->close();
    runDeletions();
    EXPECT_EQ(gOnlineWindows.IfLoaded(QStringLiteral("frmCtrlScheme")), scheme);
    EXPECT_FALSE(scheme->Visible());
    EXPECT_TRUE(gPollObjs.empty());
}

TEST_F(OnlineWindows, ToolbarTogglesOnlyWhileADriveIsConnected)
{
    OnlineWindow *terminal = window("frmTerminal");
    EXPECT_TRUE(modWinUtil::NoOnlineWindowVisible());
    gOnline = false;
    // Offline, toggling does not show the window.
    modWinUtil::ToggleOnlineWindow(*terminal);
    EXPECT_FALSE(terminal->Visible());
    gOnline = true;
    modWinUtil::ToggleOnlineWindow(*terminal);
    EXPECT_TRUE(terminal->Visible());
    EXPECT_FALSE(modWinUtil::NoOnlineWindowVisible());
    // Hiding needs no drive.
    gOnline = false;
    modWinUtil::ToggleOnlineWindow(*terminal);
    EXPECT_FALSE(terminal->Visible());
    EXPECT_TRUE(modWinUtil::NoOnlineWindowVisible());
    EXPECT_FALSE(prompt->waitCursor());
}

TEST_F(OnlineWindows, EncoderControlsFollowTheFeedbackFlagWhileTheDiagramIsShown)
{
    auto *scheme = dynamic_cast<frmCtrlScheme *>(window("frmCtrlScheme"));
    ASSERT_NE(scheme, nullptr);
    modMain::SetFeedbackConnected(true);
    EXPECT_TRUE(modMain::GetFeedbackConnected());
    EXPECT_FALSE(encoderShown(scheme));
    scheme->ShowForm();
    // The encoder follows the flag only once the diagram is shown; the second false below repaints
    // although the flag was already false, so the picture catches up on a later call and not only
    // on a change.
    modMain::SetFeedbackConnected(true);
    EXPECT_TRUE(encoderShown(scheme));
    gSuspendUpdates = true;
    modMain::SetFeedbackConnected(false);
    gSuspendUpdates = false;
    EXPECT_FALSE(modMain::GetFeedbackConnected());
    EXPECT_TRUE(encoderShown(scheme));
    modMain::SetFeedbackConnected(false);
    EXPECT_FALSE(encoderShown(scheme));
}

TEST_F(OnlineWindows, PositionsAreKeptAcrossARestart)
{
    OnlineWindow *terminal = window("frmTerminal");
    terminal->Move(1500, 3000);
    terminal->Resize(4500, 3300);
    OnlineWindow *display = window("frmDisplay");
    display->Move(600, 900);
    display->ShowForm();
    bool cancel = false;
    // AppExit writes the positions to the settings file, and stop then start rebuild every window
    // from it.
    modMain::AppExit(cancel);
    ASSERT_FALSE(cancel);
    stop();

    start();
    // Windows are fetched again because stop deleted the earlier ones.
    terminal = window("frmTerminal");
    EXPECT_EQ(terminal->Left(), 1500);
    EXPECT_EQ(terminal->Top(), 3000);
    EXPECT_EQ(terminal->Width(), 4500);
    display = window("frmDisplay");
    EXPECT_EQ(display->Left(), 600);
    EXPECT_EQ(display->Top(), 900);
    // A window loads hidden whatever it was at exit; reopening it is the connection's.
    EXPECT_FALSE(display->Visible());
}
