#include "ctrlcfg/windows/frmPI_Ctrl.h"

#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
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

// The three controllers: the objects of their P and I factors and the
// window's caption while it edits them.
struct Controller {
    // pObj also names the controller: PairOf returns it, and BindPair looks the controller up
    // again from it.
    int32_t pObj;
    int32_t iObj;
    int captionId;
};
// The choice list follows this order, and its entries count from 1, so entry 1 opens the first
// row.
const Controller Controllers[] = {
    {0x2048, 0x2049, TextId::ConfigureSpeedController},   // speed: P72, P73
    {0x204B, 0x204C, TextId::ConfigureCurrentController},   // current: P75, P76
    {0x204D, 0x204E, TextId::ConfigureFluxController},   // flux: P77, P78
};

// Either object matches, so any of the six opens its controller; any other object gives nullptr.
const Controller *controllerOf(int32_t obj)
{
    for (const Controller &c : Controllers) {
        if (c.pObj == obj || c.iObj == obj)
            return &c;
    }
    return nullptr;
}

const QColor CurveColour(255, 0, 0);

// The time axis and the percent axis of the step response.
constexpr float TimeEnd = 100;
constexpr float PercentTop = 200;

} // namespace

frmPI_Ctrl::frmPI_Ctrl(QWidget *parent) : GraphWindow(parent), m_graph(*this)
{
    setObjectName(QStringLiteral("frmPI_Ctrl"));

    pic1 = NewGraph({340, 260});

    fraValues = new QGroupBox(this);
    const auto box = [this](const QString &name) {
        // All four boxes share one sample text.
        return NewValueBox(fraValues, name, QStringLiteral("00000.000"));
    };
    lblPFactor = new QLabel(fraValues);
    lblIFactor = new QLabel(fraValues);
    lblPRange = new QLabel(fraValues);
    lblIRange = new QLabel(fraValues);
    for (int i = 0; i < 2; ++i) {
        txtPI[i] = box(QStringLiteral("txtPI%1").arg(i));
        txtPIRange[i] = box(QStringLiteral("txtPIRange%1").arg(i));
        // A range only shows: the spin button beside it moves it along the
        // ladder, so no typed 0 can become a range that factors are divided by.
        ShowOnly(txtPIRange[i]);
        spnPI[i] = new SpinButton(fraValues);
        spnRange[i] = new SpinButton(fraValues);
    }
    cmdApply = new QPushButton(this);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);

    auto *rows = new QGridLayout(fraValues);
    const auto addRow = [rows](int row, QLabel *label, QLineEdit *text, SpinButton *spin) {
        rows->addWidget(label, row, 0);
        rows->addWidget(text, row, 1);
        rows->addWidget(spin, row, 2);
    };
    addRow(0, lblPFactor, txtPI[0], spnPI[0]);
    addRow(1, lblPRange, txtPIRange[0], spnRange[0]);
    addRow(2, lblIFactor, txtPI[1], spnPI[1]);
    addRow(3, lblIRange, txtPIRange[1], spnRange[1]);
    rows->setHorizontalSpacing(4);
    // The factor labels wrap because BindPair replaces their captions with the parameters'
    // descriptions.
    lblPFactor->setWordWrap(true);
    lblIFactor->setWordWrap(true);
    auto *side = new QVBoxLayout;
    side->addWidget(fraValues);
    LayOutWindow(pic1, side, cmdOK, cmdCancel, cmdApply);

    AttachGraph(pic1, &m_graph, [this] {
        DrawBackground();
        DrawCurve();
    });
    for (int i = 0; i < 2; ++i) {
        // Handles are numbered from 1: quantity 0, the P factor, drives handle 1, and quantity 1
        // drives handle 2.
        const int handle = i + 1;
        AttachQuantityBox(txtPI[i], i);
        AttachHandleSpin(spnPI[i], handle, GraphEditor::KeyDown, GraphEditor::KeyUp);
        // The range spin button moves the same handle as the factor's spin button, with page down
        // and page up instead of down and up.
        AttachHandleSpin(spnRange[i], handle, GraphEditor::KeyPageDown, GraphEditor::KeyPageUp);
    }
    AttachButtons(cmdOK, cmdCancel, cmdApply);
}

void frmPI_Ctrl::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::PIControl));
    lblPFactor->setText(modVBLM_RTR::GetText(TextId::PFactor));
    lblIFactor->setText(modVBLM_RTR::GetText(TextId::IFactor));
    lblPRange->setText(modVBLM_RTR::GetText(TextId::PRange));
    lblIRange->setText(modVBLM_RTR::GetText(TextId::IRange));
    cmdApply->setText(modVBLM_RTR::GetText(TextId::ApplyKey));
    cmdOK->setText(modVBLM_RTR::GetText(TextId::OK));
    cmdCancel->setText(modVBLM_RTR::GetText(TextId::Cancel));
}

int32_t frmPI_Ctrl::PairOf(int32_t iCfgObj)
{
    const Controller *c = controllerOf(iCfgObj);
    // 0 marks an object that no controller owns; DoConfig then offers the choice list.
    return c != nullptr ? c->pObj : 0;
}

