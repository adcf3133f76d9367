#include "params/windows/frmEditParameter.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/TypedNumber.h"
#include "comm/WritePasses.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t SynchronousMotor = 1;
// The control modes of P23 that need an asynchronous motor: V/f, sensorless
// vector and sensorless torque control.
constexpr int16_t AsynchronousOnlyModes[] = {0, 1, 3};
// The modes the "select control mode" message offers instead.
constexpr int32_t SuggestedModes[] = {2, 4};

bool asynchronousOnly(int16_t mode)
{
    return std::find(std::begin(AsynchronousOnlyModes), std::end(AsynchronousOnlyModes), mode)
        != std::end(AsynchronousOnlyModes);
}

[[noreturn]] void throwError(int number)
{
    throw RuntimeError(number, platformErrorText(number));
}

} // namespace

frmEditParameter::frmEditParameter(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmEditParameter"));
    lblParamNumber = new QLabel(this);
    lblParamName = new QLabel(this);
    lblParamName->setWordWrap(true);
    lblRange = new QLabel(this);
    lblValue = new QLabel(this);
    txtValue = new QLineEdit(this);
    lblUnit = new QLabel(this);
    cmbFunction = new QComboBox(this);
    cmdOK = new QPushButton(this);
    cmdApply = new QPushButton(this);
    cmdDefault = new QPushButton(this);
    cmdCancel = new QPushButton(this);

    auto *head = new QHBoxLayout;
    head->addWidget(lblParamNumber);
    head->addWidget(lblParamName, 1);
    auto *value = new QHBoxLayout;
    value->addWidget(lblValue);
    value->addWidget(txtValue, 1);
    value->addWidget(lblUnit);
    value->addWidget(cmbFunction, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(lblRange);
    layout->addLayout(value);
    layout->addStretch();
    layout->addLayout(buttons);
    cmbFunction->hide();
    resize(420, 170);

    txtValue->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    OkByEnter(*this, cmdOK);
    CancelByEsc(*this, cmdCancel);
}

void frmEditParameter::Form_Load()
{
    SetCaptions();
    GrowToContents();
    modWinUtil::CenterForm(this);
}

void frmEditParameter::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::EditParameter));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdDefault->setText(modVBLM_RTR::GetText(TextId::SetDefault));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::CancelKey));
    if (!m_param)
        lblUnit->setText(modVBLM_RTR::GetText(TextId::Unit));
    lblValue->setText(modVBLM_RTR::GetText(TextId::ValueColon));
    cmdOK->setText(QStringLiteral("&OK"));
}

bool frmEditParameter::eventFilter(QObject *watched, QEvent *event)
{
    // After the click that gave the focus, or the click would undo the selection.
    if (watched == txtValue && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtValue, [this] { modDUtil::SelectAllTextSafe(txtValue); });
    return ConfigWindow::eventFilter(watched, event);
}

bool frmEditParameter::DoConfig(int32_t &iCfgObj)
{
    if (iCfgObj == -1) {
        try {
            return ChooseParameter();
        } catch (...) {
            modDUtil::ShowError(QStringLiteral("DoConfig"));
            return false;
        }
    }
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    try {
        if (!gParamSet)
            throwError(ErrNo::ObjectRequired);
        std::shared_ptr<clsParamTag> param = gParamSet->colParams().item(QString::number(iCfgObj));
        // The dialog may be closed, and deleted, while the drive answers.
        const QPointer<frmEditParameter> self(this);
        if (gRS232) {
            int32_t value = 0;
            int16_t length = 0;
            // A failed read has told the user; the value held in the record
            // is shown then.
            gRS232->ReadValue(static_cast<int16_t>(iCfgObj), 0, value, length);
        }
        if (self.isNull() || IsUnloaded())
            return false;
        m_objIdx = iCfgObj;
        m_param = std::move(param);
        ReadParamData();
        if (!SetUpForm())
            return false;
        Frame()->raise();
        PromptService::instance().SetWaitCursor(false);
        // The range and the description of this parameter may need more
        // room than the one shown before.
        GrowToContents();
        KeepInChildArea();
        Show();
        modWinUtil::FocusParamControl(iCfgObj, this);
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("DoConfig"));
        return false;
    }
}

