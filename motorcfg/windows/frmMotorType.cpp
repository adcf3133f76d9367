#include "motorcfg/windows/frmMotorType.h"

#include "comm/DriveObject.h"
#include "comm/TypedNumber.h"
#include "comm/WritePasses.h"
#include "motorcfg/EquivalentCircuit.h"
#include "motorcfg/FeedbackSettings.h"
#include "motorcfg/OffStateQuestion.h"
#include "motorcfg/windows/ChoiceWrites.h"
#include "online/modMain.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The parameter of each value box.
constexpr std::array<int, frmMotorType::Boxes> BoxParams{100, 101, 102, 103, 111, 112, 110, 113};
// The boxes of the induction motor only: magnetizing current, rotor
// resistance.
constexpr int InductionBoxes[] = {6, 7};

const clsParamTag &paramOf(int32_t objIdx)
{
    return *ParamSet().colParams().item(QString::number(objIdx));
}

std::optional<int16_t> held(int16_t objIdx)
{
    return modParamSet::ReadValueOf(objIdx);
}

// A typed number as the drive's 16-bit whole number: the nearest, a half to
// the even one; one beyond 16 bits is an overflow.
int16_t toInt16(const QString &text)
{
    const double rounded = std::nearbyint(static_cast<double>(TypedNumber::Single(text)));
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int16_t>(rounded);
}

} // namespace

