/*
 * Edits a square wave held as three floats: cycle duration, offset and amplitude. The time axis
 * follows the ladder set in the constructor. Open stores the values, picks the rung that holds the
 * cycle and resets the handles, so it runs before editing. Drags, arrow keys and typed values each
 * change one quantity, clip it and ask the view to show it. SetValue writes without either step,
 * and the drawing and hit-testing methods only read the state.
 */
#include "ctrlcfg/TestGeneratorGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The time scales in seconds.
const QVector<float> TimeScales = {1, 2, 5, 10, 20, 50};

// The cycle's step on rungs up to upTo seconds; above the last row LongStep.
struct CycleStepRow {
    float upTo;
    float step;
};
// Rungs of 1, 2 and 5 s step the cycle by 0.1 s; 10, 20 and 50 s fall through to LongStep, 0.2 s.
const CycleStepRow CycleSteps[] = {{5, 0.1f}};
constexpr float LongStep = 0.2f;

} // namespace

// The levels stand on the offset.
TestGeneratorGraph::TestGeneratorGraph(GraphView &view)
    : GraphEditor(view, {Of(Cycle), Of(Offset) | Of(Amplitude), Of(Offset), Of(Offset) | Of(Amplitude)})
{
    SetLadder(TimeScales);
}

void TestGeneratorGraph::Open(float time, float offset, float amplitude)
{
    m_time = time;
    m_offset = offset;
    m_amplitude = amplitude;
    SetScale(ScaleIndexFor(m_time));
    ResetHandles();
}

float TestGeneratorGraph::CycleStep(float r)
{
    for (const CycleStepRow &row : CycleSteps) {
        if (r <= row.upTo)
            return row.step;
    }
    return LongStep;
}

void TestGeneratorGraph::ClampCycle()
{
    const float r = ScaleValue();
    if (m_time > r)
        m_time = r;
    // The cycle is cut to the rung before it is rounded: 7.3 s on the 5 s rung becomes 5, then is
    // rounded to a multiple of 0.1.
    m_time = RoundToStep(m_time, CycleStep(r));
    View().ClipQuantity(Cycle, m_time);
}

void TestGeneratorGraph::ClampAmplitude()
{
    View().ClipQuantity(Amplitude, m_amplitude);
    // Offset 150 with amplitude 80 puts the high level at 230, so the amplitude drops to 50;
    // offset -150 gives the same result through the low level.
    if (m_offset + m_amplitude > LevelLimit)
        m_amplitude = LevelLimit - m_offset;
    if (m_offset - m_amplitude < -LevelLimit)
        m_amplitude = m_offset + LevelLimit;
    m_amplitude = std::nearbyint(m_amplitude);
}

void TestGeneratorGraph::ClampOffset()
{
    View().ClipQuantity(Offset, m_offset);
    // Amplitude 80 with offset 150 moves the offset to 120; offset -150 moves it to -120.
    if (m_amplitude + m_offset > LevelLimit)
        m_offset = LevelLimit - m_amplitude;
    if (m_offset - m_amplitude < -LevelLimit)
        m_offset = m_amplitude - LevelLimit;
    m_offset = std::nearbyint(m_offset);
}

GraphEditor::Coordinates TestGeneratorGraph::CoordinatesFor(float r)
{
    // Rung 10 gives x from -2 to 11.5 s and y from 240 to -240 percent.
    return {-0.2f * r, 1.2f * LevelLimit, 1.15f * r, -1.2f * LevelLimit};
}

TestGeneratorGraph::WaveDrawing TestGeneratorGraph::Wave(double pixel) const
{
    const double r = ScaleValue();
    const double hi = High();
    const double lo = Low();
    const double cycle = m_time;
    WaveDrawing wave;
    // Written as a negation so that a NaN cycle also ends here instead of looping forever below.
    if (!(cycle > 0)) {
        wave.lines << QLineF(0, lo, 0, hi) << QLineF(0, hi, r, hi);
        return wave;
    }
    // A 10 s rung 500 pixels wide gives 0.02 s per pixel, so cycles under 0.08 s draw the band;
    // normalized keeps it valid for a negative amplitude.
    if (cycle < BandCyclePixels * pixel) {
        wave.band = QRectF(QPointF(0, lo), QPointF(r, hi)).normalized();
        return wave;
    }
    // With a few pixels per cycle the lines are no more than the picture is
    // wide.
    for (int64_t k = 0;; ++k) {
        // From the cycle's number, so that many short cycles add up no error.
        const double t = k * cycle;
        if (t > r)
            break;
        const double half = t + cycle / 2;
        // Each cycle adds the rising edge, the high half and the falling edge, all cut at the
        // rung; the low half follows only when the falling edge lies within the rung.
        const double t2 = std::min(half, r);
        wave.lines << QLineF(t, lo, t, hi) << QLineF(t, hi, t2, hi) << QLineF(t2, hi, t2, lo);
        if (half > r)
            break;
        wave.lines << QLineF(t2, lo, std::min(t + cycle, r), lo);
    }
    return wave;
}

