/*
 * Tests the main window: its caption, communication status indicators, toolbar, menu bar,
 * motor-file menus, saved placement and closing. Every test gets a fresh frmMain after program
 * state is reset and language 1 is chosen. TearDown deletes the window, runs deletions and resets
 * state again, so globals set by one test, such as gNodeAdr or gMaintMode, do not reach the next.
 * The tests drive the window through its public members and globals, then read back texts, checked
 * states and ini values.
 */
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "comm/CommIndicator.h"
#include "platform/PrivateProfile.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/windows/ProgramPicture.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        main = new frmMain;
    }
    void TearDown() override
    {
        // main is a QPointer, so it becomes null when a test has already deleted the window
        // itself, as the indicator test does; deleting that null pointer does nothing.
        delete main.data();
        runDeletions();
        resetProgramState();
    }

    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

TEST_F(MainWindowTest, CaptionBeforeTheFirstStartShowsOnlyTitleAndVersion)
{
    // Before any node is set, the caption ends right after the version text.
    EXPECT_EQ(main->windowTitle(), QStringLiteral(" Corvane  V") + modMain::VersionText());
    EXPECT_EQ(modMain::VersionText(), QStringLiteral("1.0"));
    EXPECT_EQ(modMain::VersionBuildText(), QStringLiteral("1.0 (Build 0)"));
}

TEST_F(MainWindowTest, ChildWindowsCarryTheProgramsIcon)
{
    // Loading one child form must give exactly one MDI frame. Its 16-pixel icon is compared with
    // the program icon and also with the style's default title-bar icon, so a frame that kept the
    // default would fail.
    ChildWindow::Load<frmAbout>();
    const QList<QMdiSubWindow *> frames = main->ChildArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    const QImage icon = frames[0]->windowIcon().pixmap(16).toImage();
    EXPECT_EQ(icon, ProgramIcon().pixmap(16).toImage());
    EXPECT_NE(icon, frames[0]->style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16).toImage());
}

TEST_F(MainWindowTest, CaptionNamesNodeBaudAndMaintenanceMode)
{
    // SetCaption reads gNodeAdr, gBaudrate and gMaintMode when it is called, so it has to be
    // called again after each change.
    gNodeAdr = 3;
    gBaudrate = 19200;
    main->SetCaption();
    EXPECT_EQ(main->windowTitle(), QStringLiteral(" Corvane  V1.0  -  Node 3, 19200 Baud"));
    gMaintMode = true;
    main->SetCaption();
    EXPECT_EQ(main->windowTitle(), QStringLiteral(" Corvane  V1.0  -  Node 3, 19200 Baud - Maintenance Mode ON"));
}

TEST_F(MainWindowTest, StatusIndicatorsFollowTheCommunicationObject)
{
    CommIndicator *indicator = CommIndicator::instance();
    // The indicator singleton is the main window itself; once the window is deleted, instance()
    // returns nullptr.
    ASSERT_EQ(indicator, static_cast<CommIndicator *>(main.data()));
    EXPECT_EQ(main->lblCommState->text(), QStringLiteral("0 Telegrams/s"));

    indicator->SetCommLedColor(QColor(0, 255, 0));
    indicator->SetCommStateText(QStringLiteral("37 Telegrams/s"));
    EXPECT_EQ(main->ledCommState->LampColor(), QColor(0, 255, 0));
    EXPECT_EQ(main->lblCommState->text(), QStringLiteral("37 Telegrams/s"));

    indicator->SetCommLedColor(QColor(255, 0, 0));
    indicator->SetCommStateText(QStringLiteral("Values frozzen!"));
    EXPECT_EQ(indicator->CommLedColor(), QColor(255, 0, 0));
    EXPECT_EQ(indicator->CommStateText(), QStringLiteral("Values frozzen!"));

    // The identification blinks the lamp while the main window is still hidden.
    EXPECT_TRUE(indicator->CommLedVisible());
    // Lamp visibility is switched on its own and does not touch the colour or text set above.
    indicator->SetCommLedVisible(false);
    EXPECT_FALSE(indicator->CommLedVisible());
    indicator->SetCommLedVisible(true);
    EXPECT_TRUE(indicator->CommLedVisible());

    delete main.data();
    EXPECT_EQ(CommIndicator::instance(), nullptr);
}