frmMotorType::frmMotorType(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmMotorType"));
    const auto valueBox = [this](QWidget *owner) {
        auto *box = new QLineEdit(owner);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        return box;
    };

    // The rated values, speed first.
    fraNominalMotor = new QGroupBox(this);
    auto *rated = new QGridLayout(fraNominalMotor);
    rated->setColumnStretch(0, 1);
    lblSpeed = new QLabel(fraNominalMotor);
    lblFrequency = new QLabel(fraNominalMotor);
    lblVoltage = new QLabel(fraNominalMotor);
    lblCurrent = new QLabel(fraNominalMotor);
    QLabel *rowLabels[] = {lblFrequency, lblSpeed, lblVoltage, lblCurrent};
    const int rows[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        m_boxes[i] = valueBox(fraNominalMotor);
    lblUnitFrq = new QLabel(QStringLiteral("Hz"), fraNominalMotor);
    lblUnitSpd = new QLabel(QStringLiteral("rpm"), fraNominalMotor);
    QLabel *rowUnits[] = {lblUnitFrq, lblUnitSpd, new QLabel(QStringLiteral("V"), fraNominalMotor),
                          new QLabel(QStringLiteral("A"), fraNominalMotor)};
    for (int i = 0; i < 4; ++i) {
        rated->addWidget(rowLabels[i], rows[i], 0);
        rated->addWidget(m_boxes[i], rows[i], 1);
        rated->addWidget(rowUnits[i], rows[i], 2);
    }

    fraMotorType = new QGroupBox(this);
    auto *types = new QVBoxLayout(fraMotorType);
    optMotorType = modDUtil::NewOptionGroup(fraMotorType, 2, [this](int i) {
        m_MotorType.Choose(i);
        ApplyMotorType(i);
    });
    for (QRadioButton *option : optMotorType)
        types->addWidget(option);
    lblTypeNotRead = new QLabel(fraMotorType);
    lblTypeNotRead->hide();
    types->addWidget(lblTypeNotRead);
    types->addStretch();

    // The circuit, each value at its element.
    fraCharacteristics = new QGroupBox(this);
    auto *circuit = new QVBoxLayout(fraCharacteristics);
    picEquCir = new QLabel(fraCharacteristics);
    picEquCir->setFixedSize(EquivalentCircuit::PictureSize());
    circuit->addWidget(picEquCir);
    imgEquCir[EquivalentCircuit::Induction] =
        QPixmap::fromImage(EquivalentCircuit::Picture(EquivalentCircuit::Induction, font()));
    imgEquCir[EquivalentCircuit::Synchronous] =
        QPixmap::fromImage(EquivalentCircuit::Picture(EquivalentCircuit::Synchronous, font()));
    QLabel **units[] = {&lblUnitLs, &lblUnitRs, &lblUnitI0, &lblUnitRr};
    const char *unitTexts[] = {"H", "Ohm", "A", "Ohm"};
    for (int i = 0; i < 4; ++i) {
        m_boxes[4 + i] = valueBox(picEquCir);
        *units[i] = new QLabel(QString::fromLatin1(unitTexts[i]), picEquCir);
        (*units[i])->adjustSize();
    }

    cmdShowBH = new QPushButton(this);
    cmdShowMotProt = new QPushButton(this);

    auto *windows = new QVBoxLayout;
    windows->addWidget(cmdShowBH);
    windows->addWidget(cmdShowMotProt);
    windows->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(fraNominalMotor, 1);
    top->addWidget(fraMotorType);
    top->addLayout(windows);
    QHBoxLayout *buttons = ConfigActions::ButtonRow(this, cmdOK, cmdApply, cmdCancel, [this] { cmdOK_Click(); },
                                                     [this] { Apply(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraCharacteristics);
    layout->addLayout(buttons);

    connect(cmdShowBH, &QPushButton::clicked, this, [this] { ShowOtherWindow(QStringLiteral("frmBHCurve")); });
    connect(cmdShowMotProt, &QPushButton::clicked, this,
            [this] { ShowOtherWindow(QStringLiteral("frmMotorProtection")); });
}

QLineEdit *frmMotorType::txtMotParam(int index) const
{
    if (index < 0 || index >= Boxes)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    return m_boxes[static_cast<size_t>(index)];
}

void frmMotorType::Form_Load()
{
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

void frmMotorType::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::MotorParameters));
    cmdShowBH->setText(modVBLM_RTR::GetText(TextId::BHCurveDots));
    cmdShowMotProt->setText(modVBLM_RTR::GetText(TextId::I2TMotorProtectionDots));
    fraCharacteristics->setTitle(modVBLM_RTR::GetText(TextId::EquivalentCircuitDiagram));
    fraMotorType->setTitle(modVBLM_RTR::GetText(TextId::MotorType));
    optMotorType[1]->setText(modVBLM_RTR::GetText(TextId::SynchronousMotorType));
    optMotorType[0]->setText(modVBLM_RTR::GetText(TextId::InductionMotorType));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::Apply));
    fraNominalMotor->setTitle(modVBLM_RTR::GetText(TextId::RatedValues));
    lblSpeed->setText(modVBLM_RTR::GetText(TextId::Speed));
    lblFrequency->setText(modVBLM_RTR::GetText(TextId::Frequency));
    lblCurrent->setText(modVBLM_RTR::GetText(TextId::Current));
    lblVoltage->setText(modVBLM_RTR::GetText(TextId::Voltage));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    // "not read" in the language now chosen.
    PlaceValueBoxes();
    m_notReadPicture = QPixmap::fromImage(EquivalentCircuit::NotReadPicture(
        font(), modVBLM_RTR::GetText(TextId::NotRead), palette().color(QPalette::PlaceholderText)));
    if (m_MotorType.NotRead()) {
        modParamSet::ShowNotReadMark(lblTypeNotRead, true);
        picEquCir->setPixmap(m_notReadPicture);
    }
}

void frmMotorType::PlaceValueBoxes()
{
    // Every number of the motor data, and "not read".
    const int width =
        qMax(EquivalentCircuit::ValueWidth, modParamSet::ValueBoxWidth(m_boxes[0], QStringLiteral("0.0000")));
    for (QLineEdit *box : m_boxes)
        box->setFixedWidth(width);
    const EquivalentCircuit::Element elements[] = {EquivalentCircuit::Ls, EquivalentCircuit::Rs,
                                                   EquivalentCircuit::I0, EquivalentCircuit::Rr};
    QLabel *units[] = {lblUnitLs, lblUnitRs, lblUnitI0, lblUnitRr};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *box = m_boxes[4 + i];
        const QPoint at = EquivalentCircuit::ValuePlace(elements[i], width);
        box->move(at);
        units[i]->move(at.x() + width + 4, at.y() + (box->sizeHint().height() - units[i]->height()) / 2);
    }
}

