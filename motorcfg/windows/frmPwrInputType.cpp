/*
 * Shows a read-only drive information window whose values all come from the parameter set.
 * DoConfig first asks the drive for each counter and identity value, which lands in the set, and
 * only then runs the caption and value closures that Fields builds, so the fields show those fresh
 * reads. FollowParamValue later re-runs just the value closures when the set changes, without
 * asking the drive again. Caption widths are equalised after every caption change, since the value
 * column's start depends on the widest caption.
 */
#include "motorcfg/windows/frmPwrInputType.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "motorcfg/DriveInfoText.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Parameters are keyed by their number as decimal text, so object 7 is looked up as "7".
const clsParamTag &param(int16_t object)
{
    return *ParamSet().colParams().item(QString::number(object));
}

// An empty result means the set has no value for the object; the field helpers below treat that as
// "not read".
std::optional<int16_t> held(int16_t object)
{
    return modParamSet::ReadValueOf(object);
}

// The parameter's value as the list shows it; none while it is not read.
std::optional<QString> formatted(int16_t object)
{
    // FormatedParamValue is asked only for a held value, so an unread one yields no text at all.
    if (!held(object))
        return std::nullopt;
    return ParamSet().FormatedParamValue(object);
}

// A value field: read-only text the user can still select and copy.
QLabel *valueField(QWidget *parent)
{
    auto *field = new QLabel(parent);
    // The sunken panel makes the label look like an input field, while the flags below keep it
    // from being edited.
    field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setMinimumWidth(160);
    return field;
}

} // namespace

frmPwrInputType::frmPwrInputType(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmPwrInputType"));
    fraCharact = new QGroupBox(this);
    fraDevice = new QGroupBox(this);
    const auto row = [](QGroupBox *frame, QGridLayout *grid, QLabel *&caption, QLabel *&field) {
        caption = new QLabel(frame);
        field = valueField(frame);
        // The grid grows with each pair, so rows appear in the order of the row calls below.
        const int at = grid->rowCount();
        grid->addWidget(caption, at, 0);
        grid->addWidget(field, at, 1);
    };
    auto *charact = new QGridLayout(fraCharact);
    row(fraCharact, charact, lblSN, txtSN);
    row(fraCharact, charact, lblSW, txtSW);
    row(fraCharact, charact, lblParSet, txtParSet);
    row(fraCharact, charact, lblON, txtON);
    row(fraCharact, charact, lblPOWON, txtPOWON);
    row(fraCharact, charact, lblMaxTemp, txtMaxTemp);
    row(fraCharact, charact, lblLastError, txtLastError);
    // Only the value column takes spare width; captions keep the width AlignCaptions fixes.
    charact->setColumnStretch(1, 1);
    auto *device = new QGridLayout(fraDevice);
    row(fraDevice, device, lblInput, txtInput);
    row(fraDevice, device, lblCurrent, txtCurrent);
    row(fraDevice, device, lblMaxCurrent, txtMaxCurrent);
    row(fraDevice, device, lblDiss, txtDiss);
    device->setColumnStretch(1, 1);

    cmdCancel = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCharact);
    layout->addWidget(fraDevice);
    layout->addStretch();
    layout->addLayout(buttons);

    // Closing is the only action: the window never writes to the drive.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    CancelByEsc(*this, cmdCancel);
}

void frmPwrInputType::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmPwrInputType::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::DriveInformation));
    fraCharact->setTitle(modVBLM_RTR::GetText(TextId::Characteristics));
    lblParSet->setText(modVBLM_RTR::GetText(TextId::ParameterSet));
    lblMaxTemp->setText(modVBLM_RTR::GetText(TextId::TEMP));
    lblLastError->setText(modVBLM_RTR::GetText(TextId::ERROR));
    lblSW->setText(modVBLM_RTR::GetText(TextId::SW));
    lblSN->setText(modVBLM_RTR::GetText(TextId::SN));
    fraDevice->setTitle(modVBLM_RTR::GetText(TextId::DeviceType));
    lblInput->setText(modVBLM_RTR::GetText(TextId::Input));
    lblCurrent->setText(modVBLM_RTR::GetText(TextId::CurrentContinuous));
    lblMaxCurrent->setText(modVBLM_RTR::GetText(TextId::PeakCurrent10Sec));
    lblDiss->setText(modVBLM_RTR::GetText(TextId::PowerDissipation));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Close));
    // Run after every caption text change, because the common width depends on the language's
    // wording.
    AlignCaptions();
}

void frmPwrInputType::AlignCaptions()
{
    // The values of both frames start in one column, whatever the captions say.
    QLabel *const captions[] = {lblSN, lblSW, lblParSet, lblON, lblPOWON, lblMaxTemp, lblLastError,
                                lblInput, lblCurrent, lblMaxCurrent, lblDiss};
    // The widest caption sets the width for all: with captions of 80 and 120 pixels, both become
    // 120.
    int width = 0;
    for (QLabel *caption : captions)
        width = std::max(width, caption->sizeHint().width());
    for (QLabel *caption : captions)
        caption->setFixedWidth(width);
}