TEST_F(MainWindowTest, ToolbarButtonsHaveTheirIndicesKeysAndTips)
{
    // Buttons sit at positions 1 to 29, with separators at the gaps; Button() gives nullptr
    // outside that range.
    const struct {
        int index;
        const char *key;
        const char *tip;
    } buttons[] = {
        {1, "MoFiles", ""}, {2, "OpenAppFile", "Load Application File..."}, {3, "OpenFile", "Load File..."},
        {4, "SaveFile", "Save File..."}, {5, "Print", "Print..."}, {7, "Display", "Show Display Window"},
        {8, "CtrlScheme", "Show Control Scheme Window"}, {9, "Terminal", "Show Terminal Window"},
        {10, "ExtBoard", "Show Extension Board Window"}, {11, "ParamList", "Show Parameter List Window"},
        {13, "Recorder", "Show Recorder Window"}, {15, "OpenConfig", "Configure..."},
        {17, "TorqueMode", "Remote Control: Torque Mode Screen"},
        {18, "VelocityMode", "Remote Control: Velocity Mode Screen"},
        {19, "PosingMode", "Remote Control: Positioning Mode Screen"},
        {20, "HomingMode", "Remote Control: Homing Mode Screen"},
        {22, "StatusWord", "Remote Control: Status Word Screen"},
        {24, "StartComm", "Start/Reinitialize Communication"}, {25, "StopComm", "Stop Communication"},
        {27, "Options", "Options"}, {29, "Exit", "Exit Program"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.index);
        ASSERT_NE(main->Button(b.index), nullptr);
        EXPECT_EQ(main->Button(b.index)->objectName(), QLatin1String(b.key));
        EXPECT_EQ(main->ButtonByKey(QLatin1String(b.key)), main->Button(b.index));
        // Button 1 has an empty tip, so its visible text "Motor Files" is checked instead.
        if (b.index != 1) {
            EXPECT_EQ(main->Button(b.index)->toolTip(), QLatin1String(b.tip));
        }
    }
    for (int separator : {6, 12, 14, 16, 21, 23, 26, 28}) {
        SCOPED_TRACE(separator);
        EXPECT_TRUE(main->Button(separator)->isSeparator());
    }
    EXPECT_EQ(main->Button(0), nullptr);
    EXPECT_EQ(main->Button(30), nullptr);
    EXPECT_EQ(main->cmdMoFiles->text(), QStringLiteral("Motor Files"));
}

// A screen reader says a button's accessible name; a button that shows only
// a picture has none of its own, so it is named by its tip, in the
// language the texts are in.
TEST_F(MainWindowTest, EveryToolbarButtonIsNamedForAScreenReaderInTheCurrentLanguage)
{
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        // lblVBLMTrigger_Change makes the window take up the texts of the language just chosen.
        // Language 2 is still in force after the loop, which is why the exit button, position 29,
        // is named in German.
        main->lblVBLMTrigger_Change();
        for (int index = 1; index <= frmMain::ToolbarButtonCount; ++index) {
            QAction *button = main->Button(index);
            if (button->isSeparator())
                continue;
            SCOPED_TRACE(index);
            QWidget *widget = main->tbrToolbar->widgetForAction(button);
            ASSERT_NE(widget, nullptr);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            const QString name = accessible->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty());
            // Button 1 has no tip, so it is named by its visible text.
            EXPECT_EQ(name, index == 1 ? main->cmdMoFiles->text() : button->toolTip());
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(main->tbrToolbar->widgetForAction(main->Button(29)))
                  ->text(QAccessible::Name),
              QStringLiteral("Programm beenden"));
}

TEST_F(MainWindowTest, ToolbarMirrorsTheOpenWindows)
{
    // gOpenWindows is a bitmask indexed by toolbar position. Bits 5 (Print) and 12 (a separator)
    // are set, but the test expects only 7, 9 and 22 to be pressed, so bits for buttons that show
    // no window are ignored.
    gOpenWindows = (1u << 7) | (1u << 9) | (1u << 22) | (1u << 5) | (1u << 12);
    main->RefreshToolbar();
    for (int index = 1; index <= frmMain::ToolbarButtonCount; ++index) {
        SCOPED_TRACE(index);
        const bool pressed = index == 7 || index == 9 || index == 22;
        EXPECT_EQ(main->Button(index)->isChecked(), pressed);
    }

    // Whatever the user clicked last, a resize shows the open windows again.
    main->Button(9)->setChecked(false);
    main->Button(8)->setChecked(true);
    // The window is shown and events are processed so that the resize is delivered; handling it
    // reapplies gOpenWindows, which presses 9 again and releases 8.
    main->resize(main->width() + 40, main->height());
    main->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->Button(9)->isChecked());
    EXPECT_FALSE(main->Button(8)->isChecked());

    // A click alone never leaves a button pressed.
    main->Button(13)->trigger();
    // Triggering a checkable action would normally toggle it on; the window clears it again, since
    // a press comes only from gOpenWindows.
    EXPECT_FALSE(main->Button(13)->isChecked());
}

