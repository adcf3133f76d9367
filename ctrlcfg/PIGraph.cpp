#include "ctrlcfg/PIGraph.h"

#include <cmath>

namespace {

// The ranges RangeFor picks, ascending; above the last one the top range.
const float FittingRanges[] = {5, 10, 20, 50, 100};
constexpr float TopRange = 200;
constexpr float BottomRange = 2;

// Moving along the range ladder: up, the range above a value up to bound
// (rounded to a whole number); down, the range below a value from bound on.
struct LadderRow {
    float bound;
    float range;
};
const LadderRow LadderUp[] = {{2, 5}, {5, 10}, {10, 20}, {20, 50}, {50, 100}};
const LadderRow LadderDown[] = {{200, 100}, {100, 50}, {50, 20}, {20, 10}, {10, 5}};

// The factors' steps on the rungs of the range ladder; any other range
// (2 included) steps by OtherStep.
struct RangeStepRow {
    int range;
    float step;
};
const RangeStepRow RangeSteps[] = {{5, 0.1f}, {10, 0.2f}, {20, 0.5f}, {50, 1}, {100, 2}, {200, 5}};
constexpr float OtherStep = 0.05f;

// The time axis: the P jump at 0, the end of the I rise at 100.
constexpr float TimeEnd = 100;
// Tolerance of the handles: a fiftieth of the percent axis across, twice
// that up and down.
constexpr float HitDx = 200.0f / 50;
constexpr float HitDy = 2 * HitDx;

} // namespace

// Handle 2 stands on the jump of handle 1.
PIGraph::PIGraph(PIGraphView &view) : GraphEditor(view, {Of(PFactor), Of(PFactor) | Of(IFactor)}), m_piView(view) {}

void PIGraph::Open(float p, float i)
{
    m_factor[PFactor] = p;
    m_factor[IFactor] = i;
    m_range[PFactor] = RangeFor(p);
    m_range[IFactor] = RangeFor(i);
    ResetHandles();
}

float PIGraph::YP() const
{
    return FactorToPercent(m_factor[PFactor], PFactor);
}

float PIGraph::YPI() const
{
    return YP() + FactorToPercent(m_factor[IFactor], IFactor);
}

float PIGraph::FactorToPercent(float v, int i) const
{
    return 100 * v / m_range[i];
}

float PIGraph::PercentToFactor(float y, int i) const
{
    return m_range[i] * y / 100;
}

float PIGraph::RangeFor(float v)
{
    for (float range : FittingRanges) {
        if (range >= v)
            return range;
    }
    return TopRange;
}

float PIGraph::RangeUp(float v)
{
    const float n = std::nearbyint(v);
    for (const LadderRow &row : LadderUp) {
        if (n <= row.bound)
            return row.range;
    }
    return TopRange;
}

float PIGraph::RangeDown(float v)
{
    for (const LadderRow &row : LadderDown) {
        if (v >= row.bound)
            return row.range;
    }
    return BottomRange;
}

float PIGraph::StepOfRange(float range)
{
    const int whole = static_cast<int>(std::nearbyint(range));
    for (const RangeStepRow &row : RangeSteps) {
        if (row.range == whole)
            return row.step;
    }
    return OtherStep;
}

void PIGraph::FitRange(float v, int i)
{
    const float wanted = RangeFor(v);
    if (m_range[i] >= wanted)
        return;
    m_range[i] = wanted;
    m_piView.ShowRange(i);
    View().DrawBackground();
}

void PIGraph::RoundFactor(int i)
{
    m_factor[i] = RoundToStep(m_factor[i], RangeStep(i));
    View().ClipQuantity(i, m_factor[i]);
}

void PIGraph::CutToRange(int i)
{
    if (m_factor[i] > m_range[i])
        m_factor[i] = m_range[i];
}

QVector<GraphEditor::HitBox> PIGraph::HitBoxes() const
{
    // Handle 1 is tested last and wins where the boxes meet.
    return {
        HitBox::Around(IHandle, TimeEnd, YPI(), HitDx, HitDy),
        HitBox::Around(PHandle, 0, YP(), HitDx, HitDy),
    };
}

void PIGraph::ArrowKey(int keyCode)
{
    if (keyCode != KeyUp && keyCode != KeyDown)
        return;
    const int i = iSelHandle() == IHandle ? IFactor : PFactor;
    if (!Known(i))
        return;
    m_factor[i] += (keyCode == KeyUp ? 1 : -1) * RangeStep(i);
    FitRange(m_factor[i], i);
    RoundFactor(i);
    View().ShowQuantity(i);
}

void PIGraph::PageKey(int keyCode)
{
    const int i = iSelHandle() == IHandle ? IFactor : PFactor;
    m_range[i] = keyCode == KeyPageUp ? RangeUp(m_range[i]) : RangeDown(m_range[i]);
    m_piView.ShowRange(i);
    if (m_factor[i] > m_range[i]) {
        CutToRange(i);
        View().ShowQuantity(i);
    }
    View().DrawBackground();
    View().DrawCurve();
}

void PIGraph::Drag(int handle, float x, float y)
{
    Q_UNUSED(x);
    // Handle 2 follows the pointer while the jump of handle 1 stays.
    const int i = handle == IHandle ? IFactor : PFactor;
    m_factor[i] = i == PFactor ? PercentToFactor(y, PFactor) : PercentToFactor(y - YP(), IFactor);
    RoundFactor(i);
    CutToRange(i);
    View().ShowQuantity(i);
}

int PIGraph::PointerOver(int handle) const
{
    return handle != 0 ? PointerUpDown : PointerDefault;
}

void PIGraph::Typed(int q, float value)
{
    // A typed factor is not rounded to the step; a range too small for it
    // grows instead.
    m_factor[q] = value;
    View().ClipQuantity(q, m_factor[q]);
    FitRange(m_factor[q], q);
    View().ShowQuantity(q);
}

void PIGraph::SetValue(int q, float value)
{
    m_factor[q] = value;
    FitRange(value, q);
}
