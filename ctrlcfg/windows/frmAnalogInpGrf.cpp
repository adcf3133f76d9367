/*
 * Edits the analog input's straight line from 0 V to 10 V for one reference (speed, torque or
 * position): two value boxes with spin buttons, two handles on a graph, and the input-range list.
 * DoConfig finds the pair of parameters from the configured object, or lets the user choose one,
 * binds the boxes to that pair and opens m_graph with the values read and the pair's full scale.
 * Only after that does it allow drawing. Boxes, spins and handle drags reach m_graph through the
 * GraphWindow bindings, which call back ShowQuantity, ClipQuantity and SetPointer. The range list
 * only changes the axis end labels. Apply collects the range and both boxes.
 */
#include "ctrlcfg/windows/frmAnalogInpGrf.h"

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

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The references the input can carry: the parameters of their values at 0 V
// and at 10 V, whether it is the torque, and the text that offers it.
struct Pair {
    int16_t obj0V;
    int16_t obj10V;
    bool torque;
    int choiceText;
};
// DoConfig's chooser maps entry n, counted from 1, to Pairs[n-1], so the offered texts follow this
// order.
const Pair Pairs[] = {
    {0x201E, 0x201F, false, TextId::ConfigureSpeedViaAnalogInput},   // speed: P30, P31
    {0x2022, 0x2023, true, TextId::ConfigureTorqueViaAnalogInput},    // torque: P34, P35
    {0x2025, 0x2026, false, TextId::ConfigurePositionViaAnalogInput},   // position: P37, P38
};

// The pair obj belongs to, -1 for none.
int pairOf(int32_t obj)
{
    // Either member of a pair matches it, so 0x2023 gives 1, the same pair that 0x2022 gives.
    for (int i = 0; i < static_cast<int>(std::size(Pairs)); ++i) {
        if (Pairs[i].obj0V == obj || Pairs[i].obj10V == obj)
            return i;
    }
    return -1;
}

// One colour serves the line and both of its handles.
const QColor LineColour(255, 0, 0);

} // namespace

frmAnalogInpGrf::frmAnalogInpGrf(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmAnalogInpGrf"));

    pic1 = NewGraph({380, 300});

    Frame3D1 = new QGroupBox(this);
    lblSpd0V = new QLabel(Frame3D1);
    lblSpd10V = new QLabel(Frame3D1);
    // Index 0 is the 0-V value and index 1 the 10-V value, in the same order as obj0V and obj10V.
    for (int i = 0; i < 2; ++i) {
        txtValue[i] = NewValueBox(Frame3D1, QStringLiteral("txtValue%1").arg(i), QStringLiteral("-00000.0"));
        spnSpeed[i] = new SpinButton(Frame3D1);
    }
    lblUnit1 = new QLabel(Frame3D1);
    lblUnit2 = new QLabel(Frame3D1);
    fraAnaInRange = new QGroupBox(this);
    lblAnaInpRange = new QLabel(fraAnaInRange);
    cboAnaInpRange = new QComboBox(fraAnaInRange);
    cboAnaInpRange->setObjectName(QStringLiteral("cboAnaInpRange"));
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdApply = new QPushButton(this);

    // Each description above its box: the descriptions of the three
    // references differ much in length.
    auto *values = new QGridLayout(Frame3D1);
    // The 10-V row sits above the 0-V row. Each description spans its row's box, spin and unit,
    // and column 2 takes the spare width so box and spin stay narrow.
    values->addWidget(lblSpd10V, 0, 0, 1, 3);
    values->addWidget(txtValue[1], 1, 0);
    values->addWidget(spnSpeed[1], 1, 1);
    values->addWidget(lblUnit2, 1, 2);
    values->addWidget(lblSpd0V, 2, 0, 1, 3);
    values->addWidget(txtValue[0], 3, 0);
    values->addWidget(spnSpeed[0], 3, 1);
    values->addWidget(lblUnit1, 3, 2);
    values->setHorizontalSpacing(4);
    values->setColumnStretch(2, 1);
    auto *range = new QVBoxLayout(fraAnaInRange);
    range->addWidget(lblAnaInpRange);
    range->addWidget(cboAnaInpRange);
    auto *side = new QVBoxLayout;
    side->addWidget(Frame3D1);
    side->addWidget(fraAnaInRange);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    AttachGraph(pic1, &m_graph, [this] {
        DrawBackground();
        DrawCurve();
    });
    for (int i = 0; i < 2; ++i) {
        // Handle numbers run one above the quantity indexes: box i shows quantity i, and spin i
        // moves handle i + 1.
        const int handle = i + 1;
        AttachQuantityBox(txtValue[i], i);
        AttachHandleSpin(spnSpeed[i], handle, GraphEditor::KeyDown, GraphEditor::KeyUp);
    }
    // Errors are caught here so that a failure while redrawing shows a message instead of leaving
    // the slot.
    connect(cboAnaInpRange, &QComboBox::currentIndexChanged, this, [this] {
        try {
            RangeClicked();
        } catch (...) {
            modDUtil::ShowError(QStringLiteral("cboAnaInpRange_Click"));
        }
    });
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

void frmAnalogInpGrf::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::AnalogInput));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::Apply));
    lblAnaInpRange->setText(modVBLM_RTR::GetText(TextId::AnalogInputRange));
    lblSpd10V->setText(modVBLM_RTR::GetText(TextId::SpeedAt10V));
    lblSpd0V->setText(modVBLM_RTR::GetText(TextId::SpeedAt0V));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
}

