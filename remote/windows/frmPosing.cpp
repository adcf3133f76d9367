/*
 * Builds the remote control window for profile position mode. It polls the actual position and the
 * status word and holds ten settings. It has three target rows, each moved to with its own Goto
 * button. The absolute/relative and immediate options are turned into a controlword kept in
 * iControlWord, which every Goto click uses. The three format buttons set iPosFormat, which
 * decides how the next polled position is shown. The status word drives two lamps and a "not read"
 * mark. Each Goto reads its target text, checks it, and then hands the target and the controlword
 * to RunStart, which runs RemoteStarts::Position.
 */
#include "remote/windows/frmPosing.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "platform/windows/Led.h"
#include "remote/ProfilePosition.h"
#include "remote/RemoteNumbers.h"
#include "remote/RemoteStarts.h"
#include "remote/StatusWordBits.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The actual position and the status word (target reached, limit active).
const QVector<PollObject> polled{
    {0x6064, 0},
    {0x6041, 0},
};

// Profile position is mode of operation 1, the first field here.
const RemoteScreen::Screen posingScreen{1, TextId::RemoteControlProfilePositioningMode, TextId::SetProfilePositioningMode, TextId::Settings, "ErrWriteValues"};

// In the order of Get Values and Set Values; on the window the three
// parameters read Speed P-Gain, Speed I-Gain, Max. Torque.
const QVector<RemoteScreen::SettingField> settings{
    {.name = "txtVelo", .labelId = TextId::Velocity, .object = 0x6081, .subIndex = 0, .length = 4, .unit = "rpm"},
    {.name = "txtAcc", .labelId = TextId::Acceleration, .object = 0x6083, .subIndex = 0, .length = 4, .unit = "rpm/s"},
    {.name = "txtDec", .labelId = TextId::Deceleration, .object = 0x6084, .subIndex = 0, .length = 4, .unit = "rpm/s"},
    {.name = "txtPGain", .labelId = TextId::PosPGain, .object = 0x60FB, .subIndex = 1, .length = 2, .unit = "%"},
    {.name = "txtSpeedFwd", .labelId = TextId::SpeedFwd, .object = 0x60FB, .subIndex = 2, .length = 2, .unit = "%/100"},
    {.name = "txtTrPosWin", .labelId = TextId::TRPosWin, .object = 0x60FB, .subIndex = 3, .length = 4, .unitId = TextId::Incr},
    {.name = "txtTrSpdWin", .labelId = TextId::TRSpeedWin, .object = 0x60FB, .subIndex = 4, .length = 2, .unit = "rpm"},
    {.name = "txtMaxTorque", .labelId = TextId::PosMaxTorque, .object = 0x2003, .subIndex = 0, .length = 2, .unit = "%",
     .toolTipId = TextId::P3, .row = 9},
    {.name = "txtPSpeed", .labelId = TextId::SpeedPGain, .object = 0x2048, .subIndex = 0, .length = 2, .unit = "%/100",
     .toolTipId = TextId::P72, .row = 7},
    {.name = "txtISpeed", .labelId = TextId::SpeedIGain, .object = 0x2049, .subIndex = 0, .length = 2, .unit = "%/100",
     .toolTipId = TextId::P73, .row = 8},
};

// The starting texts of the three target boxes, one per row in order.
const char *const InitialTargets[3] = {"0", "1000", "100000"};

} // namespace

