/*
 * Builds the remote control window for homing mode. It polls the actual position (0x6064), defines
 * the homing screen and four four-byte settings, and adds the homing method box, its Read and
 * Write buttons and Start Homing. The constructor hands the poll list, screen and settings to
 * RemoteScreen and then makes its widgets through that base class's helpers. Live position values
 * go to the label through setPosition. Start Homing is passed to StartButton together with
 * RemoteStarts::Homing.
 */
#include "remote/windows/frmHoming.h"

#include "comm/DriveObject.h"
#include "remote/RemoteStarts.h"
#include "services/modVBLM_RTR.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Actual position.
const QVector<PollObject> polled{
    {0x6064, 0},
};

// Homing is mode of operation 6, the first field here.
const RemoteScreen::Screen homingScreen{6, TextId::RemoteControlHomingMode, TextId::SetHomingMode, TextId::SettingsDec, "ErrWriteValues"};

// In the order of Get Values and Set Values, four bytes each.
const QVector<RemoteScreen::SettingField> settings{
    {.name = "txtSpdSwitch", .labelId = TextId::SpeedSwitch, .object = 0x6099, .subIndex = 1, .length = 4},
    {.name = "txtSpdIndex", .labelId = TextId::SpeedIndex, .object = 0x6099, .subIndex = 2, .length = 4},
    {.name = "txtAcc", .labelId = TextId::Accelleration, .object = 0x609A, .subIndex = 0, .length = 4},
    {.name = "txtOffset", .labelId = TextId::HomeOffset, .object = 0x607C, .subIndex = 0, .length = 4},
};

} // namespace

frmHoming::frmHoming(QWidget *parent)
    : RemoteScreen(QStringLiteral("frmHoming"), 0x100000, polled, {1320, 1320}, homingScreen, settings, parent)
{
    cmdStartHoming = CommandButton("cmdStartHoming");
    connect(cmdStartHoming, &QPushButton::clicked, this, &frmHoming::cmdStartHoming_Click);

    lblActPos = LiveLabel(QStringLiteral("lblActPos"));
    txtMethod = TargetBox("txtMethod");
    lblActPosCaption = Caption("lblLabel4");
    lblMethodCaption = Caption("lblLabel5");
    cmdReadMethod = CommandButton("cmdReadMethod");
    cmdWriteMethod = CommandButton("cmdWriteMethod");

    // The widths are in bytes: four for the position and one for the homing method.
    UseHexDec({{lblActPos, 4}, {txtMethod, 1}});
    SetTarget(txtMethod, lblMethodCaption, DriveObject::HomingMethod, 1);
    ValuesFrame({{lblActPosCaption, lblActPos}, {lblMethodCaption, txtMethod}}, cmdReadMethod, cmdWriteMethod);
    LayOutWithValues({cmdStartHoming});
}

void frmHoming::SetCaptions()
{
    // The base class sets its texts first, and this window then adds its own.
    RemoteScreen::SetCaptions();
    cmdStartHoming->setText(modVBLM_RTR::GetText(TextId::StartHoming));
    cmdWriteMethod->setText(modVBLM_RTR::GetText(TextId::Write));
    cmdReadMethod->setText(modVBLM_RTR::GetText(TextId::Read));
    fraRelAbs->setTitle(modVBLM_RTR::GetText(TextId::HomingValues));
    lblActPosCaption->setText(modVBLM_RTR::GetText(TextId::ActualPosition));
    lblMethodCaption->setText(modVBLM_RTR::GetText(TextId::Method));
}

void frmHoming::setPosition(std::optional<int32_t> value)
{
    // The width of 4 matches the four-byte position polled from 0x6064.
    ShowLive(lblActPos, value, 4);
}

void frmHoming::cmdStartHoming_Click()
{
    StartButton("cmdStartHoming_Click", RemoteStarts::Homing);
}