bool frmAnalogInpGrf::DoConfig(int32_t &iCfgObj)
{
    // An object outside every pair lets the user choose one; the lambda turns the chosen entry
    // into that pair's 0-V object.
    const int pair = pairOf(iCfgObj);
    if (pair < 0) {
        QStringList texts;
        for (const Pair &p : Pairs)
            texts.append(modVBLM_RTR::GetText(p.choiceText));
        return ConfigActions::Choose(this, texts, [](int entry) { return Pairs[entry - 1].obj0V; });
    }
    // Taken before anything of the window changes: a refused DoConfig must
    // leave the open window bound to the reference it shows.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // Binding and filling the boxes must not draw, because the graph is not opened until the fifth
    // step.
    m_loading = true;
    // The && chain stops at the first step that fails, and every later step is skipped.
    const bool opened = modWinUtil::ConfigStep(DoConfigProc, [&] { BindPair(pair); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               lblSpd0V->setText(DescriptionOf(Pairs[pair].obj0V));
               lblSpd10V->setText(DescriptionOf(Pairs[pair].obj10V));
               lblUnit1->setText(m_unit);
               lblUnit2->setText(m_unit);
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtValue[0], modVBLM_RTR::GetText(TextId::GettingValue)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtValue[1], modVBLM_RTR::GetText(TextId::GettingValue)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // M in the 10-V parameter's own units, as its values are
               // shown: with its decimals applied, a position of 3200.0
               // reaches the top of the graph.
               const clsParamTag &top = ParamOf(Pairs[pair].obj10V);
               // A value not read opens as 0.
               BindQuantitiesToBoxes();
               m_graph.Open(ReadReal(txtValue[0]).value_or(0.0f), ReadReal(txtValue[1]).value_or(0.0f),
                            top.iMaximum() * modParamSet::Pow10Neg(top.iDigits()), Pairs[pair].torque);
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               modParamSet::BindToParam(cboAnaInpRange, DriveObject::AnalogInputRange);
               FillList(cboAnaInpRange, modVBLM_RTR::GetText(TextId::GettingRange));
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { lblAnaInpRange->setText(DescriptionOf(DriveObject::AnalogInputRange)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // Drawing starts only here, with the graph open; ScaleChanged sets the coordinates
               // from it and draws both layers.
               m_loading = false;
               ScaleChanged();
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // The descriptions replaced the load texts: the rows take their width.
               ShowFitted();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
    // This is reached on every way out of the chain, a failed step included.
    m_loading = false;
    return opened;
}

void frmAnalogInpGrf::BindPair(int pair)
{
    const Pair &p = Pairs[pair];
    modParamSet::BindToParam(txtValue[0], p.obj0V);
    modParamSet::BindToParam(txtValue[1], p.obj10V);
    // The description file writes its units with a leading blank.
    m_unit = ParamOf(p.obj0V).sUnit().trimmed();
}

bool frmAnalogInpGrf::Apply()
{
    return ApplyWith([this](ApplyList &list) {
        // The range goes first; if adding it fails, the boxes are not added.
        return modMain::AddApplObjFromList(list, cboAnaInpRange) && AddBoxes(list, {txtValue[0], txtValue[1]});
    });
}

void frmAnalogInpGrf::RangeClicked()
{
    // With no entry selected the code is -1, which RangeLabelsFor receives as it is.
    m_rangeCode = cboAnaInpRange->currentIndex() < 0 ? int16_t(-1)
                                                      : static_cast<int16_t>(cboAnaInpRange->currentData().toInt());
    DrawBackground();
    DrawCurve();
}

QString frmAnalogInpGrf::WithUnit(double value) const
{
    const QString number = GeneralNumber(value);
    // It gives the number GeneralNumber formats, then a blank and the unit, or only the number
    // when the parameter has no unit.
    return m_unit.isEmpty() ? number : number + QLatin1Char(' ') + m_unit;
}

void frmAnalogInpGrf::ScaleChanged()
{
    // No ladder: the reference axis follows M of the pair.
    SetCoordinates(m_graph.CoordinatesNow());
    DrawBackground();
    DrawCurve();
}

void frmAnalogInpGrf::DrawBackground()
{
    if (m_loading)
        return;
    // The y axis is symmetric from -m to m and the x axis runs from 0 V to RangeEnd. Value labels
    // stand to the left of x = 0, and the range's end labels sit 10 % of m below the x axis.
    const float m = m_graph.FullScale();
    const float end = AnalogInpGraph::RangeEnd;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    modWinUtil::DrawAxes(*pic1, {0, end, -m, m}, 10, 4);
    const int beside = modWinUtil::AlignRight | modWinUtil::AlignMiddle;
    modWinUtil::PrintAt(*pic1, WithUnit(m), -5, m, beside);
    modWinUtil::PrintAt(*pic1, WithUnit(0), -5, 0, beside);
    modWinUtil::PrintAt(*pic1, WithUnit(-m), -5, -m, beside);
    const AnalogInpGraph::RangeLabels ends = AnalogInpGraph::RangeLabelsFor(m_rangeCode);
    modWinUtil::PrintAt(*pic1, ends.low, 0, -0.1f * m, modWinUtil::AlignCenter);
    modWinUtil::PrintAt(*pic1, ends.high, end, -0.1f * m, modWinUtil::AlignCenter);
}

void frmAnalogInpGrf::DrawCurve()
{
    if (m_loading)
        return;
    const float end = AnalogInpGraph::RangeEnd;
    const float y0 = m_graph.Value(AnalogInpGraph::Value0V);
    const float y10 = m_graph.Value(AnalogInpGraph::Value10V);
    // The curve is drawn with autoRedraw off and the background with it on. ShowQuantity redraws
    // only the curve, so this Cls must leave the background standing.
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The one stroke is tagged with both quantities, so a change in either value concerns the
    // whole line.
    DrawStrokes({{QLineF(0, y0, end, y10), GraphEditor::Of(AnalogInpGraph::Value0V) | GraphEditor::Of(AnalogInpGraph::Value10V)}},
                LineColour);
    // The 0-V handle sits at x = 0 and the 10-V handle at x = RangeEnd, each at its value's
    // height.
    DrawMarkers({{AnalogInpGraph::Handle0V, {0, y0}, LineColour}, {AnalogInpGraph::Handle10V, {end, y10}, LineColour}}, end);
    pic1->setAutoRedraw(true);
}

void frmAnalogInpGrf::ShowQuantity(int q)
{
    // A changed value moves only the line and its handles; the axes and labels stay as they are.
    ShowQuantityValue(q, m_graph.Value(q));
    DrawCurve();
}

void frmAnalogInpGrf::ClipQuantity(int q, float &value)
{
    // q indexes txtValue directly, so only quantities 0 and 1 can be clipped here, each by its own
    // box.
    modParamSet::ClipRealValue(value, txtValue[q]);
}

void frmAnalogInpGrf::SetPointer(int shape)
{
    ShowPointer(shape);
}