frmPosing::frmPosing(QWidget *parent)
    : RemoteScreen(QStringLiteral("frmPosing"), 0x80000, polled, {990, 990}, posingScreen, settings, parent)
{
    fraPositions = new QGroupBox(this);
    fraPositions->setObjectName(QStringLiteral("fraPositions"));

    lblActPosLabel = new QLabel(fraPositions);
    lblActPosLabel->setObjectName(QStringLiteral("lblLabel4"));
    lblActPos = LiveLabel(QStringLiteral("lblActPos"));
    lblActPos->setParent(fraPositions);
    auto *formats = new QButtonGroup(this);
    // The third button gets no fixed text because SetCaptions gives it the translated hex caption.
    static const char *const formatTexts[3] = {"+/--", "++", nullptr};
    for (int i = 0; i < 3; ++i) {
        optFormat[i] = new QRadioButton(fraPositions);
        optFormat[i]->setObjectName(QStringLiteral("optFormat%1").arg(i));
        if (formatTexts[i] != nullptr)
            optFormat[i]->setText(QLatin1String(formatTexts[i]));
        // The button id is the index passed to optFormat_Click, which stores it directly as
        // iPosFormat.
        formats->addButton(optFormat[i], i);
    }
    connect(formats, &QButtonGroup::idClicked, this, &frmPosing::optFormat_Click);

    ledTargReach = new Led(fraPositions);
    ledTargReach->setObjectName(QStringLiteral("ledTargReach"));
    ledLimAct = new Led(fraPositions);
    ledLimAct->setObjectName(QStringLiteral("ledLimAct"));
    lblTargReach = new QLabel(fraPositions);
    lblTargReach->setObjectName(QStringLiteral("lblLabel27"));
    lblLimAct = new QLabel(fraPositions);
    lblLimAct->setObjectName(QStringLiteral("lblLabel28"));
    lblLampsNotRead = new QLabel(fraPositions);
    lblLampsNotRead->setObjectName(QStringLiteral("lblLampsNotRead"));
    // The lamps start without the "not read" mark.
    modParamSet::ShowNotReadMark(lblLampsNotRead, false);

    optAbsolute = new QRadioButton(fraPositions);
    optAbsolute->setObjectName(QStringLiteral("optAbsolute"));
    optRelative = new QRadioButton(fraPositions);
    optRelative->setObjectName(QStringLiteral("optRelative"));
    // The group makes absolute and relative exclusive, while chkImmed stays independent.
    auto *moves = new QButtonGroup(this);
    moves->addButton(optAbsolute);
    moves->addButton(optRelative);
    chkImmed = new QCheckBox(fraPositions);
    chkImmed->setObjectName(QStringLiteral("chkImmed"));
    // A click on any of the three options rebuilds the controlword, so a Goto always uses the
    // options as they stand.
    for (QAbstractButton *option : {static_cast<QAbstractButton *>(optAbsolute),
                                    static_cast<QAbstractButton *>(optRelative),
                                    static_cast<QAbstractButton *>(chkImmed)})
        connect(option, &QAbstractButton::clicked, this, &frmPosing::BuildControlWord);

    static const char *const targetLabelNames[3] = {"lblLabel5", "lblLabel25", "lblLabel26"};
    auto *targets = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lblTargetPos[i] = new QLabel(fraPositions);
        lblTargetPos[i]->setObjectName(QLatin1String(targetLabelNames[i]));
        txtTargetPos[i] = new QLineEdit(QLatin1String(InitialTargets[i]), fraPositions);
        txtTargetPos[i]->setObjectName(QStringLiteral("txtTargetPos%1").arg(i));
        txtTargetPos[i]->setAlignment(Qt::AlignRight);
        txtTargetPos[i]->setMinimumWidth(100);
        cmdGotoPos[i] = new QPushButton(fraPositions);
        cmdGotoPos[i]->setObjectName(QStringLiteral("cmdGotoPos%1").arg(i));
        cmdGotoPos[i]->setAutoDefault(false);
        // i is captured by value so that each button passes its own row to cmdGotoPos_Click.
        connect(cmdGotoPos[i], &QPushButton::clicked, this, [this, i] { cmdGotoPos_Click(i); });
        targets->addWidget(lblTargetPos[i], i, 0);
        targets->addWidget(txtTargetPos[i], i, 1);
        targets->addWidget(cmdGotoPos[i], i, 2);
    }

    auto *position = new QHBoxLayout;
    position->addWidget(lblActPosLabel);
    position->addWidget(lblActPos, 1);
    auto *formatRow = new QHBoxLayout;
    for (QRadioButton *option : optFormat)
        formatRow->addWidget(option);
    formatRow->addStretch(1);
    auto *lamps = new QGridLayout;
    lamps->addWidget(ledTargReach, 0, 0);
    lamps->addWidget(lblTargReach, 0, 1);
    lamps->addWidget(ledLimAct, 1, 0);
    lamps->addWidget(lblLimAct, 1, 1);
    lamps->addWidget(lblLampsNotRead, 0, 2, 2, 1);
    lamps->setColumnStretch(1, 1);
    auto *moveOptions = new QHBoxLayout;
    moveOptions->addWidget(optAbsolute);
    moveOptions->addWidget(optRelative);
    moveOptions->addWidget(chkImmed);
    moveOptions->addStretch(1);
    auto *commands = new QGridLayout;
    // These command buttons belong to the base class and are moved into the position frame here.
    commands->addWidget(cmdStop, 0, 0);
    commands->addWidget(cmdShutDown, 0, 1);
    commands->addWidget(cmdQuitTrip, 1, 0);
    commands->addWidget(cmdSetMode, 1, 1);
    for (QPushButton *button : {cmdStop, cmdShutDown, cmdQuitTrip, cmdSetMode})
        button->setParent(fraPositions);

    auto *positions = new QVBoxLayout(fraPositions);
    positions->addLayout(position);
    positions->addLayout(formatRow);
    positions->addLayout(lamps);
    positions->addLayout(moveOptions);
    positions->addLayout(targets);
    positions->addStretch(1);
    positions->addLayout(commands);

    auto *columns = new QHBoxLayout;
    columns->addWidget(fraPositions, 1);
    columns->addWidget(SettingsFrame());
    auto *window = new QVBoxLayout(this);
    window->addWidget(InfoFrame());
    window->addLayout(columns, 1);
}

