/*
 * Edits one digital input: a function list, a second list and five value rows, held in a ParamRows
 * that cuts a value to its limits when its box is left. DoConfig binds the lists and rows to the
 * input's objects through InputBinding. It then fills the lists and values and enables only the
 * fields that the chosen function uses; the steps run in order and stop at the first failure.
 * Whenever the function list's entry changes, EnableFields repeats that enabling from the number
 * the entry's text starts with. Apply gathers the rows into an ApplyList, and OK applies and then
 * unloads.
 */
#include "ctrlcfg/windows/frmCtrlInpSel.h"

#include "ctrlcfg/InputBinding.h"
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
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// ValueRows - 1, here 4, is the last row index that DoConfig passes to SetUpVals.
constexpr int ValueRows = 5;

// The value rows' fields, top to bottom.
constexpr InputBinding::Field RowFields[ValueRows] = {InputBinding::Value1, InputBinding::Value2, InputBinding::Fixed1,
                                                      InputBinding::Fixed2, InputBinding::Fixed3};

// The function code a list entry stands for: the number its text begins
// with, 0 for none.
int32_t functionCode(const QString &entry)
{
    // Built once, on the first call. It matches leading blanks, an optional sign and digits: "  12
    // Fixed value" gives 12, "-3 x" gives -3, and an entry with no leading number gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(entry);
    // toInt returns 0 when the digits overflow int, so such an entry also counts as code 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

frmCtrlInpSel::frmCtrlInpSel(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmCtrlInpSel"));
    rows = new ParamRows(ParamRows::OnLeave::Clip, this);
    auto *lists = new QHBoxLayout;
    // Each list as wide as its longest entry.
    lists->addWidget(rows->AddList(this));
    // The second list becomes cmbFunction[1].
    lists->addWidget(rows->AddList(this));
    fraFixVal = new QGroupBox(this);
    auto *grid = new QGridLayout(fraFixVal);
    // Rows 0 and 1 are the values and rows 2 to 4 the fixed values, in the order of RowFields.
    for (int i = 0; i < ValueRows; ++i)
        rows->AddValueRow(grid, i, fraFixVal);

    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                    [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(fraFixVal);
    layout->addLayout(buttons);

    // Only the function list is connected, so picking a function re-enables the fields at once; a
    // change in the second list enables nothing.
    connect(rows->cmbFunction[0], &QComboBox::currentIndexChanged, this, [this] { EnableFields(); });
}

void frmCtrlInpSel::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmCtrlInpSel::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::DigitalInputs));
    fraFixVal->setTitle(modVBLM_RTR::GetText(TextId::FixedValues));
    for (QLabel *unit : rows->lblUnit)
        unit->setText(modVBLM_RTR::GetText(TextId::Unit));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmCtrlInpSel::DoConfig(int32_t &iCfgObj)
{
    const std::optional<InputBinding> input = InputBinding::Of(iCfgObj);
    if (!input)
        return ConfigActions::Choose(this, InputBinding::ChoiceTexts(), InputBinding::ChoiceObject);
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    // All bindings happen in one step. txtValue[i] is bound to the object of RowFields[i], so each
    // row and its field share an index.
    if (!modWinUtil::ConfigStep(proc, [&] {
            setWindowTitle(input->Caption());
            modParamSet::BindToParam(rows->cmbFunction[0], input->Object(InputBinding::Function));
            modParamSet::BindToParam(rows->cmbFunction[1], input->Object(InputBinding::SecondList));
            for (int i = 0; i < ValueRows; ++i)
                modParamSet::BindToParam(rows->txtValue[i], input->Object(RowFields[i]));
        }))
        return false;
    // 1 is the last list index, as ValueRows - 1 is the last value index below.
    if (!modWinUtil::ConfigStep(proc, [this] { modWinUtil::SetUpLists(rows->Lists(), 1); }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] { modWinUtil::SetUpVals(rows->Values(), ValueRows - 1); }))
        return false;
    // Enabling runs after the lists are filled, because it reads the function list's current text
    // and whether each list is filled.
    if (!modWinUtil::ConfigStep(proc, [this] { EnableFields(); }))
        return false;
    return modWinUtil::ConfigStep(proc, [&] {
        ShowFitted();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

void frmCtrlInpSel::EnableFields()
{
    // An entry such as "5 ..." gives code 5, and InputBinding::Enabled then decides each field's
    // state for code 5.
    const int32_t code = functionCode(rows->cmbFunction[0]->currentText());
    for (int i = 0; i < ValueRows; ++i)
        rows->txtValue[i]->setEnabled(InputBinding::Enabled(RowFields[i], code));
    // An unfilled list stays disabled. The second list also needs the function to use it.
    rows->cmbFunction[0]->setEnabled(rows->ListFilled(0));
    rows->cmbFunction[1]->setEnabled(InputBinding::Enabled(InputBinding::SecondList, code) && rows->ListFilled(1));
}

bool frmCtrlInpSel::Apply()
{
    return ConfigActions::Apply(this, [this](ApplyList &list) { return rows->Gather(list); });
}

void frmCtrlInpSel::cmdOK_Click()
{
    // Apply runs before the unload.
    ApplyThenUnload([this] { return Apply(); });
}
