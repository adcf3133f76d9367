#include "ctrlcfg/windows/frmAccDec.h"

#include "comm/DriveObject.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The objects that open each ramp set.
constexpr int32_t VelocityObjects[] = {DriveObject::AccelerationTime, DriveObject::DecelerationTime,
                                       DriveObject::AccelerationReference, DriveObject::DecelerationReference,
                                       DriveObject::SRampTime};
constexpr int32_t PositioningObjects[] = {DriveObject::PositioningAcceleration, DriveObject::PositioningDeceleration};

// Height of the half-scale mark and of the handles' guide lines, a little
// above the ramp's top.
constexpr float GuideTop = 52.5f;

const QColor RampColour(255, 0, 0);

QString formatTime(float time)
{
    return modParamSet::FormatNumber(time, QStringLiteral("0.00"));
}

} // namespace

frmAccDec::frmAccDec(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmAccDec"));

    pic1 = NewGraph({380, 260});

    const auto box = [this](const char *name) {
        return NewValueBox(this, QString::fromLatin1(name), QStringLiteral("0000.0000"));
    };
    lblAcceleration = new QLabel(this);
    lblDeceleration = new QLabel(this);
    lblSRamp = new QLabel(this);
    lblRefSpeed = new QLabel(this);
    lblTimeScale = new QLabel(this);
    txtTime[0] = box("txtTime0");
    txtTime[1] = box("txtTime1");
    txtSRamp = box("txtSRamp");
    txtRefSpeed = box("txtRefSpeed");
    txtScale = box("txtScale");
    ShowOnly(txtScale);
    for (SpinButton *&spin : spnTime)
        spin = new SpinButton(this);
    spnSRamp = new SpinButton(this);
    spnRefSpeed = new SpinButton(this);
    spnScale = new SpinButton(this);
    const char *units[] = {"sec", "sec", "sec", "rpm", "sec"};
    for (int i = 0; i < 5; ++i)
        lblUnit[i] = new QLabel(QString::fromLatin1(units[i]), this);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    auto *rows = new QGridLayout;
    AddValueRow(rows, 0, lblAcceleration, txtTime[0], spnTime[0], lblUnit[0]);
    AddValueRow(rows, 1, lblDeceleration, txtTime[1], spnTime[1], lblUnit[1]);
    AddValueRow(rows, 2, lblSRamp, txtSRamp, spnSRamp, lblUnit[4]);
    AddValueRow(rows, 3, lblRefSpeed, txtRefSpeed, spnRefSpeed, lblUnit[3]);
    AddValueRow(rows, 4, lblTimeScale, txtScale, spnScale, lblUnit[2]);
    rows->setHorizontalSpacing(4);
    rows->setColumnMinimumWidth(3, 24);
    auto *side = new QVBoxLayout;
    side->addLayout(rows);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    AttachGraph(pic1, &m_graph, [this] { DrawBackground(); });
    AttachQuantityBox(txtTime[0], AccDecGraph::AccTime);
    AttachQuantityBox(txtTime[1], AccDecGraph::DecTime);
    AttachBox(txtSRamp, [this] { CommitSRamp(); });
    AttachBox(txtRefSpeed, [this] { CommitRefSpeed(); });
    // A down-click always shortens the time of its box: Left moves the end
    // of the acceleration, Right the start of the deceleration.
    AttachHandleSpin(spnTime[0], AccDecGraph::AccHandle, GraphEditor::KeyLeft, GraphEditor::KeyRight);
    AttachHandleSpin(spnTime[1], AccDecGraph::DecHandle, GraphEditor::KeyRight, GraphEditor::KeyLeft);
    AttachScaleSpin(spnScale);
    AttachSpin(spnSRamp, [this] { StepSRamp(false); }, [this] { StepSRamp(true); });
    AttachSpin(spnRefSpeed, [this] { StepRefSpeed(false); }, [this] { StepRefSpeed(true); });
    connect(txtRefSpeed, &QLineEdit::textChanged, this, [this](const QString &text) {
        try {
            m_graph.TakeRefSpeedText(text);
        } catch (...) {
            modDUtil::ShowError(QStringLiteral("txtRefSpeed_Change"));
        }
    });
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

void frmAccDec::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::AccelerationDeceleration));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    lblRefSpeed->setText(modVBLM_RTR::GetText(TextId::ReferenceSpeed));
    lblSRamp->setText(modVBLM_RTR::GetText(TextId::SRamp));
    lblAcceleration->setText(modVBLM_RTR::GetText(TextId::AccelerationTime));
    lblDeceleration->setText(modVBLM_RTR::GetText(TextId::DecelerationTime));
    lblTimeScale->setText(modVBLM_RTR::GetText(TextId::TimeScale));
}

