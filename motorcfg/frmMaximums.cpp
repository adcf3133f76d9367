/*
 * Shows one row per limit parameter: its name, an edit box for the value and its unit, with OK,
 * Apply and Cancel below. DoConfig binds each box to object 0x2000 plus its row's RowParams entry,
 * fills in the names and values, sizes and shows the window, and focuses the requested control.
 * Leaving a box hands a parsed number to ClipRealValue. Apply gathers every box into one list and
 * writes it. OK closes the window only after that succeeded, and Cancel unloads it directly.
 */
#include "motorcfg/frmMaximums.h"

#include "params/modMain.h"
#include "params/modParamSet.h"
#include "params/modWinUtil.h"
#include "params/ParamControls.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/WindowHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmMaximums::frmMaximums(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmMaximums"));
    fraLimits = new QGroupBox(this);
    auto *rows = new QGridLayout(fraLimits);
    // The name column takes all the spare width, so the values and units stay at the right edge.
    rows->setColumnStretch(0, 1);
    for (int i = 0; i < static_cast<int>(RowParams.size()); ++i) {
        auto *name = new QLabel(fraLimits);
        auto *value = new QLineEdit(fraLimits);
        // Wide enough for a value as wide as -00000.00, plus a fixed margin.
        value->setMaximumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 16);
        value->setAlignment(Qt::AlignRight);
        // The window's eventFilter sees the focus changes of every value box.
        value->installEventFilter(this);
        auto *unit = new QLabel(fraLimits);
        unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("Einheit")));
        rows->addWidget(name, i, 0);
        rows->addWidget(value, i, 1);
        rows->addWidget(unit, i, 2);
        lblParamName.append(name);
        txtValue.append(value);
        lblUnit.append(unit);
    }
    cmdOK = new QPushButton(this);
    cmdApply = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraLimits);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmMaximums::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmMaximums::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(618));
    cmdCancel->setText(modVBLM_RTR::GetText(248));
    cmdApply->setText(modVBLM_RTR::GetText(112));
    // Every row's unit label gets the same text, number 278.
    for (int i = static_cast<int>(lblUnit.size()) - 1; i >= 0; --i)
        lblUnit[i]->setText(modVBLM_RTR::GetText(278));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmMaximums::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Only this window's value boxes are handled here; every event still passes on to the base
    // class filter.
    if (box != nullptr && txtValue.contains(box)) {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus, or the click would undo the selection.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    modDUtil::SelectAllTextSafe(box);
            });
        } else if (event->type() == QEvent::FocusOut) {
            // Only the box being edited shows its selection.
            box->deselect();
            txtValue_LostFocus(box);
        }
    }
    return ConfigWindow::eventFilter(watched, event);
}

bool frmMaximums::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // Each ConfigStep runs its step under the name proc. The first step that fails ends DoConfig
    // with false, and the later steps are not run.
    const QString proc = QStringLiteral("DoConfig");
    if (!modWinUtil::ConfigStep(proc, [this] {
            for (int i = 0; i < txtValue.size(); ++i)
                modParamSet::BindToParam(txtValue[i], 0x2000 + RowParams[i]);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            const modWinUtil::ValueRows rows{{txtValue.begin(), txtValue.end()}, lblParamName, lblUnit};
            modWinUtil::SetUpVals(rows, static_cast<int16_t>(txtValue.size() - 1));
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            // The descriptions replaced the load texts: the rows take their width.
            FitToContents();
            Show();
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this, &iCfgObj] { modWinUtil::FocusParamControl(iCfgObj, this); }))
        return false;
    return true;
}

void frmMaximums::txtValue_LostFocus(QLineEdit *box)
{
    float value = 0;
    try {
        value = modWinUtil::TextToSingle(box->text());
    } catch (...) {
        // Left as typed: Apply reports a text that is no number.
        return;
    }
    // Only a text that parsed reaches ClipRealValue, which is given the box to act on.
    modParamSet::ClipRealValue(value, box);
}

bool frmMaximums::Apply()
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        // All boxes go into one list. The first box that AddApplObjFromRealInput rejects ends
        // Apply with false, and DoApply is never called.
        ApplyList list;
        for (QLineEdit *box : txtValue) {
            if (!modMain::AddApplObjFromRealInput(list, box))
                return false;
        }
        return modMain::DoApply(list);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

void frmMaximums::cmdOK_Click()
{
    // Unloads only after a successful Apply, and only if the window was not already unloaded
    // during it.
    if (Apply() && !IsUnloaded())
        Unload();
}
