/*
 * Edits the function list and the value of one output. DoConfig maps the object to an output,
 * binds the list and value controls to its two parameters, fills them and shows the window. An
 * object that names no output first offers a choice of outputs. Apply gathers both controls into
 * one list and applies it; OK applies and then closes the window.
 */
#include "ctrlcfg/frmListAndVal.h"

#include "ctrlcfg/OutputBinding.h"
#include "params/modMain.h"
#include "params/modParamSet.h"
#include "params/modWinUtil.h"
#include "params/ParamRows.h"
#include "services/modDUtil.h"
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
    QGroupBox *function = rows->AddList(this);
    fraVal = new QGroupBox(this);
    // The value row goes in at index 0, the index that every later lookup of a row uses.
    rows->AddValueRow(new QGridLayout(fraVal), 0, fraVal);

    cmdOK = new QPushButton(this);
    cmdApply = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(function);
    layout->addWidget(fraVal);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmListAndVal::Form_Load()
{
    // Captions come first so that the fitted size and the centring take in the texts.
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmListAndVal::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(454));
    rows->lblUnit[0]->setText(modVBLM_RTR::GetText(278));
    cmdApply->setText(modVBLM_RTR::GetText(112));
    cmdCancel->setText(modVBLM_RTR::GetText(248));
    // The & marks the OK button's keyboard mnemonic; this label is fixed rather than taken from
    // the text table.
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmListAndVal::DoConfig(int32_t &iCfgObj)
{
    const std::optional<OutputBinding::Output> output = OutputBinding::Of(iCfgObj);
    if (!output)
        return ChooseOutput();
    // The guard comes first: a refused call must leave the window's caption
    // and bindings on the output it shows.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    // Any stage that returns false stops the call, leaving the later stages undone.
    if (!modWinUtil::ConfigStep(proc, [&] {
            setWindowTitle(output->Caption());
            modParamSet::BindToParam(rows->cmbFunction[0], output->functionObj);
            modParamSet::BindToParam(rows->txtValue[0], output->valueObj);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            modWinUtil::SetUpLists(rows->Lists(), 0);
            // The function list is enabled only when list 0 was filled.
            rows->cmbFunction[0]->setEnabled(rows->ListFilled(0));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] { modWinUtil::SetUpVals(rows->Values(), 0); }))
        return false;
    return modWinUtil::ConfigStep(proc, [&] {
        FitToContents();
        Show();
        // Focus goes to the control bound to the object that was asked for.
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

bool frmListAndVal::ChooseOutput()
{
    try {
        const QStringList texts = OutputBinding::ChoiceTexts();
        const int chosen = modWinUtil::SelectFromList(texts, this);
        // The choice is 1-based; 0 or anything past the end of the list returns false without
        // configuring.
        if (chosen < 1 || chosen > texts.size())
            return false;
        // A local copy, since DoConfig takes the object by reference.
        int32_t obj = OutputBinding::ChoiceObject(chosen);
        return DoConfig(obj);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("DoConfig"));
        return false;
    }
}

bool frmListAndVal::Apply()
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        ApplyList list;
        // The list entry goes in before the value; if either one fails, DoApply is never called.
        if (!modMain::AddApplObjFromList(list, rows->cmbFunction[0]))
            return false;
        if (!modMain::AddApplObjFromRealInput(list, rows->txtValue[0]))
            return false;
        return modMain::DoApply(list);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

void frmListAndVal::cmdOK_Click()
{
    // A failed apply leaves the window open; IsUnloaded stops a window that is already gone from
    // being unloaded again.
    if (Apply() && !IsUnloaded())
        Unload();
}
