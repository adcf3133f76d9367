/*
 * Edits the V/f curve held as four floats: boost, dynamic boost, corner frequency and voltage. The
 * frequency axis follows the ladder set in the constructor. Open stores the values and picks the
 * lowest rung that holds the corner. Keys, drags, spin buttons and typing each change one value,
 * clip it to its parameter and ask the view to show it. Keys and drags also round the corner to
 * the rung's step and cut it to the range.
 */
#include "ctrlcfg/UfPerCurveGraph.h"

namespace {

// The frequency ranges in Hz.
const QVector<float> FreqScales = {20, 50, 100, 200, 500};

// The frequency step on rungs up to upTo Hz; above the last row TopStep.
struct FreqStepRow {
    float upTo;
    float step;
};
// Rungs of 20, 50 and 100 Hz step by 1 Hz, the 200 Hz rung by 2 Hz, and 500 Hz falls through to
// TopStep.
const FreqStepRow FreqSteps[] = {{100, 1}, {200, 2}};
constexpr float TopStep = 5;

} // namespace

// The dynamic boost's handle stands on the boost.
UfPerCurveGraph::UfPerCurveGraph(GraphView &view)
    : GraphEditor(view, {Of(Boost), Of(Boost) | Of(DynBoost), Of(Frequ)})
{
    SetLadder(FreqScales);
}

void UfPerCurveGraph::Open(float boost, float dynBoost, float frequ, float voltage)
{
    m_boost = boost;
    m_dynBoost = dynBoost;
    m_frequ = frequ;
    m_voltage = voltage;
    SetScale(ScaleIndexFor(m_frequ));
    ResetHandles();
}

void UfPerCurveGraph::StepVoltage(bool up)
{
    if (Known(Voltage))
        UserActs([this, up] { SetClipped(Voltage, m_voltage + (up ? VoltageStep : -VoltageStep)); });
}

float UfPerCurveGraph::FreqStep(float r)
{
    for (const FreqStepRow &row : FreqSteps) {
        if (r <= row.upTo)
            return row.step;
    }
    return TopStep;
}

void UfPerCurveGraph::ClampFrequ()
{
    const float r = ScaleValue();
    if (m_frequ > r)
        m_frequ = r;
    m_frequ = RoundToStep(m_frequ, FreqStep(r));
    // On the 50 Hz rung a corner of 63 becomes 50; on the 200 Hz rung, 137 is rounded to a
    // multiple of 2.
    View().ClipQuantity(Frequ, m_frequ);
}

GraphEditor::Coordinates UfPerCurveGraph::CoordinatesFor(float r)
{
    // Rung 100 gives x from -20 to 115 Hz and y from 120 down to -28 percent.
    return {-0.2f * r, 1.2f * FullScale, 1.15f * r, -0.28f * FullScale};
}

bool UfPerCurveGraph::Overlap(float x, float y) const
{
    const QVector<int> hits = HitsAt(x, y);
    return hits.contains(BoostHandle) && hits.contains(DynBoostHandle);
}

void UfPerCurveGraph::MouseDown(int button, float x, float y)
{
    const bool overlap = Overlap(x, y);
    if (button == ButtonLeft) {
        const int h = HitTest(x, y);
        if (h == 0)
            return;
        // On an overlap, a click keeps a boost handle that is already selected, so a selected
        // dynamic boost stays selected and is dragged; from the corner, the selection moves to the
        // boost.
        if (!overlap || h == FrequHandle)
            setSelHandle(h);
        else if (iSelHandle() == FrequHandle)
            setSelHandle(BoostHandle);
        setDragHandle(iSelHandle());
        View().DrawCurve();
    } else if (overlap) {
        // Other buttons act only on an overlap: they toggle the boost to the dynamic boost, and
        // anything else, the corner included, to the boost.
        setSelHandle(iSelHandle() == BoostHandle ? DynBoostHandle : BoostHandle);
        View().DrawCurve();
    }
}

