/*
 * Edits one output: its function list and one value row, bound through OutputBinding to the
 * output's function and value objects. The ParamRows leaves a typed value as it is when its box is
 * left. DoConfig binds both, fills the list and enables it only if it was filled, then fills the
 * value and finally fits and focuses the window. It stops with false at the first failing step,
 * and an object that no output owns offers the choice list instead. Apply gathers both into an
 * ApplyList, and OK applies and then unloads.
 */
#include "ctrlcfg/windows/frmListAndVal.h"

#include "ctrlcfg/OutputBinding.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamRows.h"
#include "services/modVBLM_RTR.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmListAndVal::frmListAndVal(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmListAndVal"));
    // Leaving the value box changes nothing: the value is written as typed.
    rows = new ParamRows(ParamRows::OnLeave::Keep, this);
    // The list's group box is kept only locally; it goes into the layout above the value frame.
    QGroupBox *function = rows->AddList(this);
    fraVal = new QGroupBox(this);
    // Row 0 is the only value row, and its grid is laid out on fraVal.
    rows->AddValueRow(new QGridLayout(fraVal), 0, fraVal);

    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                    [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(function);
    layout->addWidget(fraVal);
    layout->addLayout(buttons);

}

void frmListAndVal::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmListAndVal::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::AnalogDigitalOutput));
    rows->lblUnit[0]->setText(modVBLM_RTR::GetText(TextId::Unit));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmListAndVal::DoConfig(int32_t &iCfgObj)
{
    const std::optional<OutputBinding::Output> output = OutputBinding::Of(iCfgObj);
    if (!output)
        return ConfigActions::Choose(this, OutputBinding::ChoiceTexts(), OutputBinding::ChoiceObject);
    // The guard comes first: a refused call must leave the window's caption
    // and bindings on the output it shows.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [&] {
            setWindowTitle(output->Caption());
            modParamSet::BindToParam(rows->cmbFunction[0], output->functionObj);
            modParamSet::BindToParam(rows->txtValue[0], output->valueObj);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            // 0 is the last list index, since there is only one list.
            modWinUtil::SetUpLists(rows->Lists(), 0);
            // An unfilled list is disabled, so no function can be picked from it.
            rows->cmbFunction[0]->setEnabled(rows->ListFilled(0));
        }))
        return false;
    // 0 is the last value index, for the single row.
    if (!modWinUtil::ConfigStep(proc, [this] { modWinUtil::SetUpVals(rows->Values(), 0); }))
        return false;
    return modWinUtil::ConfigStep(proc, [&] {
        // The window is fitted only after the list and value are filled, so it takes their width.
        ShowFitted();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

bool frmListAndVal::Apply()
{
    // Gather returns its result to ConfigActions::Apply; both the function and the value go into
    // the list.
    return ConfigActions::Apply(this, [this](ApplyList &list) { return rows->Gather(list); });
}

void frmListAndVal::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}
