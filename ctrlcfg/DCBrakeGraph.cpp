#include "ctrlcfg/DCBrakeGraph.h"

namespace {

// The time scales in seconds.
const QVector<float> TimeScales = {1, 2, 5, 10, 20, 50};

// The duration's step on rungs up to upTo seconds; above the last row
// LongestStep.
struct TimeStepRow {
    float upTo;
    float step;
};
const TimeStepRow TimeSteps[] = {{5, 0.1f}, {10, 0.2f}, {20, 0.5f}};
constexpr float LongestStep = 1;

} // namespace

DCBrakeGraph::DCBrakeGraph(GraphView &view) : GraphEditor(view, {Of(Duration), Of(Amplitude)})
{
    SetLadder(TimeScales);
}

void DCBrakeGraph::Open(float amplitude, float duration)
{
    m_amplitude = amplitude;
    m_duration = duration;
    SetScale(ScaleIndexFor(m_duration));
    ResetHandles();
}

float DCBrakeGraph::TimeStepFor(float s)
{
    for (const TimeStepRow &row : TimeSteps) {
        if (s <= row.upTo)
            return row.step;
    }
    return LongestStep;
}

void DCBrakeGraph::FitTime()
{
    const float s = ScaleValue();
    if (m_duration > s)
        m_duration = s;
    m_duration = RoundToStep(m_duration, TimeStepFor(s));
    View().ClipQuantity(Duration, m_duration);
}

GraphEditor::Coordinates DCBrakeGraph::CoordinatesFor(float s)
{
    return {-0.2f * s, 1.2f * FullScale, 1.15f * s, -0.28f * FullScale};
}

QVector<GraphEditor::HitBox> DCBrakeGraph::HitBoxes() const
{
    const float s = ScaleValue();
    const float dx = s / 50;
    const float dy = FullScale / 15;
    // The top edge along its length, then the falling edge over its height,
    // which wins at the corner where both meet.
    return {
        {AmplitudeHandle, -dx, m_duration + dx, m_amplitude - dy, m_amplitude + dy},
        {DurationHandle, m_duration - dx, m_duration + dx, -dy, m_amplitude + dy},
    };
}

void DCBrakeGraph::ArrowKey(int keyCode)
{
    const bool vertical = keyCode == KeyUp || keyCode == KeyDown;
    if (!Known(vertical ? Amplitude : Duration))
        return;
    if (vertical) {
        SetAmplitude(m_amplitude + (keyCode == KeyUp ? AmplitudeStep : -AmplitudeStep));
        return;
    }
    // The step of the rung before a Right that raises it.
    const float step = TimeStepFor(ScaleValue());
    m_duration += keyCode == KeyRight ? step : -step;
    FitScale(m_duration);
    FitTime();
    View().ShowQuantity(Duration);
}

void DCBrakeGraph::FitToLowerRung()
{
    if (m_duration > ScaleValue()) {
        FitTime();
        View().ShowQuantity(Duration);
    }
}

void DCBrakeGraph::Drag(int handle, float x, float y)
{
    if (handle == DurationHandle) {
        m_duration = x;
        FitTime();
        View().ShowQuantity(Duration);
    } else if (handle == AmplitudeHandle) {
        SetAmplitude(RoundToStep(y, DragAmplitudeStep));
    }
}

int DCBrakeGraph::PointerOver(int handle) const
{
    switch (handle) {
    case DurationHandle: return PointerLeftRight;
    case AmplitudeHandle: return PointerUpDown;
    default: return PointerDefault;
    }
}

void DCBrakeGraph::Typed(int q, float value)
{
    if (q == Amplitude) {
        SetAmplitude(value);
        return;
    }
    // A typed duration is neither rounded nor cut to the rung: the scale
    // grows to hold it.
    m_duration = value;
    FitScale(m_duration);
    View().ClipQuantity(Duration, m_duration);
    View().ShowQuantity(Duration);
}

void DCBrakeGraph::SetAmplitude(float value)
{
    m_amplitude = value;
    View().ClipQuantity(Amplitude, m_amplitude);
    View().ShowQuantity(Amplitude);
}

void DCBrakeGraph::SetValue(int q, float value)
{
    if (q == Amplitude) {
        m_amplitude = value;
        return;
    }
    m_duration = value;
    FitScale(m_duration);
}