TEST_F(MainWindowTest, MenuBarHoldsTheFiveMenusAndNoPopUp)
{
    QStringList titles;
    for (QAction *action : main->menuBar()->actions())
        titles.append(action->text());
    // The pop-up menus checked at the end exist as members but must not appear among these five
    // titles.
    EXPECT_EQ(titles, QStringList({"&File", "&Actions", "&Options", "&Window", "&?"}));
    EXPECT_EQ(main->mnuFOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(main->mnuACancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(main->mnuOMaintMode->isCheckable());
    EXPECT_EQ(main->mnuPDDisplayValue->text(), QStringLiteral("Displayed Value..."));
    EXPECT_EQ(main->mnuPCMotCatValues->text(),
              QStringLiteral("Enter Motor Parameters As Selvarn Catalog Values..."));
    EXPECT_EQ(main->mnuPRToggleViev->text(), QStringLiteral("(Graf/List)"));
    for (QMenu *popUp : {main->mnuPDisplay, main->mnuPParList, main->mnuPRecorder, main->mnuPCtrlPos,
                         main->mnuPCtrlMotor})
        EXPECT_FALSE(main->menuBar()->actions().contains(popUp->menuAction()));
}

TEST_F(MainWindowTest, MotorFileMenusKeepTheirNamesOverALanguageChange)
{
    // With no motor files, each motor-file list holds a single disabled placeholder item.
    ASSERT_EQ(main->mnuFLMotorFile.size(), 1);
    EXPECT_EQ(main->mnuFLMotorFile[0]->text(), QStringLiteral("< No Motor Files Found >"));
    EXPECT_FALSE(main->mnuFLMotorFile[0]->isEnabled());
    EXPECT_FALSE(main->mnuPCMFile[0]->isEnabled());

    main->SetMotorFiles({QStringLiteral("AM3040"), QStringLiteral("AM4060")});
    for (const QVector<QAction *> *items : {&main->mnuFLMotorFile, &main->mnuPCMFile}) {
        ASSERT_EQ(items->size(), 2);
        EXPECT_EQ((*items)[0]->text(), QStringLiteral("AM3040"));
        EXPECT_TRUE((*items)[0]->isEnabled());
        EXPECT_EQ((*items)[1]->text(), QStringLiteral("AM4060"));
    }
    // The open-dialog entry stays first in the Motor File submenu, ahead of the file items.
    EXPECT_EQ(main->mnuFMotorFile->actions().first(), main->mnuFLOpenDialog);

    useLanguage(2);
    main->lblVBLMTrigger_Change();
    // File names stay as they are over a language change, while the File title changes; "&?" is
    // the same in both languages.
    EXPECT_EQ(main->mnuFLMotorFile[0]->text(), QStringLiteral("AM3040"));
    EXPECT_NE(main->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(main->mnuHelp->title(), QStringLiteral("&?"));
}

TEST_F(MainWindowTest, PlacementIsSavedAndRestored)
{
    gIniFile = QStringLiteral("Corvane.ini");
    gNodeAdr = 1;
    gCommPort = 1;
    gBaudrate = 9600;
    main->setGeometry(90, 120, 720, 510);
    const QRect saved = main->geometry();
    // cancel starts as true, so the check below shows that AppExit cleared it.
    bool cancel = true;
    modMain::AppExit(cancel);
    EXPECT_FALSE(cancel);
    const QString file = PrivateProfile::FilePath(gIniFile);
    // The width is saved scaled by 15, so 720 pixels is read back as 10800.
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmMain_Width"), 0, file),
              720 * 15);

    // A second window reads the same ini through GetIniData and must end up with the geometry
    // saved above.
    frmMain restored;
    modMain::GetIniData(&restored);
    EXPECT_EQ(restored.geometry(), saved);
}

TEST_F(MainWindowTest, ClosingRunsTheExitAndEndsTheFrame)
{
    gIniFile = QStringLiteral("Corvane.ini");
    main->show();
    // close() returns true only if the close event is accepted; handling it sets gTerminating and
    // gAbort.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(gTerminating);
    EXPECT_TRUE(gAbort);

    // Ending the program outside the event loop must not cut short later waits.
    QElapsedTimer clock;
    clock.start();
    // Wait(30) must still take about 30 ms even with gAbort and gTerminating set; 25 leaves room
    // for timer slack.
    modDUtil::Wait(30);
    EXPECT_GE(clock.elapsed(), 25);
}

} // namespace
