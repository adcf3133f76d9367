/*
 * Gives the communication object its window hooks: the watch stop, the maintenance-mode check mark
 * with the parameter list's combo, and the progress window.
 */
#include "shell/ShellCommWindows.h"

#include "comm/frmRw.h"
#include "online/frmParamList.h"
#include "online/OnlineWindow.h"
#include "shell/frmMain.h"
#include "shell/services/globals.h"
#include "shell/modMain.h"

#include <QAction>

void ShellCommWindows::StopWatch()
{
    if (auto *rw = qobject_cast<frmRw *>(gOnlineWindows.IfLoaded(QStringLiteral("frmRw"))))
        rw->fDoWatch = false;
}

void ShellCommWindows::MaintModeChanged()
{
    if (frmMain *main = frmMain::instance())
        main->mnuOMaintMode->setChecked(gMaintMode);
    if (auto *list = qobject_cast<frmParamList *>(gOnlineWindows.IfLoaded(QStringLiteral("frmParamList"))))
        list->FillCombo();
}

void ShellCommWindows::ShowProgress(int32_t percent, const QString &caption)
{
    modMain::ShowProgress(percent, caption.isEmpty() ? QString() : caption);
}

void ShellCommWindows::installProgramWindows()
{
    // Static, so the address given to CommWindows::install stays valid until exit.
    static ShellCommWindows windows;
    CommWindows::install(&windows);
}
