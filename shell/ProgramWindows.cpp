/*
 * Implements the hooks that the communication, parameter and drive-connection layers call, each
 * forwarding to the shell's windows or to modMain. Install registers one instance with all three
 * interfaces, then installs the value router and parameter look-up. Windows are reached through
 * gOnlineWindows.IfLoaded or frmMain::instance(), so a hook does nothing to a window that is not
 * loaded.
 */
#include "shell/ProgramWindows.h"

#include "comm/windows/frmRw.h"
#include "online/frmParamList.h"
#include "online/modMain.h"
#include "online/modWinUtil.h"
#include "online/OnlineWindow.h"
#include "params/ParamSetLookup.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QAction>

void ProgramWindows::StopWatch()
{
    // Clearing fDoWatch ends the watch loop of a loaded read/write window; with none loaded there
    // is no loop to stop.
    if (auto *rw = qobject_cast<frmRw *>(gOnlineWindows.IfLoaded(QStringLiteral("frmRw"))))
        rw->fDoWatch = false;
}

void ProgramWindows::MaintModeChanged()
{
    if (frmMain *main = frmMain::instance())
        main->mnuOMaintMode->setChecked(gMaintMode);
    if (auto *list = qobject_cast<frmParamList *>(gOnlineWindows.IfLoaded(QStringLiteral("frmParamList"))))
        list->FillCombo();
}

void ProgramWindows::ShowProgress(int32_t percent, const QString &caption)
{
    modMain::ShowProgress(percent, caption);
}

void ProgramWindows::UpdateAllWindows()
{
    modWinUtil::UpdateAllWindows();
}

void ProgramWindows::SetMotorFiles(const QStringList &names)
{
    if (frmMain *main = frmMain::instance())
        main->SetMotorFiles(names);
}

void ProgramWindows::ParamValueLost(int16_t iObjIdx)
{
    modMain::ParamValueLost(iObjIdx);
}

bool ProgramWindows::ConnectToNode(int32_t node, bool force)
{
    return modMain::ConnectToNode(node, force);
}

void ProgramWindows::RestoreOnlineWindows()
{
    modMain::RestoreOnlineWindows();
}

void ProgramWindows::Install()
{
    // A function-local static lives until the program exits, so the one address handed to all
    // three installs stays valid.
    static ProgramWindows windows;
    CommWindows::install(&windows);
    ParamWindows::install(&windows);
    DriveConnection::install(&windows);
    modMain::InstallValueRouter();
    ParamSetLookup::Install();
}
