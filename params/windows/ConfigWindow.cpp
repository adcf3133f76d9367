#include "params/windows/ConfigWindow.h"

#include "params/modParamSet.h"
#include "params/windows/ParamControls.h"
#include "params/windows/ParamRows.h"
#include "params/windows/modWinUtil.h"

#include <QSet>

WindowRegistry<ConfigWindow, QVector<ParRange>> gConfigWindows;

void ConfigWindow::FollowParamValue(int16_t iObjIdx)
{
    for (ParamRows *rows : findChildren<ParamRows *>())
        rows->FollowParamValue(iObjIdx);
}

void ConfigWindow::TakeApplied(const ApplyList &writes)
{
    // A control whose value goes into two parameters (a count in two words)
    // is the drive's only when both were taken.
    QSet<const QWidget *> notTaken;
    for (const clsApplyObj &entry : writes) {
        if (entry.fApplied)
            continue;
        notTaken.insert(entry.objControl);
        // Its write is over: a later loss of the value (a keypad change
        // fetched without data bytes, another window's write left in doubt)
        // is none of this window's, and what the user typed stays.
        if (entry.objControl != nullptr)
            modParamSet::NotTaken(entry.objControl);
    }
    QVector<int16_t> taken;
    for (const clsApplyObj &entry : writes) {
        if (!entry.fApplied)
            continue;
        QWidget *control = entry.objControl;
        if (control != nullptr && !notTaken.contains(control)
            && modParamSet::ControlTag(control) == QString::number(entry.iObjIdx))
            modParamSet::Taken(control);
        if (!taken.contains(entry.iObjIdx))
            taken.append(entry.iObjIdx);
    }
    for (int16_t obj : taken)
        FollowParamValue(obj);
}

void ConfigWindow::Sending(const ApplyList &writes)
{
    for (const clsApplyObj &entry : writes) {
        if (entry.objControl != nullptr)
            modParamSet::Sent(entry.objControl);
    }
}

void ConfigWindow::ShowFitted()
{
    const bool shown = Frame()->isVisible();
    FitToContents();
    Show();
    if (!shown)
        modWinUtil::CenterForm(this);
}