QVector<GraphEditor::HitBox> UfPerCurveGraph::HitBoxes() const
{
    const float r = ScaleValue();
    const float dx = r / 50;
    // On a 100 Hz rung the boxes reach 2 Hz and about 6.7 percent around each handle.
    const float dy = FullScale / 15;
    // The corner wins over the boost, the boost over the dynamic boost.
    return {
        HitBox::Around(DynBoostHandle, 0, TotalBoost(), dx, dy),
        HitBox::Around(BoostHandle, 0, m_boost, dx, dy),
        {FrequHandle, m_frequ - dx, m_frequ + dx, -dy, FullScale + dy},
    };
}

void UfPerCurveGraph::ArrowKey(int keyCode)
{
    if (keyCode == KeyLeft || keyCode == KeyRight) {
        if (!Known(Frequ))
            return;
        // Whichever handle is selected: Right at the end of a range raises it.
        const float step = FreqStep(ScaleValue());
        m_frequ += keyCode == KeyRight ? step : -step;
        FitScale(m_frequ);
        ClampFrequ();
        View().ShowQuantity(Frequ);
        return;
    }
    const float up = keyCode == KeyUp ? BoostStep : -BoostStep;
    if (iSelHandle() == BoostHandle && Known(Boost))
        SetClipped(Boost, m_boost + up);
    else if (iSelHandle() == DynBoostHandle && Known(DynBoost))
        SetClipped(DynBoost, m_dynBoost + up);
}

void UfPerCurveGraph::FitToLowerRung()
{
    if (m_frequ > ScaleValue()) {
        // A corner that still fits the smaller range keeps its value unrounded.
        ClampFrequ();
        View().ShowQuantity(Frequ);
    }
}

void UfPerCurveGraph::Drag(int handle, float x, float y)
{
    switch (handle) {
    case BoostHandle:
        SetClipped(Boost, RoundToStep(y, DragBoostStep));
        break;
    case DynBoostHandle:
        // The dynamic boost is measured from the boost: boost 3 and pointer 7.2 give 4.2, rounded
        // to a multiple of 0.5.
        SetClipped(DynBoost, RoundToStep(y - m_boost, DragBoostStep));
        break;
    case FrequHandle:
        // The range does not grow under the pointer.
        m_frequ = x;
        ClampFrequ();
        View().ShowQuantity(Frequ);
        break;
    default:
        break;
    }
}

int UfPerCurveGraph::PointerOver(int handle) const
{
    switch (handle) {
    case BoostHandle:
    case DynBoostHandle:
        return PointerUpDown;
    case FrequHandle:
        return PointerLeftRight;
    default:
        return PointerDefault;
    }
}

void UfPerCurveGraph::Typed(int q, float value)
{
    if (q != Frequ) {
        SetClipped(q, value);
        return;
    }
    // A typed corner is neither rounded to the step nor cut to the range,
    // and the range stays.
    m_frequ = value;
    View().ClipQuantity(Frequ, m_frequ);
    View().ShowQuantity(Frequ);
}

void UfPerCurveGraph::SetClipped(int q, float value)
{
    // Any q other than Boost and DynBoost writes the voltage.
    float &clipped = q == Boost ? m_boost : q == DynBoost ? m_dynBoost : m_voltage;
    clipped = value;
    View().ClipQuantity(q, clipped);
    View().ShowQuantity(q);
}

float UfPerCurveGraph::ValueOf(int q) const
{
    switch (q) {
    case Boost: return m_boost;
    case DynBoost: return m_dynBoost;
    case Voltage: return m_voltage;
    default: return m_frequ;
    }
}

void UfPerCurveGraph::SetValue(int q, float value)
{
    switch (q) {
    case Boost: m_boost = value; break;
    case DynBoost: m_dynBoost = value; break;
    case Voltage: m_voltage = value; break;
    default:
        // Only the corner refits the scale; nothing is clipped or shown here.
        m_frequ = value;
        FitScale(m_frequ);
        break;
    }
}
