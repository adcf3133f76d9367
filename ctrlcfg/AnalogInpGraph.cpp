/*
 * Edits the analog input's characteristic line. The two reference values live in an array indexed
 * by quantity, and handles 1 and 2 map onto them. Arrow keys and drags go through Snap, which
 * rounds to the torque or other step, clips to the parameter through the view and caps at M. Typed
 * values skip the rounding and the cap. The graph's height and its hit boxes both rest on M being
 * positive.
 */
#include "ctrlcfg/AnalogInpGraph.h"

namespace {

constexpr float TorqueStep = 2;
constexpr float OtherStep = 10;
// Tolerance across the handles: a fiftieth of the input range.
constexpr float HitDx = AnalogInpGraph::RangeEnd / 50;

// The ends of the input range by the range code of P32.
struct RangeRow {
    int16_t code;
    const char *low;
    const char *high;
};
const RangeRow RangeRows[] = {
    {0, "0 V", "10 V"},
    {1, "4 mA", "20 mA"},
    {2, "0 V", "10 V"},
};

} // namespace

AnalogInpGraph::AnalogInpGraph(GraphView &view) : GraphEditor(view, {Of(Value0V), Of(Value10V)}) {}

float AnalogInpGraph::Step() const
{
    return m_torque ? TorqueStep : OtherStep;
}

float AnalogInpGraph::FullScale() const
{
    return HasFullScale() ? m_maximum : 1.0f;
}

void AnalogInpGraph::Open(float value0V, float value10V, float maximum, bool torque)
{
    m_value[Value0V] = value0V;
    m_value[Value10V] = value10V;
    m_maximum = maximum;
    m_torque = torque;
    ResetHandles();
}

GraphEditor::Coordinates AnalogInpGraph::CoordinatesNow() const
{
    const float m = FullScale();
    // The picture reaches 1.2 times M above and below zero, so M = 500 gives ±600 and leaves room
    // around values at ±M. Along x it reaches past both ends of the 0 to 100 input range.
    return {-30, 1.2f * m, 115, -1.2f * m};
}

AnalogInpGraph::RangeLabels AnalogInpGraph::RangeLabelsFor(int16_t code)
{
    for (const RangeRow &row : RangeRows) {
        if (row.code == code)
            return {QString::fromLatin1(row.low), QString::fromLatin1(row.high)};
    }
    return {};
}

QVector<GraphEditor::HitBox> AnalogInpGraph::HitBoxes() const
{
    // Without a height the boxes would have none either.
    if (!HasFullScale())
        return {};
    // Each box reaches a fifteenth of M above and below its value: with M = 150, a press within 10
    // of the value grabs the handle.
    const float dy = m_maximum / 15;
    return {
        HitBox::Around(Handle0V, 0, m_value[Value0V], HitDx, dy),
        HitBox::Around(Handle10V, RangeEnd, m_value[Value10V], HitDx, dy),
    };
}

void AnalogInpGraph::ArrowKey(int keyCode)
{
    if (keyCode != KeyUp && keyCode != KeyDown)
        return;
    // Any selection other than handle 2 steps the low-end value; an unread value does not move.
    const int q = iSelHandle() == Handle10V ? Value10V : Value0V;
    if (!Known(q))
        return;
    Snap(q, m_value[q] + (keyCode == KeyUp ? Step() : -Step()));
}

void AnalogInpGraph::Drag(int handle, float x, float y)
{
    Q_UNUSED(x);
    Snap(handle == Handle10V ? Value10V : Value0V, y);
}

int AnalogInpGraph::PointerOver(int handle) const
{
    return handle != 0 ? PointerUpDown : PointerDefault;
}

void AnalogInpGraph::Typed(int q, float value)
{
    // A typed value is neither rounded to the step nor capped at M.
    m_value[q] = value;
    View().ClipQuantity(q, m_value[q]);
    View().ShowQuantity(q);
}

void AnalogInpGraph::Snap(int q, float value)
{
    // Halves round to even: a torque drag to 37 is 18.5 steps of 2, rounds to 18 and gives 36.
    // Clipping comes next and the cap at M last, so the cap wins.
    m_value[q] = RoundToStep(value, Step());
    View().ClipQuantity(q, m_value[q]);
    if (HasFullScale() && m_value[q] > m_maximum)
        m_value[q] = m_maximum;
    View().ShowQuantity(q);
}

void AnalogInpGraph::SetValue(int q, float value)
{
    m_value[q] = value;
}
