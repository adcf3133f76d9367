/*
 * Builds a configuration window's bound controls and keeps them in parallel arrays: each value row
 * appends its description, box and unit at the same index, and each list appends its frame and
 * combo box together. The object filters events on its boxes, selecting their text while focused
 * and, for row boxes under OnLeave::Clip, limiting a typed number when the focus leaves.
 * FollowParamValue, Gather, Values and Lists all walk these arrays, so a control added outside
 * AddValueRow or AddList takes part in none of them.
 */
#include "params/windows/ParamRows.h"

#include "params/modParamSet.h"
#include "params/windows/modMain.h"
#include "params/windows/ParamControls.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/WindowHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ParamRows::ParamRows(OnLeave onLeave, QObject *parent) : QObject(parent), m_onLeave(onLeave) {}

QLineEdit *ParamRows::AddValueRow(QGridLayout *grid, int row, QWidget *owner)
{
    auto *name = new QLabel(owner);
    auto *box = new QLineEdit(owner);
    // Room for the widest number and for "not read".
    const int widest = qMax(box->fontMetrics().horizontalAdvance(QStringLiteral("-00000.000")),
                            box->fontMetrics().horizontalAdvance(modVBLM_RTR::GetText(TextId::NotRead)));
    box->setMaximumWidth(widest + 16);
    box->setAlignment(Qt::AlignRight);
    // Lets eventFilter select the text on focus and clip the number on leaving.
    box->installEventFilter(this);
    auto *unit = new QLabel(owner);
    // Room for the load caption "Unit" in either language.
    unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("Einheit")));
    grid->addWidget(name, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(unit, row, 2);
    // Set again for every row; only column 0 takes spare width.
    grid->setColumnStretch(0, 1);
    lblParamName.append(name);
    txtValue.append(box);
    lblUnit.append(unit);
    return box;
}

QGroupBox *ParamRows::AddList(QWidget *owner)
{
    auto *frame = new QGroupBox(owner);
    auto *layout = new QVBoxLayout(frame);
    auto *list = new QComboBox(frame);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(list);
    fraList.append(frame);
    cmbFunction.append(list);
    return frame;
}

void ParamRows::SelectOnFocus(QLineEdit *box)
{
    box->installEventFilter(this);
    m_otherBoxes.append(box);
}

void ParamRows::FollowParamValue(int16_t iObjIdx) const
{
    // Tags hold the object index in decimal, so 8197 matches the tag "8197".
    const QString key = QString::number(iObjIdx);
    for (QComboBox *list : cmbFunction) {
        if (modParamSet::ControlTag(list) == key)
            modParamSet::FollowParamValue(list);
    }
    for (QLineEdit *box : txtValue) {
        if (modParamSet::ControlTag(box) == key)
            modParamSet::FollowParamValue(box);
    }
}

bool ParamRows::ListFilled(int i) const
{
    const QComboBox *list = cmbFunction.at(i);
    // An item added without data, such as a window's own text, gives invalid data at entry 0, so
    // the list counts as unfilled.
    return list->count() > 0 && list->itemData(0).isValid();
}

bool ParamRows::Gather(ApplyList &list) const
{
    // Stops at the first control refused; entries added before it stay in list.
    for (QComboBox *function : cmbFunction) {
        if (!modMain::AddApplObjFromList(list, function))
            return false;
    }
    for (QLineEdit *box : txtValue) {
        if (!modMain::AddApplObjFromRealInput(list, box))
            return false;
    }
    return true;
}

modWinUtil::ValueRows ParamRows::Values() const
{
    return {{txtValue.begin(), txtValue.end()}, lblParamName, lblUnit};
}

modWinUtil::ListRows ParamRows::Lists() const
{
    return {cmbFunction, fraList};
}

bool ParamRows::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != nullptr && (txtValue.contains(box) || m_otherBoxes.contains(box))) {
        modDUtil::SelectWhileFocused(box, event);
        // Boxes registered by SelectOnFocus only select; only row boxes clip.
        if (event->type() == QEvent::FocusOut && txtValue.contains(box))
            LostFocus(box);
    }
    // The event is never consumed here, so the box still handles it.
    return QObject::eventFilter(watched, event);
}

void ParamRows::LostFocus(QLineEdit *box)
{
    // The result is ignored: a text that is no number stays for Apply to report.
    if (m_onLeave == OnLeave::Clip)
        modParamSet::ClipTypedValue(box);
}
