#pragma once

#include <QString>
#include <QVector>

class QAction;
class QMdiArea;
class QMenu;
class frmMain;

// The commands of the main window: its menu bar, the pop-up menus other
// windows show, the toolbar and the "Motor Files" button. The main window's
// actions call these; each reaches the window it needs through
// frmMain::instance(), so a test can run a command without clicking.
namespace MainCommands {

// Binds every menu item, pop-up item, the toolbar and the "Motor Files"
// button of main to its command; once, when the main window is built.
void ConnectCommands(frmMain &main);

// The items of a menu-bar menu that need a connected drive (empty for the
// Window menu and for any other menu).
QVector<QAction *> OnlineOnlyItems(const frmMain &main, const QMenu *menu);
// Opening a menu of the menu bar: its online-only items are enabled while a
// drive is connected and disabled otherwise. Nothing else changes them, so
// shortcuts follow the state of the last opening.
void mnuMenu_Click(const frmMain &main, const QMenu *menu);

// File.
void mnuFLOpenDialog_Click();
void mnuFLMotorFile_Click(int index);
void mnuFOpenApp_Click();
void mnuFOpen_Click();
void mnuFSaveAs_Click();
void mnuFPrint_Click();
void mnuFExit_Click();
// Actions.
void mnuAUpload_Click();
void mnuACancel_Click();
void mnuAReset_Click();
// Options.
void mnuOLanguage_Click();
void mnuOComm_Click();
void mnuOAdjAnaIn_Click();
void mnuOMaintMode_Click();
// Window: cascade, and the list of the open child windows (filled when the
// list opens; choosing one activates it).
void mnuWCascade_Click();
void FillWindowList(QMenu *list, QMdiArea *area);
// "?".
void mnuHDriveInfo_Click();
void mnuHDispMsgs_Click();
void LinRotConvers();
void mnuHAbout_Click();

// Pop-up menus.
void mnuPDDisplayValue_Click();
void mnuPDRefVal_Click();
void mnuPDDispMsgs_Click();
void mnuPDDriveInfo_Click();
void mnuPRToggleViev_Click();
void mnuPRWriteFile_Click();
void mnuPCPosRamps_Click();
void mnuPCPosP_Click();
void mnuPCMotParams_Click();
void mnuPCMotCatValues_Click();
void mnuPCMotProt_Click();
void mnuPCMShowEnc_Click();

// The "Motor Files" button: online the motor-file menu pops up at the mouse
// position; offline it beeps.
void cmdMoFiles_Click(const frmMain &main);

// A click on the toolbar button with key. While one toolbar command runs
// (it may let events run while it waits for the drive) a second click does
// nothing, except "StopComm", which stops the link and so ends a running
// identification. Offline, every button but "StartComm", "StopComm",
// "OpenConfig" and "Exit" beeps.
void tbrToolbar_ButtonClick(const QString &key);
// A toolbar command is running.
bool ToolbarBusy();

} // namespace MainCommands
