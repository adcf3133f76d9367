/*
 * Builds and runs the window that edits the drive's test signal generator: a function list and
 * three value boxes beside a graph of the signal. The constructor lays out the widgets and ties
 * each box and spin button to a quantity or handle of the TestGeneratorGraph in m_graph. The graph
 * gets this window as its view and calls back into the private GraphView overrides to redraw, show
 * a changed value, clip a value or change the pointer. DoConfig binds the controls to drive
 * objects, reads their values and then opens the graph. Drawing is skipped until DoConfig sets
 * m_filled. Apply gathers the function and the three boxes into one apply list.
 */
#include "ctrlcfg/windows/frmTestGenerator.h"

#include "comm/DriveObject.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Red is used for the wave's lines, the outline of the band and every handle marker.
const QColor WaveColour(255, 0, 0);
// Cycles too narrow to tell apart fill the band between the levels.
const QColor BandColour(255, 0, 0, 96);

} // namespace

// m_graph is handed this window as its view, so the graph's callbacks land in the GraphView
// overrides below.
frmTestGenerator::frmTestGenerator(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmTestGenerator"));

    pic1 = NewGraph({380, 300});

    fraOutput = new QGroupBox(this);
    cmbFunction = new QComboBox(fraOutput);
    cmbFunction->setObjectName(QStringLiteral("cmbFunction"));
    fraSignal = new QGroupBox(this);
    lblTime = new QLabel(fraSignal);
    lblOffset = new QLabel(fraSignal);
    lblAmplitude = new QLabel(fraSignal);
    const QString sample = QStringLiteral("00000.00");
    txtTime = NewValueBox(fraSignal, QStringLiteral("txtTime"), sample);
    txtOffset = NewValueBox(fraSignal, QStringLiteral("txtOffset"), sample);
    txtAmplitude = NewValueBox(fraSignal, QStringLiteral("txtAmplitude"), sample);
    spnTime = new SpinButton(fraSignal);
    spnOffset = new SpinButton(fraSignal);
    spnAmplitude = new SpinButton(fraSignal);
    Label5 = new QLabel(this);
    txtScale = NewValueBox(this, QStringLiteral("txtScale"), sample);
    // The scale box only shows the scale: spnScale changes it, and ScaleChanged writes the new
    // value back into the box.
    ShowOnly(txtScale);
    spnScale = new SpinButton(this);
    lblUnit[0] = new QLabel(QStringLiteral("sec"), fraSignal);
    lblUnit[1] = new QLabel(QStringLiteral("%"), fraSignal);
    lblUnit[2] = new QLabel(QStringLiteral("%"), fraSignal);
    lblUnit[3] = new QLabel(QStringLiteral("sec"), this);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    auto *output = new QVBoxLayout(fraOutput);
    output->addWidget(cmbFunction);
    auto *signal = new QGridLayout(fraSignal);
    AddValueRow(signal, 0, lblTime, txtTime, spnTime, lblUnit[0]);
    AddValueRow(signal, 1, lblOffset, txtOffset, spnOffset, lblUnit[1]);
    AddValueRow(signal, 2, lblAmplitude, txtAmplitude, spnAmplitude, lblUnit[2]);
    signal->setHorizontalSpacing(4);
    signal->setColumnMinimumWidth(3, 24);
    // Outside the frames: the spin button keeps the height of its box.
    auto *scale = new QHBoxLayout;
    scale->addWidget(Label5, 1);
    scale->addWidget(txtScale);
    scale->addWidget(spnScale, 0, Qt::AlignVCenter);
    scale->addWidget(lblUnit[3]);
    scale->setSpacing(4);
    auto *side = new QVBoxLayout;
    side->addWidget(fraOutput);
    side->addWidget(fraSignal);
    side->addLayout(scale);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    // The background is drawn first, with auto-redraw on. DrawCurve then clears and draws with
    // auto-redraw off, so the curve has to come after the background.
    AttachGraph(pic1, &m_graph, [this] {
        DrawBackground();
        DrawCurve();
    });
    // Typing in a box edits the matching graph quantity, and the graph reports back through
    // ShowQuantity and ClipQuantity.
    AttachQuantityBox(txtTime, TestGeneratorGraph::Cycle);
    AttachQuantityBox(txtOffset, TestGeneratorGraph::Offset);
    AttachQuantityBox(txtAmplitude, TestGeneratorGraph::Amplitude);
    // The cycle's spin button moves its handle sideways, and the two level spin buttons move their
    // handles up and down. The amplitude's spin button drives the high level's handle, not a
    // handle of its own.
    AttachHandleSpin(spnTime, TestGeneratorGraph::CycleHandle, GraphEditor::KeyLeft, GraphEditor::KeyRight);
    AttachHandleSpin(spnAmplitude, TestGeneratorGraph::HighHandle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    AttachHandleSpin(spnOffset, TestGeneratorGraph::OffsetHandle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    AttachScaleSpin(spnScale);
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

// These are only fixed captions. DoConfig later puts the drive's object descriptions on the three
// value labels and on the output frame.
void frmTestGenerator::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::TestGenerator));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    fraOutput->setTitle(modVBLM_RTR::GetText(TextId::Output));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
    fraSignal->setTitle(modVBLM_RTR::GetText(TextId::Signal));
    lblOffset->setText(modVBLM_RTR::GetText(TextId::Offset));
    lblTime->setText(modVBLM_RTR::GetText(TextId::CycleDuration));
    lblAmplitude->setText(modVBLM_RTR::GetText(TextId::Amplitude));
    Label5->setText(modVBLM_RTR::GetText(TextId::TimeScale));
}