void frmEditParameter::FollowParamValue(int16_t iObjIdx)
{
    if (!m_param || m_objIdx != iObjIdx || IsUnloaded())
        return;
    // A description taken for another drive replaces the records: the
    // dialog shows the parameter as that drive's set describes it, and the
    // value it holds, not the one the drive before held.
    const std::shared_ptr<clsParamTag> *held = HeldRecord();
    if (held != nullptr && *held != m_param) {
        m_param = *held;
        ReadParamData();
        SetUpForm();
        return;
    }
    // A parameter the set taken does not describe has no value the drive
    // gave: what the dialog holds is the drive before's.
    if (held == nullptr) {
        modParamSet::ShowNotRead(ValueControl());
        return;
    }
    // What the user typed or chose stays while the value is read, and while
    // it is lost until OK or Apply sent it.
    if (modParamSet::KeepsUsersValue(ValueControl(), m_param->fValueRead()))
        return;
    m_rawValue = m_param->iValue();
    ShowValue();
}

bool frmEditParameter::ChooseParameter()
{
    if (!gParamSet)
        throwError(ErrNo::ObjectRequired);
    QStringList texts;
    QVector<int32_t> objects;
    gParamSet->colParams().forEach([&](const std::shared_ptr<clsParamTag> &param) {
        if (gMaintMode || param->IsEditAbleParam()) {
            texts.append(QString::number(param->iParNum()) + QStringLiteral(": ") + param->sDescription());
            objects.append(param->iObjIdx());
        }
    });
    const int chosen = modWinUtil::SelectFromList(texts, this);
    if (chosen < 1 || chosen > objects.size())
        return false;
    int32_t obj = objects.at(chosen - 1);
    return DoConfig(obj);
}

void frmEditParameter::ReadParamData()
{
    const clsParamTag &param = *m_param;
    m_rawValue = param.iValue();
    m_listMode = param.iFuncSet() != -1;
    m_functionSet.clear();
    if (m_listMode) {
        // A parameter whose set is missing is edited as a number.
        if (const FunctionSet *set = gParamSet->colFunctionSets().find(QString::number(param.iFuncSet())))
            m_functionSet = *set;
        else
            m_listMode = false;
    }
    lblParamName->setText(param.sDescription());
    try {
        m_scale = modParamSet::Pow10Neg(param.iDigits());
    } catch (...) {
        // Decimals that give no scale: the value is edited as a whole number.
        m_scale = 1;
    }
    try {
        m_format = modParamSet::DigitsFormat(param.iDigits());
    } catch (...) {
        // Decimals that give no pattern: the value is shown as a whole number.
        m_format = QStringLiteral("0");
    }
    m_minimum = param.iMinimum();
    m_maximum = param.iMaximum();
    // Decided for each parameter anew: a dialog that showed a parameter
    // without a range must check the next one's range again.
    m_noRangeCheck = m_minimum == m_maximum;
    m_unit = param.sUnit();
    m_default = param.iInitValue();
}

bool frmEditParameter::SetUpForm()
{
    try {
        lblParamNumber->setText(QStringLiteral("P") + QString::number(m_objIdx - 0x2000));
        if (m_noRangeCheck) {
            lblRange->clear();
        } else {
            QString range = modVBLM_RTR::GetText(TextId::RangeLead)
                + modParamSet::FormatNumber(static_cast<double>(m_minimum) * m_scale, m_format) + QStringLiteral(" .. ")
                + modParamSet::FormatNumber(static_cast<double>(m_maximum) * m_scale, m_format);
            if (!m_unit.isEmpty())
                range += QLatin1Char(' ') + m_unit;
            lblRange->setText(range);
        }
        cmbFunction->setVisible(m_listMode);
        lblValue->setVisible(!m_listMode);
        txtValue->setVisible(!m_listMode);
        lblUnit->setVisible(!m_listMode);
        // Only the control that shows the value is bound, so the focus goes
        // to it.
        modParamSet::BindToParam(ValueControl(), m_objIdx);
        modParamSet::SetControlTag(m_listMode ? static_cast<QWidget *>(txtValue) : cmbFunction, QString());
        if (m_listMode) {
            cmbFunction->clear();
            for (int v = m_minimum; v <= m_maximum; ++v) {
                if (const QString *text = m_functionSet.find(QString::number(v)))
                    cmbFunction->addItem(*text, v);
            }
        } else {
            lblUnit->setText(m_unit);
        }
        ShowValue();
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetUpForm"));
        return false;
    }
}