bool frmPwrInputType::DoConfig(int32_t &)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // Each step reports its own failure and is left out; OK goes on with the
    // next step, Cancel ends here without showing the window.
    const auto step = [](const std::function<void()> &run) {
        try {
            run();
            return true;
        } catch (...) {
            // True only when the user answers OK to the report, so the loop goes on; any other
            // answer stops DoConfig.
            return modDUtil::ShowError(QStringLiteral("DoConfig")) == Mb::OK;
        }
    };
    // A read passes the value router into the parameter set, which the
    // fields are shown from. A failed read has told the user; its field then
    // shows what the set holds, "not read" when the program does not know it.
    const int16_t reads[] = {
        DriveObject::SerialNumberHigh, DriveObject::SerialNumberLow, DriveObject::SoftwareVersion,
        DriveObject::HighestTemperature, DriveObject::LastError, DriveObject::MotorOnTimeHigh,
        DriveObject::MotorOnTimeLow, DriveObject::DriveOnTimeHigh, DriveObject::DriveOnTimeLow,
    };
    // The user may close the window while the drive answers.
    const QPointer<frmPwrInputType> self(this);
    // A failed read only skips that object; the remaining objects are still read.
    for (const int16_t object : reads) {
        if (!step([object] {
                int32_t value = 0;
                int16_t length = 0;
                // The answer in value and length is not used here: the fields read the set
                // afterwards.
                CommObject().ReadValue(object, 0, value, length);
            }))
            return false;
    }
    // Stops before touching widgets that the user may have closed during the reads.
    if (self.isNull() || IsUnloaded())
        return false;

    // Caption then value, so a failing caption also leaves out that field's value.
    for (const Field &field : Fields()) {
        if (!step([&field] {
                if (field.caption)
                    field.caption();
                field.value();
            }))
            return false;
    }
    // The captions set just above may now be parameter descriptions of other lengths.
    AlignCaptions();
    FitToContents();
    // Cleared before Show so the window does not appear under a busy cursor.
    PromptService::instance().SetWaitCursor(false);
    Show();
    return true;
}

void frmPwrInputType::FollowParamValue(int16_t iObjIdx)
{
    // The window shows parameters of P240 to P253 only.
    if (iObjIdx < DriveObject::LastError || iObjIdx > DriveObject::MotorOnTimeLow)
        return;
    // Every field is redrawn, not only the one for iObjIdx; each value closure reads the set, so
    // the result is the same.
    for (const Field &field : Fields()) {
        try {
            field.value();
        } catch (...) {
            // A field that cannot be shown was told when the window opened.
        }
    }
}

QVector<frmPwrInputType::Field> frmPwrInputType::Fields()
{
    // Combines a high and a low counter, formatted with the digit count of the low one's
    // parameter.
    const auto onTime = [](int16_t thousands, int16_t rest) {
        return DriveInfoText::OnTime(held(thousands), held(rest), param(rest).iDigits());
    };
    return {
        {[this] { lblSN->setText(modVBLM_RTR::GetText(TextId::SerialNumber)); },
         [this] {
             modParamSet::ShowValueText(
                 txtSN, DriveInfoText::SerialNumber(held(DriveObject::SerialNumberHigh), held(DriveObject::SerialNumberLow)));
         }},
        {[this] { lblSW->setText(param(DriveObject::SoftwareVersion).sDescription()); },
         [this] {
             // The version text is reshaped only when present; absent, it passes through empty so
             // the field shows "not read".
             std::optional<QString> version = formatted(DriveObject::SoftwareVersion);
             if (version)
                 version = DriveInfoText::SoftwareVersion(*version);
             modParamSet::ShowValueText(txtSW, version);
         }},
        {nullptr, [this] { txtParSet->setText(QString::number(ParamSet().iParSetNo())); }},
        {[this] { lblON->setText(modVBLM_RTR::GetText(TextId::OnTimeMotor)); },
         [this, onTime] {
             modParamSet::ShowValueText(txtON, onTime(DriveObject::MotorOnTimeHigh, DriveObject::MotorOnTimeLow));
         }},
        {[this] { lblPOWON->setText(modVBLM_RTR::GetText(TextId::OnTimeDrive)); },
         [this, onTime] {
             modParamSet::ShowValueText(txtPOWON, onTime(DriveObject::DriveOnTimeHigh, DriveObject::DriveOnTimeLow));
         }},
        {[this] { lblMaxTemp->setText(param(DriveObject::HighestTemperature).sDescription()); },
         [this] { modParamSet::ShowValueText(txtMaxTemp, formatted(DriveObject::HighestTemperature)); }},
        {[this] { lblLastError->setText(param(DriveObject::LastError).sDescription()); },
         [this] { modParamSet::ShowValueText(txtLastError, formatted(DriveObject::LastError)); }},
        {nullptr,
         [this] {
             // The drive size is not read: it cannot change while the drive
             // is connected.
             const std::optional<int16_t> code = held(DriveObject::DriveSize);
             // The device record is looked up only for a held size; without one, all four rating
             // fields below show "not read".
             std::optional<clsDeviceTypeTag> device;
             if (code)
                 device = ParamSet().colDeviceTypes().item(QString::number(*code));
             modParamSet::ShowValueText(txtInput, device ? std::optional(device->sInput()) : std::nullopt);
             modParamSet::ShowValueText(txtCurrent, device ? std::optional(device->sCurrent()) : std::nullopt);
             modParamSet::ShowValueText(txtMaxCurrent, device ? std::optional(device->sMaxCurrent()) : std::nullopt);
             modParamSet::ShowValueText(txtDiss, device ? std::optional(device->sDiss()) : std::nullopt);
         }},
    };
}