bool frmPI_Ctrl::DoConfig(int32_t &iCfgObj)
{
    const int32_t pObj = PairOf(iCfgObj);
    if (pObj == 0) {
        QStringList texts;
        for (const Controller &c : Controllers)
            texts.append(modVBLM_RTR::GetText(c.captionId));
        // The entry counts from 1, so entry 1 opens the P object of Controllers[0].
        return ConfigActions::Choose(this, texts, [](int entry) { return Controllers[entry - 1].pObj; });
    }
    // Taken before anything of the window changes: a refused DoConfig must
    // leave the open window bound to the controller it shows.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Config);
    if (busy.Refused())
        return false;
    // The steps are joined by &&, so the first one that returns false stops the chain and DoConfig
    // returns false.
    return modWinUtil::ConfigStep(DoConfigProc, [&] { BindPair(pObj); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtPI[0], modVBLM_RTR::GetText(TextId::GettingPISetting)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { FillBox(txtPI[1], modVBLM_RTR::GetText(TextId::GettingPISetting)); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               // A factor not read opens as 0.
               BindQuantitiesToBoxes();
               m_graph.Open(ReadReal(txtPI[0]).value_or(0.0f), ReadReal(txtPI[1]).value_or(0.0f));
               // The ranges are shown after Open because they are read from the graph, which holds
               // them only once it is open.
               ShowRange(PIGraph::PFactor);
               ShowRange(PIGraph::IFactor);
           })
        && modWinUtil::ConfigStep(DoConfigProc, [&] { SetGraphScale(); })
        && modWinUtil::ConfigStep(DoConfigProc, [&] {
               Show();
               modWinUtil::FocusParamControl(iCfgObj, this);
           });
}

void frmPI_Ctrl::BindPair(int32_t pObj)
{
    // There is no null check: BindPair is only called with the P object PairOf returned, and
    // controllerOf always finds that object.
    const Controller &c = *controllerOf(pObj);
    modParamSet::BindToParam(txtPI[0], c.pObj);
    modParamSet::BindToParam(txtPI[1], c.iObj);
    setWindowTitle(modVBLM_RTR::GetText(c.captionId));
    lblPFactor->setText(DescriptionOf(c.pObj));
    lblIFactor->setText(DescriptionOf(c.iObj));
}

void frmPI_Ctrl::SetGraphScale()
{
    // The picture takes its fixed coordinates from PIGraph's constants; no scale ladder changes
    // them later.
    pic1->Scale(PIGraph::X1, PIGraph::Y1, PIGraph::X2, PIGraph::Y2);
    // This is the only place m_filled is set, after the factors and ranges are in place; until
    // then both drawing methods return at once.
    m_filled = true;
    DrawBackground();
    DrawCurve();
}

bool frmPI_Ctrl::Apply()
{
    // The range boxes are not written, because they only show the ranges.
    return ApplyWith([this](ApplyList &list) { return AddBoxes(list, {txtPI[0], txtPI[1]}); });
}

void frmPI_Ctrl::ScaleChanged()
{
    // The time axis is fixed: no scale ladder moves it.
}

void frmPI_Ctrl::DrawBackground()
{
    if (!m_filled)
        return;
    pic1->setAutoRedraw(true);
    pic1->Cls();
    // The axes span time 0 to TimeEnd and percent 0 to PercentTop.
    modWinUtil::DrawAxes(*pic1, {0, TimeEnd, 0, PercentTop}, 10, 4);
    // The two ranges left of the 100 % mark, the P range above it and the I
    // range below.
    modWinUtil::PrintAt(*pic1, QStringLiteral("P: ") + txtPIRange[0]->text() + QStringLiteral(" %"), -5, 100,
                        modWinUtil::AlignRight | modWinUtil::AlignBottom);
    modWinUtil::PrintAt(*pic1, QStringLiteral("I: ") + txtPIRange[1]->text() + QStringLiteral(" %"), -5, 100,
                        modWinUtil::AlignRight | modWinUtil::AlignTop);
    // The zero mark is right-aligned at x = -5, in the middle of the time axis's height.
    modWinUtil::PrintAt(*pic1, QStringLiteral("0 %"), -5, 0, modWinUtil::AlignRight | modWinUtil::AlignMiddle);
}

void frmPI_Ctrl::DrawCurve()
{
    if (!m_filled)
        return;
    // yP is the response's jump at time 0, and yPI its value at TimeEnd; both come from the graph.
    const float yP = m_graph.YP();
    const float yPI = m_graph.YPI();
    const GraphEditor::Quantities p = GraphEditor::Of(PIGraph::PFactor);
    const GraphEditor::Quantities i = GraphEditor::Of(PIGraph::IFactor);
    pic1->setAutoRedraw(false);
    pic1->Cls();
    // The vertical stroke at time 0 up to yP belongs to P alone. The slope from (0, yP) to
    // (TimeEnd, yPI) belongs to both factors.
    DrawStrokes({{QLineF(0, 0, 0, yP), p}, {QLineF(0, yP, TimeEnd, yPI), p | i}}, CurveColour);
    DrawMarkers({{PIGraph::PHandle, {0, yP}, CurveColour}, {PIGraph::IHandle, {TimeEnd, yPI}, CurveColour}}, TimeEnd);
    pic1->setAutoRedraw(true);
}

void frmPI_Ctrl::ShowQuantity(int q)
{
    // Only the curve is redrawn; the range labels in the background stay as they are.
    ShowQuantityValue(q, m_graph.Factor(q));
    DrawCurve();
}

void frmPI_Ctrl::ClipQuantity(int q, float &value)
{
    modParamSet::ClipRealValue(value, txtPI[q]);
}

void frmPI_Ctrl::SetPointer(int shape)
{
    ShowPointer(shape);
}

void frmPI_Ctrl::ShowRange(int i)
{
    // The range goes into its show-only box as text, which DrawBackground then prints beside the
    // 100 % mark.
    ShowText(txtPIRange[i], QString::number(m_graph.Range(i)));
}