void frmEditParameter::ShowValue()
{
    // The dialog shows one parameter after another: "not read" belongs to
    // the one shown.
    txtValue->setPlaceholderText(QString());
    cmbFunction->setPlaceholderText(QString());
    if (!m_param->fValueRead())
        modParamSet::ShowNotRead(ValueControl());
    else if (m_listMode) {
        const int entry = cmbFunction->findData(static_cast<int>(m_rawValue));
        modParamSet::ShowFilled(cmbFunction, entry);
        // A value without an entry of its own selects none and shows its
        // number, as the parameter list does.
        if (entry < 0)
            cmbFunction->setPlaceholderText(gParamSet->FunctionTerm(m_objIdx, m_rawValue));
    } else
        modParamSet::ShowFilled(txtValue, modParamSet::FormatNumber(static_cast<double>(m_rawValue) * m_scale, m_format));
}

QWidget *frmEditParameter::ValueControl() const
{
    return m_listMode ? static_cast<QWidget *>(cmbFunction) : txtValue;
}

void frmEditParameter::FocusValue()
{
    ValueControl()->setFocus();
}

int16_t frmEditParameter::NewValue() const
{
    if (m_listMode) {
        const int index = cmbFunction->currentIndex();
        if (index < 0)
            throwError(ErrNo::InvalidCall);
        return static_cast<int16_t>(cmbFunction->itemData(index).toInt());
    }
    const float shown = TypedNumber::Single(txtValue->text());
    const long double raw = std::nearbyint(static_cast<long double>(shown) / static_cast<long double>(m_scale));
    if (!(raw >= INT16_MIN && raw <= INT16_MAX))
        throwError(ErrNo::Overflow);
    return static_cast<int16_t>(raw);
}

bool frmEditParameter::Apply()
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        return CheckAndWrite();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