int frmAccDec::RampKindOf(int32_t iCfgObj)
{
    for (int32_t obj : VelocityObjects) {
        if (obj == iCfgObj)
            return AccDecGraph::VelocityRamps;
    }
    for (int32_t obj : PositioningObjects) {
        if (obj == iCfgObj)
            return AccDecGraph::PositioningRamps;
    }
    return -1;
}

bool frmAccDec::DoConfig(int32_t &iCfgObj)
{
    const int kind = RampKindOf(iCfgObj);
    if (kind < 0) {
        return ConfigActions::Choose(this, {modVBLM_RTR::GetText(TextId::ConfigureVelocityRamps), modVBLM_RTR::GetText(TextId::ConfigurePositioningRamps)},
                                     [](int entry) {
                                         return entry == 1 ? DriveObject::AccelerationTime
                                                           : DriveObject::PositioningAcceleration;
                                     });
    }
    // Taken before anything of the window changes: a refused DoConfig must
    // leave the open window bound to the ramps it shows.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    m_loading = true;
    const bool opened = modWinUtil::ConfigStep(DoConfigProc, [&] { BindRampSet(static_cast<int16_t>(kind)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { ReadTimes(); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               m_graph.Open();
               ShowText(txtRefSpeed, QString::number(m_graph.lRefSpeed()));
               const QString exact = QStringLiteral("0.0000");
               ShowText(txtTime[0], modParamSet::FormatNumber(m_graph.rAccTime(), exact));
               ShowText(txtTime[1], modParamSet::FormatNumber(m_graph.rDecTime(), exact));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               m_loading = false;
               DrawBackground();
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               Show();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
    m_loading = false;
    return opened;
}

void frmAccDec::BindRampSet(int16_t kind)
{
    m_graph.setRampKind(kind);
    const bool velocity = kind == AccDecGraph::VelocityRamps;
    setWindowTitle(modVBLM_RTR::GetText(velocity ? TextId::ConfigureVelocityRamps : TextId::ConfigurePositioningRamps));
    modParamSet::BindToParam(txtTime[0], velocity ? DriveObject::AccelerationTime : DriveObject::PositioningAcceleration);
    modParamSet::BindToParam(txtTime[1], velocity ? DriveObject::DecelerationTime : DriveObject::PositioningDeceleration);
    modParamSet::BindToParam(txtSRamp, DriveObject::SRampTime);
    txtSRamp->setEnabled(velocity);
    spnSRamp->setEnabled(velocity);
    if (!velocity) {
        m_sRamp = 0;
        ShowText(txtSRamp, QStringLiteral("0"));
        return;
    }
    if (!modParamSet::GetParamToRealInput(txtSRamp))
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::GettingSRamp));
    m_sRamp = ReadReal(txtSRamp).value_or(0.0f);
}

void frmAccDec::ReadTimes()
{
    if (m_graph.iRampKind() == AccDecGraph::VelocityRamps) {
        const clsParamTag &p1 = ParamOf(DriveObject::AccelerationTime);
        const clsParamTag &p2 = ParamOf(DriveObject::DecelerationTime);
        const int16_t accReference = ParamOf(DriveObject::AccelerationReference).iValue();
        const int16_t decReference = ParamOf(DriveObject::DecelerationReference).iValue();
        m_graph.setTimes(AccDecGraph::VelocityTime(p1.iValue(), accReference, p1.iDigits()),
                         AccDecGraph::VelocityTime(p2.iValue(), decReference, p2.iDigits()));
    } else {
        m_graph.setTimes(AccDecGraph::PositioningTime(ParamOf(DriveObject::PositioningAcceleration).iValue()),
                         AccDecGraph::PositioningTime(ParamOf(DriveObject::PositioningDeceleration).iValue()));
    }
}

bool frmAccDec::Apply()
{
    return ApplyWith([this](ApplyList &list) {
        if (m_graph.iRampKind() == AccDecGraph::VelocityRamps) {
            if (!AddBoxes(list, {txtTime[0], txtTime[1], txtSRamp}))
                return false;
            for (int16_t ref : {DriveObject::AccelerationReference, DriveObject::DecelerationReference}) {
                if (!modMain::AddApplyObject(list, ref, m_graph.lRefSpeed(), txtRefSpeed))
                    return false;
            }
            return true;
        }
        if (m_graph.rAccTime() == 0 || m_graph.rDecTime() == 0) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::DeltaTime0NotPossibleWith), Mb::OKOnly);
            return false;
        }
        const int32_t acc = modParamSet::RoundToRaw(AccDecGraph::PositioningValue(m_graph.lRefSpeed(), m_graph.rAccTime()));
        const int32_t dec = modParamSet::RoundToRaw(AccDecGraph::PositioningValue(m_graph.lRefSpeed(), m_graph.rDecTime()));
        return modMain::AddApplyObject(list, DriveObject::PositioningAcceleration, acc, txtTime[0])
            && modMain::AddApplyObject(list, DriveObject::PositioningDeceleration, dec, txtTime[1]);
    });
}

