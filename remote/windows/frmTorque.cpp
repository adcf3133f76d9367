/*
 * Builds the profile-torque remote screen on RemoteScreen. The constructor hands the base the
 * window name, the polled actual torque (0x6077), the screen description and the settings table.
 * It then creates the Run button, the live label, the target box and their captions, and passes
 * them to base helpers. SetCaptions runs the base's version before setting this window's own
 * texts. Live values go through setActualTorque to ShowLive, and Run goes to StartButton.
 */
#include "remote/windows/frmTorque.h"

#include "comm/DriveObject.h"
#include "remote/RemoteStarts.h"
#include "services/modVBLM_RTR.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Actual torque.
const QVector<PollObject> polled{
    {0x6077, 0},
};

const RemoteScreen::Screen torqueScreen{4, TextId::RemoteControlTorqueProfileMode, TextId::SetTorqueProfileMode, TextId::SettingsDec, "WriteValues"};

// In the order of Get Values. The torque slope and the profile type are the
// drive's own and only shown; Set Values writes
// P3 and P5, under the parameter rules of the communication object.
const QVector<RemoteScreen::SettingField> settings{
    {.name = "txtSlope", .labelId = TextId::TorqueSlope, .object = 0x6087, .subIndex = 0, .length = 4, .written = false},
    {.name = "txtProfile", .labelId = TextId::TProfileType, .object = 0x6088, .subIndex = 0, .length = 2, .written = false},
    {.name = "txtIqMax", .labelId = TextId::MaxTorque, .object = 0x2003, .subIndex = 0, .length = 2, .toolTipId = TextId::P3},
    {.name = "txtMax", .labelId = TextId::MaxSpeed, .object = 0x2005, .subIndex = 0, .length = 2, .toolTipId = TextId::P5},
};

} // namespace

frmTorque::frmTorque(QWidget *parent)
    : RemoteScreen(QStringLiteral("frmTorque"), 0x20000, polled, {330, 330}, torqueScreen, settings, parent)
{
    cmdRun = CommandButton("cmdRun");
    connect(cmdRun, &QPushButton::clicked, this, &frmTorque::cmdRun_Click);

    lblActVal = LiveLabel(QStringLiteral("lblActVal"));
    txtTargetTorque = TargetBox("txtTargetTorque");
    lblActValCaption = Caption("lblLabel4");
    lblTargetCaption = Caption("lblLabel5");
    cmdReadTargetPos = CommandButton("cmdReadTargetPos");
    cmdWriteTargetVelo = CommandButton("cmdWriteTargetVelo");

    // Width 2 here must agree with SetTarget below and with ShowLive in setActualTorque for the
    // same widgets, so change them together.
    UseHexDec({{lblActVal, 2}, {txtTargetTorque, 2}});
    SetTarget(txtTargetTorque, lblTargetCaption, DriveObject::TargetTorque, 2);
    // cmdReadTargetPos and cmdWriteTargetVelo are this frame's Read and Write buttons, as
    // SetCaptions labels them.
    ValuesFrame({{lblActValCaption, lblActVal}, {lblTargetCaption, txtTargetTorque}}, cmdReadTargetPos,
                cmdWriteTargetVelo);
    LayOutWithValues({cmdRun});
}

void frmTorque::SetCaptions()
{
    // The base's captions come first; the lines after set only this window's widgets and the frame
    // title.
    RemoteScreen::SetCaptions();
    cmdRun->setText(modVBLM_RTR::GetText(TextId::Run));
    cmdWriteTargetVelo->setText(modVBLM_RTR::GetText(TextId::Write));
    cmdReadTargetPos->setText(modVBLM_RTR::GetText(TextId::Read));
    fraRelAbs->setTitle(modVBLM_RTR::GetText(TextId::TorqueValues));
    lblActValCaption->setText(modVBLM_RTR::GetText(TextId::ActualTorque));
    lblTargetCaption->setText(modVBLM_RTR::GetText(TextId::TargetTorque));
}

void frmTorque::setActualTorque(std::optional<int32_t> value)
{
    ShowLive(lblActVal, value, 2);
}

void frmTorque::cmdRun_Click()
{
    // The handler's name goes along with the EnableOperation step.
    StartButton("cmdRun_Click", RemoteStarts::EnableOperation);
}
