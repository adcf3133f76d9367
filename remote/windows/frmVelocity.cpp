/*
 * Builds the velocity-mode remote screen on RemoteScreen. The constructor hands the base the
 * polled actual velocity, control effort and velocity demand, the screen description, and the ramp
 * and limit settings. It then creates the Run button, three live labels and the target box, and
 * passes them to base helpers. Each of the three live setters writes one label through ShowLive.
 * UpdateForm reads from the drive again unless updates are suspended.
 */
#include "remote/windows/frmVelocity.h"

#include "comm/DriveObject.h"
#include "remote/RemoteStarts.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Actual velocity, control effort and velocity demand.
const QVector<PollObject> polled{
    {0x606C, 0},
    {0x6044, 0},
    {0x6043, 0},
};

const RemoteScreen::Screen velocityScreen{2, TextId::RemoteControlVelocityMode, TextId::SetVelocityMode, TextId::SettingsDec, "WriteValues"};

// The ramps (a delta speed over a delta time) and the limits of velocity
// mode, in the order of Get Values and Set Values.
const QVector<RemoteScreen::SettingField> settings{
    {.name = "txtAccSpeed", .labelId = TextId::AccSpeed, .object = 0x6048, .subIndex = 1, .length = 4},
    {.name = "txtAccTime", .labelId = TextId::AccTime, .object = 0x6048, .subIndex = 2, .length = 2},
    {.name = "txtDecSpeed", .labelId = TextId::DecSpeed, .object = 0x6049, .subIndex = 1, .length = 4},
    {.name = "txtDecTime", .labelId = TextId::DecTime, .object = 0x6049, .subIndex = 2, .length = 2},
    {.name = "txtMin", .labelId = TextId::MinAmount, .object = 0x6046, .subIndex = 1, .length = 4},
    {.name = "txtMax", .labelId = TextId::MaxAmount, .object = 0x6046, .subIndex = 2, .length = 4},
};

} // namespace

frmVelocity::frmVelocity(QWidget *parent)
    : RemoteScreen(QStringLiteral("frmVelocity"), 0x40000, polled, {660, 660}, velocityScreen, settings, parent)
{
    cmdRun = CommandButton("cmdRun");
    connect(cmdRun, &QPushButton::clicked, this, &frmVelocity::cmdRun_Click);

    lblDemand = LiveLabel(QStringLiteral("lblDemand"));
    lblActVal = LiveLabel(QStringLiteral("lblActVal"));
    lblEffort = LiveLabel(QStringLiteral("lblEffort"));
    txtTargetVelo = TargetBox("txtTargetVelo");
    lblDemandCaption = Caption("lblLabel10");
    // This is a fixed English text: SetCaptions sets no text for this caption, so it stays as
    // written here in every language.
    lblDemandCaption->setText(QStringLiteral("Velocity Demand"));
    lblActValCaption = Caption("lblLabel4");
    lblEffortCaption = Caption("lblLabel11");
    lblTargetCaption = Caption("lblLabel5");
    cmdReadTargetPos = CommandButton("cmdReadTargetPos");
    cmdWriteTargetVelo = CommandButton("cmdWriteTargetVelo");

    // lblActVal is 4 wide and the others 2; the ShowLive calls below use the same width per label,
    // and SetTarget repeats 2 for the target box, so change them together.
    UseHexDec({{lblDemand, 2}, {lblEffort, 2}, {lblActVal, 4}, {txtTargetVelo, 2}});
    SetTarget(txtTargetVelo, lblTargetCaption, DriveObject::VlTargetVelocity, 2);
    ValuesFrame({{lblDemandCaption, lblDemand},
                 {lblActValCaption, lblActVal},
                 {lblEffortCaption, lblEffort},
                 {lblTargetCaption, txtTargetVelo}},
                cmdReadTargetPos, cmdWriteTargetVelo);
    LayOutWithValues({cmdRun});
}

void frmVelocity::SetCaptions()
{
    // The base's captions come first, then this window's own.
    RemoteScreen::SetCaptions();
    cmdRun->setText(modVBLM_RTR::GetText(TextId::Run));
    cmdWriteTargetVelo->setText(modVBLM_RTR::GetText(TextId::Write));
    cmdReadTargetPos->setText(modVBLM_RTR::GetText(TextId::Read));
    fraRelAbs->setTitle(modVBLM_RTR::GetText(TextId::VelocityValues));
    lblEffortCaption->setText(modVBLM_RTR::GetText(TextId::ControlEffort));
    lblActValCaption->setText(modVBLM_RTR::GetText(TextId::ActualValue));
    lblTargetCaption->setText(modVBLM_RTR::GetText(TextId::TargetVelocity));
}

void frmVelocity::setActualVelocity(std::optional<int32_t> value)
{
    ShowLive(lblActVal, value, 4);
}

void frmVelocity::setVlActVelo(std::optional<int32_t> value)
{
    // setVlActVelo fills lblEffort, the label that SetCaptions captions ControlEffort.
    ShowLive(lblEffort, value, 2);
}

void frmVelocity::setVelocityDemand(std::optional<int32_t> value)
{
    ShowLive(lblDemand, value, 2);
}

void frmVelocity::UpdateForm()
{
    // With gSuspendUpdates set nothing is read, and the form keeps what it shows until a later
    // call.
    if (gSuspendUpdates)
        return;
    ReadFromDrive();
}

void frmVelocity::cmdRun_Click()
{
    // Run uses the base's StartButton with the EnableOperation step.
    StartButton("cmdRun_Click", RemoteStarts::EnableOperation);
}
