/*
 * Shows the DC brake pulse as a rectangle on a GraphPicture and keeps it in step with the
 * amplitude and duration boxes through a DCBrakeGraph. The constructor lays out the three rows and
 * wires each box and spin button to a graph quantity, a handle or the scale. DoConfig binds the
 * boxes to the brake current and time and fills them. Only after that does it set m_filled and
 * open the graph with the values it read; until then both drawing methods return at once. A scale
 * change reformats the scale box and redraws axes and pulse, and Apply writes only the amplitude
 * and duration.
 */
#include "ctrlcfg/windows/frmDCBrake.h"

#include "comm/DriveObject.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/modVBLM_RTR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pulse's strokes and both of its handle markers share this colour.
const QColor PulseColour(255, 0, 0);

} // namespace

frmDCBrake::frmDCBrake(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmDCBrake"));

    pic1 = NewGraph({380, 260});

    fraDCBrake = new QGroupBox(this);
    lblAmplitude = new QLabel(fraDCBrake);
    lblTime = new QLabel(fraDCBrake);
    lblTimeScale = new QLabel(fraDCBrake);
    // The duration's box comes before the scale box, which is bound to the
    // same parameter: the focus for P80 goes to the duration.
    const QString sample = QStringLiteral("0000.00");
    txtAmplitude = NewValueBox(fraDCBrake, QStringLiteral("txtAmplitude"), sample);
    txtTime = NewValueBox(fraDCBrake, QStringLiteral("txtTime"), sample);
    txtScale = NewValueBox(fraDCBrake, QStringLiteral("txtScale"), sample);
    // The scale box only shows the scale; spnScale, attached as the scale spin below, is what
    // changes it.
    ShowOnly(txtScale);
    spnAmplitude = new SpinButton(fraDCBrake);
    spnTime = new SpinButton(fraDCBrake);
    spnScale = new SpinButton(fraDCBrake);
    Label3 = new QLabel(QStringLiteral("%"), fraDCBrake);
    Label4 = new QLabel(QStringLiteral("sec"), fraDCBrake);
    Label6 = new QLabel(QStringLiteral("sec"), fraDCBrake);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    auto *rows = new QGridLayout(fraDCBrake);
    AddValueRow(rows, 0, lblAmplitude, txtAmplitude, spnAmplitude, Label3);
    AddValueRow(rows, 1, lblTime, txtTime, spnTime, Label4);
    AddValueRow(rows, 2, lblTimeScale, txtScale, spnScale, Label6);
    rows->setHorizontalSpacing(4);
    rows->setColumnMinimumWidth(3, 24);
    auto *side = new QVBoxLayout;
    side->addWidget(fraDCBrake);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    // The graph's redraw callback draws the background before the curve.
    AttachGraph(pic1, &m_graph, [this] {
        DrawBackground();
        DrawCurve();
    });
    // Typing in a box edits the graph quantity it is attached to; boxOf maps a quantity back to
    // its box for clipping.
    AttachQuantityBox(txtAmplitude, DCBrakeGraph::Amplitude);
    AttachQuantityBox(txtTime, DCBrakeGraph::Duration);
    // The amplitude handle moves vertically, so its spin button sends the down and up keys. The
    // duration handle moves along time, so its spin button sends left and right.
    AttachHandleSpin(spnAmplitude, DCBrakeGraph::AmplitudeHandle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    AttachHandleSpin(spnTime, DCBrakeGraph::DurationHandle, GraphEditor::KeyLeft, GraphEditor::KeyRight);
    AttachScaleSpin(spnScale);
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

void frmDCBrake::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::DCBrake));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    lblTimeScale->setText(modVBLM_RTR::GetText(TextId::TimeScale));
    lblAmplitude->setText(modVBLM_RTR::GetText(TextId::AmplitudeColon));
    lblTime->setText(modVBLM_RTR::GetText(TextId::Duration));
}

