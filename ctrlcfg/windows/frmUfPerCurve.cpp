/*
 * Builds and runs the window for the drive's V/f characteristic: four value boxes and a scale row
 * beside a graph of the characteristic. The constructor lays out the rows and ties boxes and spin
 * buttons to the quantities and handles of the UfPerCurveGraph in m_graph. The graph has this
 * window as its view and calls back for redraws, shown values, clipping and the pointer. DoConfig
 * binds each box to its drive object, reads the values and opens the graph; drawing waits for
 * m_filled, which it sets. Apply writes the four boxes together.
 */
#include "ctrlcfg/windows/frmUfPerCurve.h"

#include "comm/DriveObject.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/modVBLM_RTR.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dotted corner line reaches a little above the 100 % line.
constexpr float CornerLineTop = 105;

// Red is used for the boost curve, the flat part past the corner and the corner's marker. Blue is
// used for the dynamic boost curve and its marker.
const QColor BoostColour(255, 0, 0);
const QColor DynBoostColour(0, 0, 255);

} // namespace

frmUfPerCurve::frmUfPerCurve(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmUfPerCurve"));

    pic1 = NewGraph({380, 260});

    lblBoost = new QLabel(this);
    lblDynBoost = new QLabel(this);
    lblFrequency = new QLabel(this);
    lblVoltage = new QLabel(this);
    lblRange = new QLabel(this);
    const QString sample = QStringLiteral("00000.0");
    txtBoost = NewValueBox(this, QStringLiteral("txtBoost"), sample);
    txtDynBoost = NewValueBox(this, QStringLiteral("txtDynBoost"), sample);
    txtFrequ = NewValueBox(this, QStringLiteral("txtFrequ"), sample);
    txtVoltage = NewValueBox(this, QStringLiteral("txtVoltage"), sample);
    txtScale = NewValueBox(this, QStringLiteral("txtScale"), sample);
    ShowOnly(txtScale);
    spnBoost = new SpinButton(this);
    spnDynBoost = new SpinButton(this);
    spnFrequ = new SpinButton(this);
    spnVoltage = new SpinButton(this);
    spnScale = new SpinButton(this);
    // The units follow the row order: boost, dynamic boost, frequency, voltage and scale.
    const char *units[] = {"%", "%", "Hz", "V", "Hz"};
    for (int i = 0; i < 5; ++i)
        lblUnit[i] = new QLabel(QString::fromLatin1(units[i]), this);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    auto *rows = new QGridLayout;
    AddValueRow(rows, 0, lblBoost, txtBoost, spnBoost, lblUnit[0]);
    AddValueRow(rows, 1, lblDynBoost, txtDynBoost, spnDynBoost, lblUnit[1]);
    AddValueRow(rows, 2, lblFrequency, txtFrequ, spnFrequ, lblUnit[2]);
    AddValueRow(rows, 3, lblVoltage, txtVoltage, spnVoltage, lblUnit[3]);
    // The scale row reuses the value row layout, but its box is display-only.
    AddValueRow(rows, 4, lblRange, txtScale, spnScale, lblUnit[4]);
    rows->setHorizontalSpacing(4);
    rows->setColumnMinimumWidth(3, 24);
    auto *side = new QVBoxLayout;
    side->addLayout(rows);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    AttachGraph(pic1, &m_graph, [this] {
        DrawBackground();
        DrawCurve();
    });
    AttachQuantityBox(txtBoost, UfPerCurveGraph::Boost);
    AttachQuantityBox(txtDynBoost, UfPerCurveGraph::DynBoost);
    AttachQuantityBox(txtFrequ, UfPerCurveGraph::Frequ);
    AttachQuantityBox(txtVoltage, UfPerCurveGraph::Voltage);
    AttachHandleSpin(spnBoost, UfPerCurveGraph::BoostHandle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    AttachHandleSpin(spnDynBoost, UfPerCurveGraph::DynBoostHandle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    AttachHandleSpin(spnFrequ, UfPerCurveGraph::FrequHandle, GraphEditor::KeyLeft, GraphEditor::KeyRight);
    // The voltage has no handle, so its spin button steps the value through StepVoltage instead of
    // moving a handle.
    AttachSpin(spnVoltage, [this] { m_graph.StepVoltage(false); }, [this] { m_graph.StepVoltage(true); });
    AttachScaleSpin(spnScale);
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

void frmUfPerCurve::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::VFControl));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    lblVoltage->setText(modVBLM_RTR::GetText(TextId::VoltageColon));
    lblRange->setText(modVBLM_RTR::GetText(TextId::RangeColon));
    lblBoost->setText(modVBLM_RTR::GetText(TextId::Boost));
    lblFrequency->setText(modVBLM_RTR::GetText(TextId::FrequencyColon));
    lblDynBoost->setText(modVBLM_RTR::GetText(TextId::DynBoost));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
}

