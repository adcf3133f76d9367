/*
 * Shows a speed-over-time trapezoid whose two handles set the acceleration and deceleration times,
 * beside boxes for those times, the S-ramp, the reference speed and a shown-only time scale.
 * DoConfig picks the ramp set, velocity or positioning, from the object it is asked for (or lets
 * the user choose). It then binds the boxes to that set's objects, turns the set's values into
 * times through AccDecGraph, and draws and shows the window. m_loading keeps DrawBackground and
 * DrawCurve idle until the values are in place. Apply writes velocity ramps as the typed times
 * plus their reference speeds, and positioning ramps as values computed from time and reference
 * speed.
 */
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
// Positioning ramps open on these two alone; SRampTime belongs to the velocity set only.
constexpr int32_t PositioningObjects[] = {DriveObject::PositioningAcceleration, DriveObject::PositioningDeceleration};

// Height of the half-scale mark and of the handles' guide lines, a little
// above the ramp's top.
constexpr float GuideTop = 52.5f;

const QColor RampColour(255, 0, 0);

QString formatTime(float time)
{
    // Two decimals while the user edits; DoConfig opens the times with four ("0.0000").
    return modParamSet::FormatNumber(time, QStringLiteral("0.00"));
}

} // namespace

frmAccDec::frmAccDec(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmAccDec"));

    pic1 = NewGraph({380, 260});

    // Every value box is made wide enough for "0000.0000" or for the "not read" text.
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
    // Unit labels by index: the S-ramp row takes index 4 and the time scale row index 2, so the
    // indices do not follow the row order.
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

    // A resize redraws the background, and that draws the curve on top.
    AttachGraph(pic1, &m_graph, [this] { DrawBackground(); });
    AttachQuantityBox(txtTime[0], AccDecGraph::AccTime);
    AttachQuantityBox(txtTime[1], AccDecGraph::DecTime);
    AttachQuantityBox(txtSRamp, AccDecGraph::SRamp);
    // The reference speed is no quantity of the editor; its box keeps a rule of its own.
    AttachBox(txtRefSpeed, [this] { CommitRefSpeed(); });
    // A down-click always shortens the time of its box: Left moves the end
    // of the acceleration, Right the start of the deceleration.
    AttachHandleSpin(spnTime[0], AccDecGraph::AccHandle, GraphEditor::KeyLeft, GraphEditor::KeyRight);
    AttachHandleSpin(spnTime[1], AccDecGraph::DecHandle, GraphEditor::KeyRight, GraphEditor::KeyLeft);
    AttachScaleSpin(spnScale);
    // The S-ramp steps through the graph itself, not through a handle.
    AttachSpin(spnSRamp, [this] { m_graph.StepSRamp(false); }, [this] { m_graph.StepSRamp(true); });
    AttachSpin(spnRefSpeed, [this] { StepRefSpeed(false); }, [this] { StepRefSpeed(true); });
    // Every keystroke reaches the graph, not only leaving the box; exceptions are caught here so
    // none escapes through the Qt signal.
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

// Velocity objects give VelocityRamps and positioning ones give PositioningRamps; any other object
// gives -1, which DoConfig answers by asking.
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
        // Entry 1 opens the velocity ramps at AccelerationTime, and any other entry opens the
        // positioning ramps at PositioningAcceleration.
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
    // Each step runs under DoConfigProc, and the chain stops at the first that fails; m_loading is
    // cleared again after the chain, on every path.
    const bool opened = modWinUtil::ConfigStep(DoConfigProc, [&] { BindRampSet(static_cast<int16_t>(kind)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { ReadTimes(); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               m_graph.Open();
               ShowText(txtRefSpeed, QString::number(m_graph.lRefSpeed()));
               const QString exact = QStringLiteral("0.0000");
               for (int q : {AccDecGraph::AccTime, AccDecGraph::DecTime})
                   ShowQuantityText(q, modParamSet::FormatNumber(m_graph.Time(q), exact));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // Drawing is let through only now, once times, reference speed and boxes hold the
               // new set, so the graph is drawn once.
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
    // Both time boxes follow the set; the S-ramp box stays bound to SRampTime for either set but
    // is enabled only for velocity ramps.
    modParamSet::BindToParam(txtTime[0], velocity ? DriveObject::AccelerationTime : DriveObject::PositioningAcceleration);
    modParamSet::BindToParam(txtTime[1], velocity ? DriveObject::DecelerationTime : DriveObject::PositioningDeceleration);
    modParamSet::BindToParam(txtSRamp, DriveObject::SRampTime);
    txtSRamp->setEnabled(velocity);
    spnSRamp->setEnabled(velocity);
    if (!velocity) {
        m_graph.setSRamp(0);
        ShowText(txtSRamp, QStringLiteral("0"));
        return;
    }
    FillBox(txtSRamp, modVBLM_RTR::GetText(TextId::GettingSRamp));
    // A box text that is no number gives the graph an S-ramp of 0.
    m_graph.setSRamp(ReadReal(txtSRamp).value_or(0.0f));
}

const QVector<int16_t> &frmAccDec::RampObjects(int q) const
{
    // Indexed by ramp kind, then by quantity: a velocity time is made of its time and its
    // reference speed, a positioning time of one value. Only kinds 0 and 1 and quantities 0 and 1
    // index it.
    static const QVector<int16_t> objects[2][2] = {
        {{DriveObject::AccelerationTime, DriveObject::AccelerationReference},
         {DriveObject::DecelerationTime, DriveObject::DecelerationReference}},
        {{DriveObject::PositioningAcceleration}, {DriveObject::PositioningDeceleration}},
    };
    return objects[m_graph.iRampKind()][q];
}

void frmAccDec::ReadTimes()
{
    for (int q : {AccDecGraph::AccTime, AccDecGraph::DecTime}) {
        // A parameter the set lacks is the run-time error it always was,
        // not a value not read.
        for (int16_t obj : RampObjects(q))
            ParamOf(obj);
        // The time quantities are bound to the set's objects before the S-ramp, and read marks are
        // taken once all three are bound.
        m_graph.SetMadeOf(q, RampObjects(q));
    }
    // Positioning ramps have no S-ramp: the disabled box's 0 follows no
    // parameter.
    m_graph.SetMadeOf(AccDecGraph::SRamp, m_graph.iRampKind() == AccDecGraph::VelocityRamps
                                              ? QVector<int16_t>{DriveObject::SRampTime}
                                              : QVector<int16_t>{});
    m_graph.TakeReadMarks();
    // The window opens on the default reference speed.
    const auto time = [this](int q) {
        // An unknown time enters the graph as 0 while its box shows "not read".
        return m_graph.Known(q) ? TimeFromSet(q, AccDecGraph::DefaultRefSpeed) : 0.0f;
    };
    m_graph.setTimes(time(AccDecGraph::AccTime), time(AccDecGraph::DecTime));
}

float frmAccDec::TimeFromSet(int q, int32_t refSpeed) const
{
    // The time follows the refSpeed given: ValueFromSet passes the speed in use, and ReadTimes
    // passes the default.
    const QVector<int16_t> &objects = RampObjects(q);
    const clsParamTag &ramp = ParamOf(objects.at(0));
    if (m_graph.iRampKind() == AccDecGraph::PositioningRamps)
        return AccDecGraph::PositioningTime(ramp.iValue(), refSpeed);
    return AccDecGraph::VelocityTime(ramp.iValue(), ParamOf(objects.at(1)).iValue(), ramp.iDigits(), refSpeed);
}

float frmAccDec::ValueFromSet(int q) const
{
    return q == AccDecGraph::SRamp ? GraphWindow::ValueFromSet(q) : TimeFromSet(q, m_graph.lRefSpeed());
}

bool frmAccDec::Apply()
{
    return ApplyWith([this](ApplyList &list) {
        const int times[] = {AccDecGraph::AccTime, AccDecGraph::DecTime};
        // A time unknown, and not typed since, is written neither as its
        // time nor with its reference speed: the drive keeps the pair it
        // holds.
        if (m_graph.iRampKind() == AccDecGraph::VelocityRamps) {
            // The boxes add the typed times and S-ramp first; then each known time's reference
            // object gets the speed the graph uses, so both times go with the same speed.
            if (!AddBoxes(list, {txtTime[0], txtTime[1], txtSRamp}))
                return false;
            for (int q : times) {
                if (m_graph.Known(q)
                    && !modMain::AddApplyObject(list, RampObjects(q).at(1), m_graph.lRefSpeed(), txtRefSpeed))
                    return false;
            }
            return true;
        }
        for (int q : times) {
            // Both times are checked before any is added, so a zero time writes nothing at all.
            if (m_graph.Known(q) && m_graph.Time(q) == 0) {
                Prompt::MsgBox(modVBLM_RTR::GetText(TextId::DeltaTime0NotPossibleWith), Mb::OKOnly);
                return false;
            }
        }
        for (int q : times) {
            if (!m_graph.Known(q))
                continue;
            // The time becomes the drive's value for the speed in use, rounded to raw; txtTime[q]
            // is the box reported with it, so AccTime and DecTime index txtTime as 0 and 1.
            const int32_t value = modParamSet::RoundToRaw(AccDecGraph::PositioningValue(m_graph.lRefSpeed(), m_graph.Time(q)));
            if (!modMain::AddApplyObject(list, RampObjects(q).at(0), value, txtTime[q]))
                return false;
        }
        return true;
    });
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
    // ShowText's setText fires textChanged, so the graph takes the new speed through the same path
    // as typing.
    ShowText(txtRefSpeed, QString::number(up ? AccDecGraph::RefSpeedUp(v) : AccDecGraph::RefSpeedDown(v)));
}

void frmAccDec::ScaleChanged()
{
    // The shown-only scale box is written directly; the picture's coordinates then follow the new
    // scale, and everything is redrawn.
    modParamSet::SetRealInputText(txtScale, m_graph.ScaleValue());
    if (txtScale->isVisible())
        txtScale->repaint();
    SetCoordinates(AccDecGraph::CoordinatesFor(m_graph.ScaleValue()));
    DrawBackground();
}

void frmAccDec::DrawBackground()
{
    // Nothing is drawn while DoConfig loads; it draws once at its end.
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
    // The speed labels sit 5% of the scale left of the axis: for r = 4 they sit at x = -0.2.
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
    // The deceleration ends at the right edge: with r = 4 and a 1.5 sec deceleration it starts at
    // 2.5.
    const float decStart = r - m_graph.rDecTime();
    const GraphEditor::Quantities acc = GraphEditor::Of(AccDecGraph::AccTime);
    const GraphEditor::Quantities dec = GraphEditor::Of(AccDecGraph::DecTime);
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The flat top depends on both times, so it disappears when either one is unknown.
    DrawStrokes({{QLineF(0, 0, accEnd, top), acc},
                 {QLineF(accEnd, top, decStart, top), acc | dec},
                 {QLineF(decStart, top, r, 0), dec}},
                RampColour);
    DrawStrokes({{QLineF(accEnd, 0, accEnd, GuideTop), acc}, {QLineF(decStart, 0, decStart, GuideTop), dec}},
                Qt::black, GraphPicture::DrawDot);
    // The selected marker last, so it lies on top.
    const int selected = m_graph.iSelHandle();
    const QPointF handleAt[] = {{accEnd, top}, {decStart, top}};
    // Handles are numbered 1 and 2, so 3 - selected is the other one, and handleAt is indexed from
    // 0. With selected 2, handle 1 is drawn at accEnd first, then handle 2 at decStart.
    const int other = 3 - selected;
    DrawMarkers({{other, handleAt[other - 1], RampColour}, {selected, handleAt[selected - 1], RampColour}}, r);
    pic1->setAutoRedraw(true);
}

void frmAccDec::ShowQuantity(int q)
{
    // The S-ramp moves no line of the graph, so it is shown without a redraw.
    if (q == AccDecGraph::SRamp) {
        ShowQuantityValue(q, m_graph.rSRamp());
        return;
    }
    ShowQuantityText(q, formatTime(m_graph.Time(q)));
    DrawCurve();
}

void frmAccDec::ClipQuantity(int q, float &value)
{
    // txtTime[q] again takes AccTime and DecTime as 0 and 1; the value is clipped by ClipRealValue
    // for that box.
    modParamSet::ClipRealValue(value, q == AccDecGraph::SRamp ? txtSRamp : txtTime[q]);
}

void frmAccDec::SetPointer(int shape)
{
    ShowPointer(shape);
}