bool frmMotorType::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != nullptr && std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end())
        modDUtil::SelectWhileFocused(box, event);
    return ConfigWindow::eventFilter(watched, event);
}

bool frmMotorType::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    const QString proc = QStringLiteral("DoConfig");
    QLabel *rowLabels[] = {lblFrequency, lblSpeed, lblVoltage, lblCurrent};
    for (int i = 0; i < 4; ++i) {
        if (!modWinUtil::ConfigStep(proc, [&] {
                modParamSet::BindToParam(txtMotParam(i), DriveObject::Param(BoxParams[i]));
                rowLabels[i]->setText(paramOf(DriveObject::Param(BoxParams[i])).sDescription());
            }))
            return false;
    }
    for (int i : {6, 4, 5, 7}) {
        if (!modWinUtil::ConfigStep(
                proc, [&] { modParamSet::BindToParam(txtMotParam(i), DriveObject::Param(BoxParams[i])); }))
            return false;
    }
    for (int i = 0; i < Boxes; ++i) {
        if (!modWinUtil::ConfigStep(proc, [&] {
                if (!modParamSet::GetParamToRealInput(txtMotParam(i)))
                    modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::GettingMotorParameter) + QString::number(i));
                // "not read" for a value the program does not know.
                modParamSet::FollowParamValue(txtMotParam(i));
            }))
            return false;
    }
    if (!modWinUtil::ConfigStep(proc, [this] {
            for (QRadioButton *option : optMotorType)
                modParamSet::BindToParam(option, DriveObject::MotorType);
        }))
        return false;
    if (!modWinUtil::ConfigStep(proc, [this] {
            m_MotorType.Fill(held(DriveObject::MotorType));
            ShowMotorType();
        }))
        return false;
    return modWinUtil::ConfigStep(proc, [&] {
        // The descriptions replaced the load texts: the rows take their width.
        FitToContents();
        Show();
        modWinUtil::FocusParamControl(iCfgObj, this);
    });
}

void frmMotorType::ShowMotorType()
{
    if (modParamSet::ShowOptionValue(optMotorType, lblTypeNotRead, m_MotorType.Value())) {
        // Also when the option was selected already: the picture and boxes
        // follow the type.
        ApplyMotorType(*m_MotorType.Value());
        return;
    }
    picEquCir->setPixmap(m_notReadPicture);
    // Neither the boxes nor the B-H curve of an induction motor: the motor
    // may be synchronous.
    showInductionParts(false);
}

void frmMotorType::ApplyMotorType(int index)
{
    try {
        if (index < 0 || index >= static_cast<int>(imgEquCir.size()))
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        modParamSet::ShowNotReadMark(lblTypeNotRead, false);
        picEquCir->setPixmap(imgEquCir[static_cast<size_t>(index)]);
        showInductionParts(index == EquivalentCircuit::Induction);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ApplyMotorType"));
    }
}

void frmMotorType::showInductionParts(bool induction)
{
    for (int i : InductionBoxes)
        txtMotParam(i)->setVisible(induction);
    lblUnitI0->setVisible(induction);
    lblUnitRr->setVisible(induction);
    cmdShowBH->setEnabled(induction);
}

void frmMotorType::FollowParamValue(int16_t iObjIdx)
{
    if (iObjIdx == DriveObject::MotorType) {
        if (!m_MotorType.Follow(held(iObjIdx)))
            return;
        try {
            ShowMotorType();
        } catch (...) {
            // A type read without its option shows none chosen, as when
            // the window opens on it, which tells it.
        }
        return;
    }
    for (QLineEdit *box : m_boxes) {
        if (modParamSet::ControlTag(box) == QString::number(iObjIdx))
            modParamSet::FollowParamValue(box);
    }
}