void frmAccDec::CommitSRamp()
{
    if (const std::optional<float> typed = ReadReal(txtSRamp)) {
        float v = *typed;
        modParamSet::ClipRealValue(v, txtSRamp);
        m_sRamp = v;
    }
    modParamSet::SetRealInputText(txtSRamp, m_sRamp);
    txtSRamp->repaint();
}

void frmAccDec::StepSRamp(bool up)
{
    const float step = AccDecGraph::SRampStep(m_sRamp);
    float v = m_sRamp + (up ? step : -step);
    modParamSet::ClipRealValue(v, txtSRamp);
    m_sRamp = GraphEditor::RoundToStep(v, step);
    modParamSet::SetRealInputText(txtSRamp, m_sRamp);
    txtSRamp->repaint();
}

void frmAccDec::CommitRefSpeed()
{
    // A text that is no reference speed gives way to the one in use, so the
    // box never shows another speed than Apply writes.
    if (!m_graph.TakeRefSpeedText(txtRefSpeed->text()))
        ShowText(txtRefSpeed, QString::number(m_graph.lRefSpeed()));
    else
        txtRefSpeed->setModified(false);
}

void frmAccDec::StepRefSpeed(bool up)
{
    const int32_t v = m_graph.lRefSpeed();
    ShowText(txtRefSpeed, QString::number(up ? AccDecGraph::RefSpeedUp(v) : AccDecGraph::RefSpeedDown(v)));
}

void frmAccDec::ScaleChanged()
{
    modParamSet::SetRealInputText(txtScale, m_graph.ScaleValue());
    if (txtScale->isVisible())
        txtScale->repaint();
    SetCoordinates(AccDecGraph::CoordinatesFor(m_graph.ScaleValue()));
    DrawBackground();
}

void frmAccDec::DrawBackground()
{
    if (m_loading)
        return;
    const float r = m_graph.ScaleValue();
    const float top = AccDecGraph::FullScale;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    modWinUtil::DrawAxes(*pic1, {0, r, 0, top}, 10, 5);
    // The half-scale mark: neither ramp may be longer.
    pic1->Line(r / 2, 0, r / 2, GuideTop, Qt::black);
    const int left = modWinUtil::AlignRight | modWinUtil::AlignMiddle;
    modWinUtil::PrintAt(*pic1, GeneralNumber(m_graph.lRefSpeed()) + QStringLiteral(" rpm"), -0.05f * r, top, left);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 rpm"), -0.05f * r, 0, left);
    const int below = modWinUtil::AlignCenter | modWinUtil::AlignTop;
    modWinUtil::PrintAt(*pic1, GeneralNumber(r) + QStringLiteral(" sec"), r, -5, below);
    modWinUtil::PrintAt(*pic1, GeneralNumber(r / 2) + QStringLiteral(" sec"), r / 2, -5, below);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 sec"), 0, -5, below);
    DrawCurve();
}

void frmAccDec::DrawCurve()
{
    if (m_loading)
        return;
    const float r = m_graph.ScaleValue();
    const float top = AccDecGraph::FullScale;
    const float accEnd = m_graph.rAccTime();
    const float decStart = r - m_graph.rDecTime();
    pic1->setAutoRedraw(false);
    pic1->Cls();
    pic1->Line(0, 0, accEnd, top, RampColour);
    pic1->Line(accEnd, top, decStart, top, RampColour);
    pic1->Line(decStart, top, r, 0, RampColour);
    pic1->setDrawStyle(GraphPicture::DrawDot);
    pic1->Line(accEnd, 0, accEnd, GuideTop, Qt::black);
    pic1->Line(decStart, 0, decStart, GuideTop, Qt::black);
    pic1->setDrawStyle(GraphPicture::DrawSolid);
    // The selected marker last, so it lies on top.
    const int selected = m_graph.iSelHandle();
    for (int handle : {3 - selected, selected}) {
        const float x = handle == AccDecGraph::AccHandle ? accEnd : decStart;
        modWinUtil::DrawMarker(*pic1, x, top, r, m_graph.MarkerFilled(handle), RampColour);
    }
    pic1->setAutoRedraw(true);
}

void frmAccDec::ShowQuantity(int q)
{
    ShowText(txtTime[q], formatTime(q == AccDecGraph::AccTime ? m_graph.rAccTime() : m_graph.rDecTime()));
    DrawCurve();
}

void frmAccDec::ClipQuantity(int q, float &value)
{
    modParamSet::ClipRealValue(value, txtTime[q]);
}

void frmAccDec::SetPointer(int shape)
{
    ShowPointer(shape);
}
