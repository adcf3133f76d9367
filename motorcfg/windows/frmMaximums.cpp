/*
 * Builds and runs the limits window, with one value row for each entry of RowParams, each row
 * bound to its drive parameter and written back through the shared apply path. The constructor
 * lays out the rows and the button row. Form_Load sets the captions, size and position. DoConfig
 * binds, fills, shows and focuses in separate steps and stops at the first step that fails. Apply
 * gathers the rows into the write list, and OK applies and then unloads.
 */
#include "motorcfg/windows/frmMaximums.h"

#include "comm/DriveObject.h"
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

frmMaximums::frmMaximums(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmMaximums"));
    // A limit typed beyond its parameter's range is cut to it when its box is left.
    m_rows = new ParamRows(ParamRows::OnLeave::Clip, this);
    fraLimits = new QGroupBox(this);
    auto *grid = new QGridLayout(fraLimits);
    for (int i = 0; i < static_cast<int>(RowParams.size()); ++i)
        m_rows->AddValueRow(grid, i, fraLimits);
    // These are taken after every row is added, so each vector holds one widget per RowParams
    // index, in the same order.
    lblParamName = m_rows->lblParamName;
    txtValue = m_rows->txtValue;
    lblUnit = m_rows->lblUnit;
    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                    [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraLimits);
    layout->addLayout(buttons);
}

void frmMaximums::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmMaximums::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::Limits));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    for (int i = static_cast<int>(lblUnit.size()) - 1; i >= 0; --i)
        lblUnit[i]->setText(modVBLM_RTR::GetText(TextId::Unit));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmMaximums::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    // A refused busy scope ends DoConfig with false before anything is bound or shown.
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            for (int i = 0; i < txtValue.size(); ++i)
                modParamSet::BindToParam(txtValue[i], DriveObject::Param(RowParams[i]));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            // The index of the last row is passed, which is 5 for the six rows.
            modWinUtil::SetUpVals(m_rows->Values(), static_cast<int16_t>(txtValue.size() - 1));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            // The descriptions replaced the load texts: the rows take their width.
            FitToContents();
            Show();
        }))
        return false;
    // Focus is set only once the window is shown, on the control for iCfgObj.
    if (!modWinUtil::ConfigStep(proc, [this, &iCfgObj] { modWinUtil::FocusParamControl(iCfgObj, this); }))
        return false;
    return true;
}

bool frmMaximums::Apply()
{
    // The lambda returns what Gather returns, so a row that fails to gather makes the apply's list
    // step false.
    return ConfigActions::Apply(this, [this](ApplyList &list) { return m_rows->Gather(list); });
}

void frmMaximums::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}