bool frmUfPerCurve::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // Binds one box to its drive object and puts that object's description on the row's label, all
    // in one config step.
    const auto bind = [](QLineEdit *box, QLabel *label, int16_t obj) {
        modParamSet::BindToParam(box, obj);
        label->setText(DescriptionOf(obj));
    };
    return modWinUtil::ConfigStep(DoConfigProc, [&] { bind(txtBoost, lblBoost, DriveObject::VfBoost); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { bind(txtDynBoost, lblDynBoost, DriveObject::VfDynamicBoost); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { bind(txtFrequ, lblFrequency, DriveObject::VfBaseFrequency); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { bind(txtVoltage, lblVoltage, DriveObject::VfBaseVoltage); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtBoost, modVBLM_RTR::GetText(TextId::GettingBoost)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtDynBoost, modVBLM_RTR::GetText(TextId::GettingDynBoost)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtFrequ, modVBLM_RTR::GetText(TextId::GettingFrequency)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtVoltage, modVBLM_RTR::GetText(TextId::GettingVoltage)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // m_filled is set before BindQuantitiesToBoxes and Open, so any drawing they cause
               // is not cut short by the m_filled checks.
               m_filled = true;
               // A value not read opens as 0.
               BindQuantitiesToBoxes();
               // Open takes the boost, the dynamic boost, the corner frequency and the voltage, in
               // that order.
               m_graph.Open(ReadReal(txtBoost).value_or(0.0f), ReadReal(txtDynBoost).value_or(0.0f),
                            ReadReal(txtFrequ).value_or(0.0f), ReadReal(txtVoltage).value_or(0.0f));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // The descriptions replaced the load texts: the rows take their width.
               ShowFitted();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
}

bool frmUfPerCurve::Apply()
{
    // Only the four value boxes are written; the scale is never sent to the drive.
    return ApplyWith(
        [this](ApplyList &list) { return AddBoxes(list, {txtBoost, txtDynBoost, txtFrequ, txtVoltage}); });
}

void frmUfPerCurve::ScaleChanged()
{
    // A new scale changes the frequency axis and its labels, so the coordinates are set before
    // both layers are redrawn.
    ShowValue(txtScale, m_graph.ScaleValue());
    SetCoordinates(UfPerCurveGraph::CoordinatesFor(m_graph.ScaleValue()));
    DrawBackground();
    DrawCurve();
}

void frmUfPerCurve::DrawBackground()
{
    if (!m_filled)
        return;
    const float r = m_graph.ScaleValue();
    const float top = UfPerCurveGraph::FullScale;
    // The percent labels stand left of 0 Hz by 5 % of the span. For a 100 Hz scale that is x = -5.
    const float left = -0.05f * r;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    // The frequency runs from 0 to the scale, and the voltage runs from 0 to FullScale percent.
    modWinUtil::DrawAxes(*pic1, {0, r, 0, top}, 10, 5);
    // The voltage stands just above the 100 % it is.
    modWinUtil::PrintAt(*pic1, GeneralNumber(top) + QStringLiteral(" %"), left, top, modWinUtil::AlignRight);
    // A voltage not read has no label.
    if (m_graph.Known(UfPerCurveGraph::Voltage))
        modWinUtil::PrintAt(*pic1, GeneralNumber(m_graph.rVoltage()) + QStringLiteral(" V"), left, top,
                            modWinUtil::AlignRight | modWinUtil::AlignBottom);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 %"), left, 0, modWinUtil::AlignRight | modWinUtil::AlignMiddle);
    // Both frequency labels are centred 10 below the zero line, at the two ends of the axis.
    modWinUtil::PrintAt(*pic1, GeneralNumber(r) + QStringLiteral(" Hz"), r, -10, modWinUtil::AlignCenter);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 Hz"), 0, -10, modWinUtil::AlignCenter);
}

void frmUfPerCurve::DrawBoostCurve(int handle)
{
    // The dynamic curve starts at TotalBoost, not at the dynamic boost alone.
    const bool boost = handle == UfPerCurveGraph::BoostHandle;
    const QColor &colour = boost ? BoostColour : DynBoostColour;
    const float y = boost ? m_graph.rBoost() : m_graph.TotalBoost();
    // Each stroke carries the quantities it depends on. The dynamic curve's strokes also carry
    // DynBoost, and the sloped stroke carries Frequ as well.
    const GraphEditor::Quantities from =
        GraphEditor::Of(UfPerCurveGraph::Boost) | (boost ? 0 : GraphEditor::Of(UfPerCurveGraph::DynBoost));
    // Two strokes are drawn: straight up the voltage axis to the boost, then on to the corner.
    // With a boost of 10 and a corner of 50 Hz they run from (0, 0) to (0, 10) and from (0, 10) to
    // (50, FullScale).
    DrawStrokes({{QLineF(0, 0, 0, y), from}, {QLineF(0, y, m_graph.rFrequ(), UfPerCurveGraph::FullScale),
                                               from | GraphEditor::Of(UfPerCurveGraph::Frequ)}},
                colour);
    // The curve's handle marker sits where the curve leaves the voltage axis, at (0, y).
    DrawMarkers({{handle, {0, y}, colour}}, m_graph.ScaleValue());
}

void frmUfPerCurve::DrawCurve()
{
    if (!m_filled)
        return;
    const float r = m_graph.ScaleValue();
    const float top = UfPerCurveGraph::FullScale;
    const float corner = m_graph.rFrequ();
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The selected boost curve last, so that it lies on top.
    if (m_graph.iSelHandle() == UfPerCurveGraph::DynBoostHandle) {
        DrawBoostCurve(UfPerCurveGraph::BoostHandle);
        DrawBoostCurve(UfPerCurveGraph::DynBoostHandle);
    } else {
        DrawBoostCurve(UfPerCurveGraph::DynBoostHandle);
        DrawBoostCurve(UfPerCurveGraph::BoostHandle);
    }
    const GraphEditor::Quantities frequ = GraphEditor::Of(UfPerCurveGraph::Frequ);
    // Past the corner the characteristic runs flat at full scale up to the right end of the
    // frequency axis.
    DrawStrokes({{QLineF(corner, top, r, top), frequ}}, BoostColour);
    DrawMarkers({{UfPerCurveGraph::FrequHandle, {corner, top}, BoostColour}}, r);
    // The characteristic without boost, and the corner.
    DrawStrokes({{QLineF(0, 0, corner, top), frequ}, {QLineF(corner, 0, corner, CornerLineTop), frequ}}, Qt::black,
                GraphPicture::DrawDot);
    // Auto-redraw is switched back on, so later background drawing persists again.
    pic1->setAutoRedraw(true);
}

QLineEdit *frmUfPerCurve::boxOf(int q) const
{
    switch (q) {
    case UfPerCurveGraph::Boost: return txtBoost;
    case UfPerCurveGraph::DynBoost: return txtDynBoost;
    case UfPerCurveGraph::Voltage: return txtVoltage;
    // Any other quantity maps to the frequency box.
    default: return txtFrequ;
    }
}

void frmUfPerCurve::ShowQuantity(int q)
{
    const float value = q == UfPerCurveGraph::Boost      ? m_graph.rBoost()
                        : q == UfPerCurveGraph::DynBoost ? m_graph.rDynBoost()
                        : q == UfPerCurveGraph::Voltage  ? m_graph.rVoltage()
                                                          : m_graph.rFrequ();
    // The boxes hold the graph's value. Only a voltage change also redraws the background.
    ShowQuantityValue(q, value);
    // The voltage is the label of the 100 % line.
    if (q == UfPerCurveGraph::Voltage)
        DrawBackground();
    DrawCurve();
}

void frmUfPerCurve::ClipQuantity(int q, float &value)
{
    // The value is clipped by the box that shows quantity q, which is found through boxOf.
    modParamSet::ClipRealValue(value, boxOf(q));
}

void frmUfPerCurve::SetPointer(int shape)
{
    // The pointer shape chosen by the graph is passed straight on to the window.
    ShowPointer(shape);
}