bool frmEditParameter::CheckAndWrite()
{
    if (!m_param)
        throwError(ErrNo::ObjectRequired);
    // A description taken for another drive since the dialog was filled:
    // what it shows is the drive before's, and nothing of it is written.
    // It turns to the parameter as the set now describes it, not read, or
    // shows not read where the set does not describe it.
    if (!Described()) {
        FollowParamValue(static_cast<int16_t>(m_objIdx));
        return false;
    }
    // Written as an Apply's passes, asked at the click: Actions > Cancel
    // ends the write at once, with no resend and no read-back, and leaves
    // the value not read where the drive may have taken it; a user's command
    // given while the rule's other value is read keeps it from going out.
    const WritePasses passes;
    // The dialog may be closed, and deleted, while the drive is asked.
    const QPointer<frmEditParameter> self(this);
    // A set that lacks either parameter has no rule between them. Held: a
    // description loaded while the drive is asked replaces the records.
    const std::shared_ptr<clsParamTag> *modeFound = gParamSet->colParams().find(QString::number(DriveObject::ControlMode));
    const std::shared_ptr<clsParamTag> *motorFound = gParamSet->colParams().find(QString::number(DriveObject::MotorType));
    const std::shared_ptr<clsParamTag> controlMode = modeFound ? *modeFound : nullptr;
    const std::shared_ptr<clsParamTag> motorType = motorFound ? *motorFound : nullptr;

    // Nothing typed or chosen over "not read", or over a value without an
    // entry of its own: the drive keeps its own value.
    if (!m_param->fValueRead() && modParamSet::ShowsNotRead(ValueControl()))
        return true;
    if (m_listMode && cmbFunction->currentIndex() < 0 && !modParamSet::Chosen(cmbFunction))
        return true;
    const int16_t value = NewValue();
    if (!m_noRangeCheck && (value < m_minimum || value > m_maximum)) {
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::ParameterOutOfRange), Mb::OKOnly);
        FocusValue();
        return false;
    }
    // A value the dialog filled is the drive's as of now: a read while the
    // drive is asked below makes it old.
    clsApplyObj entry;
    entry.iObjIdx = static_cast<int16_t>(m_objIdx);
    entry.iValue = value;
    entry.objControl = ValueControl();
    modMain::MarkGathered(entry);
    if (controlMode && motorType) {
        // The rule is judged by what the drive holds: a value the program
        // does not know is asked for, and while it stays unknown nothing is
        // written.
        const clsParamTag &other = m_objIdx == DriveObject::ControlMode ? *motorType : *controlMode;
        const bool ruled = (m_objIdx == DriveObject::ControlMode && asynchronousOnly(value))
            || (m_objIdx == DriveObject::MotorType && value == SynchronousMotor);
        const int32_t edited = m_objIdx;
        const bool known = !ruled || KnownFromDrive(other);
        // The dialog may have been closed, or turned to another parameter,
        // while the drive answered; a Cancel then ends the write unasked.
        if (self.isNull() || IsUnloaded() || m_objIdx != edited || (gRS232 && passes.Cancelled()))
            return false;
        if (!known) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NotWrittenPLead) + QString::number(other.iParNum())
                               + modVBLM_RTR::GetText(TextId::CouldNotBeReadToCheckModeAndMotor),
                           Mb::OKOnly);
            return false;
        }
        const int16_t mode = controlMode->iValue();
        const int16_t motor = motorType->iValue();
        if (m_objIdx == DriveObject::ControlMode && motor == SynchronousMotor && asynchronousOnly(value)) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::SelectedControlModeNotPossibleWith), Mb::OKOnly);
            return false;
        }
        if (m_objIdx == DriveObject::MotorType && value == SynchronousMotor && asynchronousOnly(mode)) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectControlMode) + QStringLiteral("\r\n'")
                               + gParamSet->FunctionTerm(DriveObject::ControlMode, SuggestedModes[0]) + modVBLM_RTR::GetText(TextId::Or)
                               + QLatin1Char('\'') + gParamSet->FunctionTerm(DriveObject::ControlMode, SuggestedModes[1])
                               + QStringLiteral("'\r\n") + modVBLM_RTR::GetText(TextId::BeforeSwitchingToSynchronousMotor),
                           Mb::OKOnly);
            return false;
        }
    }
    if (!gRS232)
        throwError(ErrNo::ObjectRequired);
    // A value the drive took is the dialog's filled value again: it follows
    // what the program reads afterwards.
    ApplyList write{entry};
    if (ConfigActions::Write(this, write, [&write, entry, &passes] {
            // Asked here, not by the write: while the user answers whether
            // to write to a running drive, the program reads, and the value
            // the dialog filled follows. Old then, it is not written: the
            // dialog shows the drive's.
            if (!gRS232 || !gRS232->MayWriteNow(entry.iObjIdx))
                return false;
            if (modMain::FollowedSinceGathered(entry))
                return true;
            write.front().fApplied = WriteOrReadBackAsked(entry.iObjIdx, entry.iSubIdx, entry.iValue, entry.iLength,
                                                          false, nullptr, passes.By());
            return write.front().fApplied;
        }))
        return true;
    if (self && !IsUnloaded())
        FocusValue();
    return false;
}

const std::shared_ptr<clsParamTag> *frmEditParameter::HeldRecord() const
{
    return gParamSet ? gParamSet->colParams().find(QString::number(m_objIdx)) : nullptr;
}

bool frmEditParameter::Described() const
{
    const std::shared_ptr<clsParamTag> *held = HeldRecord();
    return held != nullptr && *held == m_param;
}

bool frmEditParameter::KnownFromDrive(const clsParamTag &param)
{
    if (!param.fValueRead() && gRS232) {
        int32_t value = 0;
        int16_t length = 0;
        // A value given reaches the set through the value router.
        gRS232->ReadValue(param.iObjIdx(), 0, value, length, true);
    }
    return param.fValueRead();
}

void frmEditParameter::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}

void frmEditParameter::cmdApply_Click()
{
    Apply();
}

void frmEditParameter::cmdDefault_Click()
{
    try {
        if (m_listMode) {
            // A default without an entry of its own leaves the choice as it is.
            const int index = cmbFunction->findData(static_cast<int>(m_default));
            if (index >= 0)
                cmbFunction->setCurrentIndex(index);
        } else {
            const float shown = static_cast<float>(m_default) * m_scale;
            txtValue->setText(modParamSet::FormatNumber(shown, m_format));
        }
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdDefault_Click"));
    }
}