void frmMotorType::TakeApplied(const ApplyList &writes)
{
    ChoiceWrites::Applied(m_MotorType, writes, DriveObject::MotorType);
    ConfigWindow::TakeApplied(writes);
}

void frmMotorType::Sending(const ApplyList &writes)
{
    if (const std::optional<int32_t> type = ConfigActions::WrittenValue(writes, DriveObject::MotorType))
        m_MotorType.Sent(*type);
    ConfigWindow::Sending(writes);
}

bool frmMotorType::Apply()
{
    // The user may close the window while the OFF test looks at the drive.
    const QPointer<frmMotorType> self(this);
    return ConfigActions::Apply(this, [this, &self](ApplyList &list, const WritePasses &passes) {
        if (!Gather(list))
            return false;
        // Asked once every value passed its checks: a value refused leaves
        // the running drive undisturbed.
        if (!OffStateQuestion::Passed(passes))
            return false;
        // Closed meanwhile: nothing is written, as by its Cancel.
        if (self.isNull() || IsUnloaded())
            return false;
        // A synchronous motor always runs with an encoder; an induction
        // motor does in the control modes that need one. A type or mode not
        // read leaves the mark as it is.
        if (FeedbackSettings::FeedbackRequired(m_MotorType.Value(), held(DriveObject::ControlMode)))
            modMain::SetFeedbackConnected(true);
        return true;
    });
}

bool frmMotorType::Gather(ApplyList &list)
{
    // A type not read is not written, nor the boxes of a type it may not
    // be. A type held without its option was never chosen: its boxes and
    // P105 wait for the user's choice.
    const std::optional<int32_t> type = m_MotorType.Value();
    if (type && !modDUtil::AnyOptionSelected(optMotorType)) {
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::PleaseSelectAnOptionInEach), Mb::OKOnly);
        return false;
    }
    if (type && !modMain::AddApplyObject(list, DriveObject::MotorType, *type, optMotorType[*type]))
        return false;

    // At least one pole pair: the rated speed must not exceed 60 x the rated
    // frequency. In 32 bits, so that a motor above 546 Hz is checked too.
    // Unchecked while either shows "not read": that one is not written, and
    // the drive keeps its own.
    const bool poleCheck =
        !modParamSet::ShowsNotRead(txtMotParam(0)) && !modParamSet::ShowsNotRead(txtMotParam(1));
    const int32_t frequency = poleCheck ? toInt16(txtMotParam(0)->text()) : 0;
    const int32_t speed = poleCheck ? toInt16(txtMotParam(1)->text()) : 0;
    if (poleCheck && frequency * 60 < speed) {
        PromptService::instance().SetWaitCursor(false);
        txtMotParam(1)->setFocus();
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::NumberOfPolesCantBeLess) + QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::PleaseCheckSettingsOfRatedSpeed), Mb::OKOnly);
        return false;
    }

    QVector<int> order{1, 0, 2, 3, 4, 5};
    if (type == EquivalentCircuit::Induction)
        order << InductionBoxes[0] << InductionBoxes[1];
    for (int i : order) {
        if (!modMain::AddApplObjFromRealInput(list, txtMotParam(i)))
            return false;
    }
    return true;
}

void frmMotorType::cmdOK_Click()
{
    ApplyThenUnload([this] { return Apply(); });
}

void frmMotorType::ShowOtherWindow(const QString &name)
{
    try {
        int32_t none = -1;
        gConfigWindows.Item(name)->DoConfig(none);
    } catch (...) {
        modDUtil::ShowError(name == QStringLiteral("frmBHCurve") ? QStringLiteral("cmdShowBH_Click")
                                                                 : QStringLiteral("cmdShowMotProt_Click"));
    }
}