void frmPosing::SetCaptions()
{
    RemoteScreen::SetCaptions();
    fraPositions->setTitle(modVBLM_RTR::GetText(TextId::Position));
    optFormat[2]->setText(modVBLM_RTR::GetText(TextId::Hex));
    lblActPosLabel->setText(modVBLM_RTR::GetText(TextId::ActualPosition));
    lblTargReach->setText(modVBLM_RTR::GetText(TextId::TargetReached));
    lblLimAct->setText(modVBLM_RTR::GetText(TextId::LimitAct));
    optAbsolute->setText(modVBLM_RTR::GetText(TextId::Absolute));
    optRelative->setText(modVBLM_RTR::GetText(TextId::Relative));
    chkImmed->setText(modVBLM_RTR::GetText(TextId::ChangeImmediatly));
    for (int i = 0; i < 3; ++i) {
        cmdGotoPos[i]->setText(modVBLM_RTR::GetText(TextId::GotoPosition));
        // The row texts are every second id: row 0 uses TargetPos1, row 1 TargetPos1 + 2 and row 2
        // TargetPos1 + 4.
        lblTargetPos[i]->setText(modVBLM_RTR::GetText(TextId::TargetPos1 + 2 * i));
    }
}

void frmPosing::Form_Load()
{
    // Any exception ends in a single error report, and the steps after the one that failed do not
    // run.
    try {
        RemoteScreen::Form_Load();
        // The lamps stay grey until a status word arrives.
        for (Led *led : {ledTargReach, ledLimAct})
            led->SetLampColor(StatusWordBits::Grey);
        optFormat[0]->setChecked(true);
        iPosFormat = RemoteNumbers::SignedDecimal;
        optAbsolute->setChecked(true);
        chkImmed->setChecked(false);
        // setChecked does not emit clicked, so the controlword has to be rebuilt here to match the
        // defaults just set.
        BuildControlWord();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Form_Load"));
    }
}

void frmPosing::BuildControlWord()
{
    iControlWord = ProfilePosition::BuildControlWord(optRelative->isChecked(), chkImmed->isChecked());
}

void frmPosing::optFormat_Click(int index)
{
    // The next position value shows in the new format.
    iPosFormat = static_cast<int16_t>(index);
}

void frmPosing::setPosition(std::optional<int32_t> value)
{
    // A hidden window ignores updates, so the first value shown after it reopens comes from a
    // later poll.
    if (!Visible())
        return;
    try {
        // With no value the label shows "not read". If formatting throws, there is only a beep and
        // the label keeps its previous text.
        modParamSet::ShowValueText(lblActPos, value ? std::optional(RemoteNumbers::PositionText(*value, iPosFormat))
                                                    : std::nullopt);
    } catch (...) {
        Prompt::Beep();
    }
}

void frmPosing::setStatusWord(std::optional<int32_t> value)
{
    if (!Visible())
        return;
    // A missing word counts as 0, so both lamps go grey and the mark is shown instead.
    const int32_t word = value.value_or(0);
    ledTargReach->SetLampColor((word & ProfilePosition::TargetReached) != 0 ? StatusWordBits::Green
                                                                            : StatusWordBits::Grey);
    ledLimAct->SetLampColor((word & ProfilePosition::InternalLimitActive) != 0 ? StatusWordBits::Red
                                                                               : StatusWordBits::Grey);
    modParamSet::ShowNotReadMark(lblLampsNotRead, !value);
}

void frmPosing::ShowLiveValuesNotRead()
{
    RemoteScreen::ShowLiveValuesNotRead();
    // The lamps are refreshed from the cached status word. When that word is not known,
    // setStatusWord turns them grey and shows the mark.
    setStatusWord(modCANobjects::KnownValue(DriveObject::Statusword));
}

void frmPosing::cmdGotoPos_Click(int index)
{
    // A second click while a start is running is dropped without any message.
    if (StartUnderWay())
        return;
    try {
        // The target is checked before the drive is asked to change its mode.
        const std::optional<int32_t> target = RemoteNumbers::NumberText(txtTargetPos[index]->text());
        // Text that does not parse raises TypeMismatch, which the catch below reports as
        // "GotoPos", and no start runs.
        if (!target)
            throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
        // The target and the controlword are captured by value, so the move keeps the options from
        // this click even if they change before RunStart calls the lambda.
        const int16_t controlword = iControlWord;
        RunStart([target, controlword](StartSequence &start) { RemoteStarts::Position(start, *target, controlword); });
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("GotoPos"));
    }
}