// Each step runs through ConfigStep with DoConfigProc. The && chain stops at the first step that
// returns false, so the steps after it never run and DoConfig returns false.
bool frmTestGenerator::DoConfig(int32_t &iCfgObj)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    // If the busy scope is refused, the method leaves every control untouched.
    if (busy.Refused())
        return false;
    return modWinUtil::ConfigStep(DoConfigProc, [&] {
               // Binding comes first because the FillBox and FillList steps below read the values
               // into these same controls.
               modParamSet::BindToParam(txtAmplitude, DriveObject::TestAmplitude);
               modParamSet::BindToParam(txtOffset, DriveObject::TestOffset);
               modParamSet::BindToParam(txtTime, DriveObject::TestPeriod);
               modParamSet::BindToParam(cmbFunction, DriveObject::TestWaveform);
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblAmplitude->setText(DescriptionOf(DriveObject::TestAmplitude)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblOffset->setText(DescriptionOf(DriveObject::TestOffset)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblTime->setText(DescriptionOf(DriveObject::TestPeriod)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { fraOutput->setTitle(DescriptionOf(DriveObject::TestWaveform)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtAmplitude, modVBLM_RTR::GetText(TextId::GettingAmplitude)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtOffset, modVBLM_RTR::GetText(TextId::GettingOffset)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtTime, modVBLM_RTR::GetText(TextId::GettingTime)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillList(cmbFunction, modVBLM_RTR::GetText(TextId::GettingFunction)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // m_filled is set before BindQuantitiesToBoxes and Open, so any drawing they cause
               // is not cut short by the m_filled checks.
               m_filled = true;
               // A value not read opens as 0.
               BindQuantitiesToBoxes();
               // Open takes the cycle time, the offset and the amplitude, in that order.
               m_graph.Open(ReadReal(txtTime).value_or(0.0f), ReadReal(txtOffset).value_or(0.0f),
                            ReadReal(txtAmplitude).value_or(0.0f));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // The descriptions replaced the load texts: the rows take their width.
               ShowFitted();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
}

// The list is built inside ApplyWith, and the lambda's result tells whether it was completed.
bool frmTestGenerator::Apply()
{
    return ApplyWith([this](ApplyList &list) {
        // A function not read, and none chosen since: the drive keeps its own.
        const bool functionUnread = modParamSet::ShowsNotRead(cmbFunction);
        // A value of the drive that has no function text leaves the list
        // without a choice: nothing is written then.
        if (!functionUnread && cmbFunction->currentIndex() < 0)
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::NoFunctionOfTheTestGenerator));
        // An unread function is left out, and only the three boxes are added. Otherwise the chosen
        // item's data goes in first, and a false result from AddApplyObject skips the boxes.
        return (functionUnread
                || modMain::AddApplyObject(list, DriveObject::TestWaveform, cmbFunction->currentData().toInt(),
                                           cmbFunction))
            && AddBoxes(list, {txtTime, txtAmplitude, txtOffset});
    });
}

// A new scale changes the time axis, its labels and the coordinate mapping. So both layers are
// redrawn after the coordinates have been set.
void frmTestGenerator::ScaleChanged()
{
    ShowValue(txtScale, m_graph.ScaleValue());
    SetCoordinates(TestGeneratorGraph::CoordinatesFor(m_graph.ScaleValue()));
    DrawBackground();
    DrawCurve();
}

void frmTestGenerator::DrawBackground()
{
    if (!m_filled)
        return;
    const float r = m_graph.ScaleValue();
    const float limit = TestGeneratorGraph::LevelLimit;
    // Labels of the vertical axis stand left of the zero time by 5 % of the span. For a 10 sec
    // scale that is x = -0.5.
    const float left = -0.05f * r;
    const int beside = modWinUtil::AlignRight | modWinUtil::AlignMiddle;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    // The time runs from 0 to the scale, and the level runs from -LevelLimit to +LevelLimit.
    modWinUtil::DrawAxes(*pic1, {0, r, -limit, limit}, 10, 4);
    modWinUtil::PrintAt(*pic1, GeneralNumber(limit) + QStringLiteral(" %"), left, limit, beside);
    modWinUtil::PrintAt(*pic1, GeneralNumber(-limit) + QStringLiteral(" %"), left, -limit, beside);
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 %"), left, 0, beside);
    // The span's label is centred under the right end of the time axis, 20 below the zero line in
    // the graph's vertical units.
    modWinUtil::PrintAt(*pic1, GeneralNumber(r) + QStringLiteral(" sec"), r, -20, modWinUtil::AlignCenter);
}

// The cycle handle sits on the time axis at the cycle's end. The level handles sit on the vertical
// axis at their level.
QPointF frmTestGenerator::HandlePoint(int handle) const
{
    switch (handle) {
    case TestGeneratorGraph::CycleHandle: return {m_graph.rTime(), 0};
    case TestGeneratorGraph::HighHandle: return {0, m_graph.High()};
    case TestGeneratorGraph::LowHandle: return {0, m_graph.Low()};
    // Any other handle number, the offset handle included, gets the offset level.
    default: return {0, m_graph.rOffset()};
    }
}

void frmTestGenerator::DrawCurve()
{
    if (!m_filled)
        return;
    const float r = m_graph.ScaleValue();
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The wave needs every quantity in WaveFrom to be read. The guides and markers are drawn even
    // without it.
    if (m_graph.KnownAll(TestGeneratorGraph::WaveFrom))
        DrawWave();
    DrawStrokes(m_graph.Guides(), Qt::black, GraphPicture::DrawDot);
    // The cycle marker goes first, and the level markers follow in the order that LevelMarkerOrder
    // gives.
    QVector<HandleMarker> markers = {{TestGeneratorGraph::CycleHandle, HandlePoint(TestGeneratorGraph::CycleHandle), WaveColour}};
    for (int handle : m_graph.LevelMarkerOrder())
        markers.append({handle, HandlePoint(handle), WaveColour});
    DrawMarkers(markers, r);
    // Auto-redraw is switched back on, so later background drawing persists again.
    pic1->setAutoRedraw(true);
}

void frmTestGenerator::DrawWave()
{
    // This is the width of one pixel in time units. If 50 pixels span 1 sec, pixel is 0.02. Wave
    // uses it to decide whether the cycles can still be told apart.
    const double pixel = pic1->ToUser(QPointF(1, 0)).x() - pic1->ToUser(QPointF(0, 0)).x();
    const TestGeneratorGraph::WaveDrawing wave = m_graph.Wave(pixel);
    if (wave.band) {
        // Light enough for the rung's label below the axis to stay readable.
        pic1->setFillColor(BandColour);
        pic1->Box(wave.band->left(), wave.band->top(), wave.band->right(), wave.band->bottom(), WaveColour);
        // The fill colour goes back to white, so later boxes are not filled with the band's
        // colour.
        pic1->setFillColor(Qt::white);
    }
    for (const QLineF &line : wave.lines)
        pic1->Line(line.x1(), line.y1(), line.x2(), line.y2(), WaveColour);
}

QLineEdit *frmTestGenerator::boxOf(int q) const
{
    switch (q) {
    case TestGeneratorGraph::Cycle: return txtTime;
    case TestGeneratorGraph::Offset: return txtOffset;
    // Any quantity other than the cycle and the offset maps to the amplitude box.
    default: return txtAmplitude;
    }
}

void frmTestGenerator::ShowQuantity(int q)
{
    const float value = q == TestGeneratorGraph::Cycle    ? m_graph.rTime()
                        : q == TestGeneratorGraph::Offset ? m_graph.rOffset()
                                                          : m_graph.rAmplitude();
    // Only the curve is redrawn here, because the background does not depend on these three
    // values.
    ShowQuantityValue(q, value);
    DrawCurve();
}

void frmTestGenerator::ClipQuantity(int q, float &value)
{
    // The value is clipped by the box that shows quantity q, which is found through boxOf.
    modParamSet::ClipRealValue(value, boxOf(q));
}

// The pointer shape chosen by the graph is passed straight on to the window.
void frmTestGenerator::SetPointer(int shape)
{
    ShowPointer(shape);
}
