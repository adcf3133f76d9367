#include "motorcfg/windows/frmPwrInputType.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "motorcfg/DriveInfoText.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/modWinUtil.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const clsParamTag &param(int16_t object)
{
    return *ParamSet().colParams().item(QString::number(object));
}

// A value field: read-only text the user can still select and copy.
QLabel *valueField(QWidget *parent)
{
    auto *field = new QLabel(parent);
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
    AlignCaptions();
}

void frmPwrInputType::AlignCaptions()
{
    // The values of both frames start in one column, whatever the captions say.
    QLabel *const captions[] = {lblSN, lblSW, lblParSet, lblON, lblPOWON, lblMaxTemp, lblLastError,
                                lblInput, lblCurrent, lblMaxCurrent, lblDiss};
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
            return modDUtil::ShowError(QStringLiteral("DoConfig")) == Mb::OK;
        }
    };
    // A failed read has told the user; the counters then take the value the
    // parameter set holds. The other values are shown from the parameter set,
    // which a successful read has brought up to date.
    const auto readParam = [](int16_t object, int32_t *counter) {
        int32_t value = 0;
        int16_t length = 0;
        const bool ok = CommObject().ReadValue(object, 0, value, length);
        if (counter != nullptr)
            *counter = ok ? value : param(object).iValue();
    };
    int32_t p244 = 0;
    int32_t p245 = 0;
    int32_t p250 = 0;
    int32_t p251 = 0;
    int32_t p252 = 0;
    int32_t p253 = 0;
    const std::pair<int16_t, int32_t *> reads[] = {
        {DriveObject::SerialNumberHigh, &p244}, {DriveObject::SerialNumberLow, &p245},
        {DriveObject::SoftwareVersion, nullptr}, {DriveObject::HighestTemperature, nullptr},
        {DriveObject::LastError, nullptr}, {DriveObject::MotorOnTimeHigh, &p252},
        {DriveObject::MotorOnTimeLow, &p253}, {DriveObject::DriveOnTimeHigh, &p250},
        {DriveObject::DriveOnTimeLow, &p251},
    };
    for (const auto &[object, counter] : reads) {
        if (!step([&, object = object, counter = counter] { readParam(object, counter); }))
            return false;
    }
    // The user may have closed the window while the drive answered.
    if (IsUnloaded())
        return false;

    const std::function<void()> fields[] = {
        [&] {
            lblSN->setText(modVBLM_RTR::GetText(TextId::SerialNumber));
            txtSN->setText(DriveInfoText::SerialNumber(p244, p245));
        },
        [&] {
            txtSW->setText(DriveInfoText::SoftwareVersion(ParamSet().FormatedParamValue(DriveObject::SoftwareVersion)));
            lblSW->setText(param(DriveObject::SoftwareVersion).sDescription());
        },
        [&] { txtParSet->setText(QString::number(ParamSet().iParSetNo())); },
        [&] {
            lblON->setText(modVBLM_RTR::GetText(TextId::OnTimeMotor));
            txtON->setText(DriveInfoText::OnTime(p252, p253, param(DriveObject::MotorOnTimeLow).iDigits()));
        },
        [&] {
            lblPOWON->setText(modVBLM_RTR::GetText(TextId::OnTimeDrive));
            txtPOWON->setText(DriveInfoText::OnTime(p250, p251, param(DriveObject::DriveOnTimeLow).iDigits()));
        },
        [&] {
            lblMaxTemp->setText(param(DriveObject::HighestTemperature).sDescription());
            txtMaxTemp->setText(ParamSet().FormatedParamValue(DriveObject::HighestTemperature));
        },
        [&] {
            lblLastError->setText(param(DriveObject::LastError).sDescription());
            txtLastError->setText(ParamSet().FormatedParamValue(DriveObject::LastError));
        },
        [&] {
            // The drive size is not read: it cannot change while the drive
            // is connected.
            const int16_t code = param(DriveObject::DriveSize).iValue();
            const clsDeviceTypeTag &device = ParamSet().colDeviceTypes().item(QString::number(code));
            txtInput->setText(device.sInput());
            txtCurrent->setText(device.sCurrent());
            txtMaxCurrent->setText(device.sMaxCurrent());
            txtDiss->setText(device.sDiss());
        },
    };
    for (const auto &field : fields) {
        if (!step(field))
            return false;
    }
    AlignCaptions();
    FitToContents();
    PromptService::instance().SetWaitCursor(false);
    Show();
    return true;
}