bool frmDCBrake::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // The steps are joined by &&, so the first one that returns false stops the chain and DoConfig
    // returns false.
    return modWinUtil::ConfigStep(DoConfigProc, [&] {
               modParamSet::BindToParam(txtAmplitude, DriveObject::DcBrakeCurrent);
               modParamSet::BindToParam(txtTime, DriveObject::DcBrakeTime);
               // This is the same parameter as txtTime, bound only so the scale shows in the
               // duration's number format.
               modParamSet::BindToParam(txtScale, DriveObject::DcBrakeTime);
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtAmplitude, modVBLM_RTR::GetText(TextId::GettingAmplitude)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtTime, modVBLM_RTR::GetText(TextId::GettingTime)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblAmplitude->setText(DescriptionOf(DriveObject::DcBrakeCurrent)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblTime->setText(DescriptionOf(DriveObject::DcBrakeTime)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // This is set only after both boxes were filled from the drive. Before it,
               // DrawBackground and DrawCurve draw nothing, so no load text is ever plotted.
               m_filled = true;
               // A value not read opens as 0.
               BindQuantitiesToBoxes();
               m_graph.Open(ReadReal(txtAmplitude).value_or(0.0f), ReadReal(txtTime).value_or(0.0f));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // The descriptions replaced the load texts: the rows take their width.
               ShowFitted();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
}

bool frmDCBrake::Apply()
{
    // txtScale stays out of the list although it is bound to the duration's parameter; only the
    // two edited values are written.
    return ApplyWith([this](ApplyList &list) { return AddBoxes(list, {txtAmplitude, txtTime}); });
}

void frmDCBrake::ScaleChanged()
{
    // In the duration's number format.
    ShowValue(txtScale, m_graph.ScaleValue());
    // The coordinates follow the new scale, so the axes and the pulse are drawn again in them.
    SetCoordinates(DCBrakeGraph::CoordinatesFor(m_graph.ScaleValue()));
    DrawBackground();
    DrawCurve();
}

void frmDCBrake::DrawBackground()
{
    if (!m_filled)
        return;
    // s is the right end of the time axis, and top is the top of the percent axis.
    const float s = m_graph.ScaleValue();
    const float top = DCBrakeGraph::FullScale;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    // The axes span time 0 to s and percent 0 to FullScale.
    modWinUtil::DrawAxes(*pic1, {0, s, 0, top}, 10, 4);
    const int left = modWinUtil::AlignRight | modWinUtil::AlignMiddle;
    // The percent labels sit left of the vertical axis, 5 % of the time span away: with s = 10
    // that is x = -0.5, and they are right-aligned so they end there.
    modWinUtil::PrintAt(*pic1, GeneralNumber(top) + QStringLiteral(" %"), -0.05f * s, top, left);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 %"), -0.05f * s, 0, left);
    // The time span's end is labelled at x = s, centred and hanging down from y = -4, below the
    // time axis.
    modWinUtil::PrintAt(*pic1, GeneralNumber(s) + QStringLiteral(" sec"), s, -4,
                        modWinUtil::AlignCenter | modWinUtil::AlignTop);
}

void frmDCBrake::DrawCurve()
{
    if (!m_filled)
        return;
    const float s = m_graph.ScaleValue();
    const float amplitude = m_graph.rAmplitude();
    const float duration = m_graph.rDuration();
    const GraphEditor::Quantities both = GraphEditor::Of(DCBrakeGraph::Amplitude) | GraphEditor::Of(DCBrakeGraph::Duration);
    // Auto-redraw is off while the pulse is cleared and drawn, and turned back on at the end, the
    // state DrawBackground also sets.
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The rising edge is the vertical axis itself.
    DrawStrokes({{QLineF(0, amplitude, duration, amplitude), both}, {QLineF(duration, amplitude, duration, 0), both}},
                PulseColour);
    // The duration handle sits where the pulse ends on the time axis, and the amplitude handle on
    // the vertical axis at the pulse's height.
    DrawMarkers({{DCBrakeGraph::DurationHandle, {duration, 0}, PulseColour},
                 {DCBrakeGraph::AmplitudeHandle, {0, amplitude}, PulseColour}},
                s);
    pic1->setAutoRedraw(true);
}

QLineEdit *frmDCBrake::boxOf(int q) const
{
    // Any quantity other than Amplitude maps to the duration box.
    return q == DCBrakeGraph::Amplitude ? txtAmplitude : txtTime;
}

void frmDCBrake::ShowQuantity(int q)
{
    // Only the curve is redrawn after the box shows the graph's new value.
    ShowQuantityValue(q, q == DCBrakeGraph::Amplitude ? m_graph.rAmplitude() : m_graph.rDuration());
    DrawCurve();
}

void frmDCBrake::ClipQuantity(int q, float &value)
{
    // The value is cut to the limits of the parameter bound to the quantity's box.
    modParamSet::ClipRealValue(value, boxOf(q));
}

void frmDCBrake::SetPointer(int shape)
{
    ShowPointer(shape);
}
