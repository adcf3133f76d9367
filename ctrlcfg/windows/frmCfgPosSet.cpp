/*
 * Edits one position set as PositionSetBinding::RowsShown value rows held in a ParamRows, whose
 * boxes cut a typed value to its parameter's limits when the focus leaves them. DoConfig either
 * offers the choice list for an object no set owns, or runs its steps in order under a BusyScope:
 * caption, binding each row to its set's object, filling the values, then fitting and focusing.
 * The first step that fails ends DoConfig with false. Apply hands the rows to
 * ConfigActions::Apply, and OK runs Apply before the unload.
 */
#include "ctrlcfg/windows/frmCfgPosSet.h"

#include "ctrlcfg/PositionSetBinding.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamRows.h"
#include "services/modVBLM_RTR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCfgPosSet::frmCfgPosSet(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmCfgPosSet"));
    rows = new ParamRows(ParamRows::OnLeave::Clip, this);
    fraFixVal = new QGroupBox(this);
    auto *grid = new QGridLayout(fraFixVal);
    // The loop index is both the grid row and the row's index into txtValue and lblUnit, which
    // DoConfig binds by the same number.
    for (int i = 0; i < PositionSetBinding::RowsShown; ++i)
        rows->AddValueRow(grid, i, fraFixVal);

    // OK goes through cmdOK_Click, which applies and then unloads; Apply only writes and leaves
    // the window open.
    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                    [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFixVal);
    layout->addLayout(buttons);

}

void frmCfgPosSet::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmCfgPosSet::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::PositionSet));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    for (QLabel *unit : rows->lblUnit)
        unit->setText(modVBLM_RTR::GetText(TextId::Unit));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmCfgPosSet::DoConfig(int32_t &iCfgObj)
{
    const std::optional<int> set = PositionSetBinding::SetOf(iCfgObj);
    // No set owns this object, so the window opens nothing itself and DoConfig returns what the
    // choice returns.
    if (!set)
        return ConfigActions::Choose(this, PositionSetBinding::ChoiceTexts(), PositionSetBinding::ChoiceObject);
    // The guard is taken before any step, so a refused call returns false with the window
    // untouched.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    const int k = *set;
    // Each step runs under the name proc; once a step returns false, no later step runs and
    // DoConfig returns false.
    if (!modWinUtil::ConfigStep(proc, [&] { setWindowTitle(PositionSetBinding::Caption(k)); }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [&] {
            for (int i = 0; i < PositionSetBinding::RowsShown; ++i)
                modParamSet::BindToParam(rows->txtValue[i], PositionSetBinding::RowObject(k, i));
        }))
        return false;
    // A row whose parameter the description lacks keeps what it showed.
    if (!modWinUtil::ConfigStep(proc, [this] {
            // The second argument is the last row index: with three rows shown it is 2.
            modWinUtil::SetUpVals(rows->Values(), PositionSetBinding::RowsShown - 1);
        }))
        return false;
    return modWinUtil::ConfigStep(proc, [&] {
        // The descriptions replaced the load texts: the rows take their width.
        ShowFitted();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

bool frmCfgPosSet::Apply()
{
    // Gather adds the rows' values to the list, and the lambda returns its result to
    // ConfigActions::Apply.
    return ConfigActions::Apply(this, [this](ApplyList &list) { return rows->Gather(list); });
}

void frmCfgPosSet::cmdOK_Click()
{
    // ApplyThenUnload gets Apply as a callable, so the write comes before the unload.
    ApplyThenUnload([this] { return Apply(); });
}