QVector<GraphEditor::Stroke> TestGeneratorGraph::Guides() const
{
    QVector<Stroke> lines = {{QLineF(0, m_offset, ScaleValue(), m_offset), Of(Offset)}};
    // The vertical guide appears only when both levels lie on one side of 0; it runs from the axis
    // to the nearer level at the end of the first cycle.
    if (Low() > 0)
        lines.append({QLineF(m_time, 0, m_time, Low()), WaveFrom});
    if (High() < 0)
        lines.append({QLineF(m_time, 0, m_time, High()), WaveFrom});
    return lines;
}

QVector<int> TestGeneratorGraph::LevelMarkerOrder() const
{
    switch (iSelHandle()) {
    case OffsetHandle: return {HighHandle, LowHandle, OffsetHandle};
    case HighHandle: return {OffsetHandle, LowHandle, HighHandle};
    // With the lower level or no level selected, the default order already draws Low last.
    default: return {OffsetHandle, HighHandle, LowHandle};
    }
}

QVector<GraphEditor::HitBox> TestGeneratorGraph::HitBoxes() const
{
    const float r = ScaleValue();
    const float dx = r / 50;
    // On a 10 s rung the boxes reach 0.2 s and about 13.3 percent to either side of each handle.
    const float dy = LevelLimit / 15;
    // The levels along the whole time axis; the upper level wins over all.
    return {
        {CycleHandle, m_time - dx, m_time + dx, -LevelLimit - dy, LevelLimit + dy},
        {OffsetHandle, -dx, r + dx, m_offset - dy, m_offset + dy},
        {LowHandle, -dx, r + dx, Low() - dy, Low() + dy},
        {HighHandle, -dx, r + dx, High() - dy, High() + dy},
    };
}

void TestGeneratorGraph::ArrowKey(int keyCode)
{
    const bool horizontal = keyCode == KeyLeft || keyCode == KeyRight;
    const int sel = iSelHandle();
    if (horizontal) {
        if (sel != CycleHandle || !Known(Cycle))
            return;
        const float step = CycleStep(ScaleValue());
        m_time += keyCode == KeyRight ? step : -step;
        // FitScale runs before ClampCycle so that the cut uses the rung fitted to the new cycle,
        // not the old rung.
        FitScale(m_time);
        ClampCycle();
        View().ShowQuantity(Cycle);
        return;
    }
    const float up = keyCode == KeyUp ? 1.0f : -1.0f;
    // The cycle handle checks Amplitude here and then falls to the empty default.
    if (!Known(sel == OffsetHandle ? Offset : Amplitude))
        return;
    switch (sel) {
    case HighHandle:
        SetAmplitude(m_amplitude + up * HighStep);
        break;
    case LowHandle:
        // The lower level follows the key: up is a smaller amplitude.
        SetAmplitude(m_amplitude - up * LevelStep);
        break;
    case OffsetHandle:
        SetOffset(m_offset + up * LevelStep);
        break;
    default:
        break;
    }
}

void TestGeneratorGraph::FitToLowerRung()
{
    // A cycle that still fits the smaller rung keeps its value unrounded.
    if (m_time > ScaleValue()) {
        ClampCycle();
        View().ShowQuantity(Cycle);
    }
}

void TestGeneratorGraph::Drag(int handle, float x, float y)
{
    switch (handle) {
    case CycleHandle:
        // A dragged cycle is cut to the current rung and rounded; unlike keys and typing, the
        // scale is not refitted.
        m_time = x;
        ClampCycle();
        View().ShowQuantity(Cycle);
        break;
    case HighHandle:
        SetAmplitude(y - m_offset);
        break;
    case OffsetHandle:
        SetOffset(y);
        break;
    case LowHandle:
        SetAmplitude(m_offset - y);
        break;
    default:
        break;
    }
}

int TestGeneratorGraph::PointerOver(int handle) const
{
    if (handle == CycleHandle)
        return PointerLeftRight;
    return handle != 0 ? PointerUpDown : PointerDefault;
}

void TestGeneratorGraph::Typed(int q, float value)
{
    switch (q) {
    case Cycle:
        // A typed cycle is neither rounded nor cut to the rung: the scale
        // grows to hold it.
        m_time = value;
        FitScale(m_time);
        View().ClipQuantity(Cycle, m_time);
        View().ShowQuantity(Cycle);
        break;
    case Offset:
        SetOffset(value);
        break;
    case Amplitude:
        SetAmplitude(value);
        break;
    default:
        break;
    }
}

void TestGeneratorGraph::SetAmplitude(float value)
{
    m_amplitude = value;
    ClampAmplitude();
    View().ShowQuantity(Amplitude);
}

void TestGeneratorGraph::SetOffset(float value)
{
    m_offset = value;
    ClampOffset();
    View().ShowQuantity(Offset);
}

void TestGeneratorGraph::SetValue(int q, float value)
{
    switch (q) {
    case Cycle:
        m_time = value;
        FitScale(m_time);
        break;
    case Offset: m_offset = value; break;
    // Any quantity other than Cycle and Offset lands in the amplitude; nothing is clamped or
    // shown.
    default: m_amplitude = value; break;
    }
}
