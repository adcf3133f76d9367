#include "ctrlcfg/AccDecGraph.h"

#include "params/modParamSet.h"

#include <cmath>
#include <iterator>

namespace {

// The time scales in seconds.
const QVector<float> TimeScales = {0.1f, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};

// The step of the times on rungs up to upTo seconds.
struct TimeStepRow {
    float upTo;
    float step;
};
const TimeStepRow TimeSteps[] = {
    {1, 0.01f}, {2, 0.05f}, {5, 0.1f}, {10, 0.2f}, {20, 0.5f}, {50, 1}, {100, 2}, {200, 5}, {500, 10},
};
constexpr float LongestRungStep = 20;

// The rungs of the reference-speed spin buttons in rpm.
const int32_t RefSpeeds[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 8000};

// The S-ramp's step for values below `below` seconds.
struct SRampStepRow {
    float below;
    float step;
};
const SRampStepRow SRampSteps[] = {
    {0.05f, 0.001f}, {0.1f, 0.002f}, {0.2f, 0.005f}, {0.5f, 0.01f}, {1, 0.02f}, {2, 0.05f},
};
constexpr float LongSRampStep = 0.1f;

constexpr float PositioningMinTime = 0.01f;

} // namespace

AccDecGraph::AccDecGraph(GraphView &view) : GraphEditor(view, {Of(AccTime), Of(DecTime)})
{
    SetLadder(TimeScales);
}

void AccDecGraph::setTimes(float accTime, float decTime)
{
    m_accTime = accTime;
    m_decTime = decTime;
}

bool AccDecGraph::TakeRefSpeedText(const QString &text)
{
    int32_t speed = 0;
    try {
        speed = modParamSet::ParseInteger(text, 1, INT32_MAX);
    } catch (...) {
        return false;
    }
    // The times stay as shown, now for this speed: ramps other than the
    // drive's, the user's, which a read of the drive's unchanged ramps must
    // not turn into the drive's ramps for this speed.
    if (speed != m_refSpeed) {
        for (int q : {AccTime, DecTime}) {
            if (Known(q))
                UserActs([] {}, q);
        }
    }
    m_refSpeed = speed;
    View().DrawBackground();
    return true;
}

void AccDecGraph::Open()
{
    m_refSpeed = DefaultRefSpeed;
    SetScale(ScaleIndexFor(2 * LongerTime()));
    ResetHandles();
}

float AccDecGraph::MinTime() const
{
    return m_rampKind == PositioningRamps ? PositioningMinTime : 0.0f;
}

float AccDecGraph::TimeStep(float r)
{
    for (const TimeStepRow &row : TimeSteps) {
        if (r <= row.upTo)
            return row.step;
    }
    return LongestRungStep;
}

float AccDecGraph::LongerTime() const
{
    return m_accTime > m_decTime ? m_accTime : m_decTime;
}

void AccDecGraph::FitScaleToTimes()
{
    FitScale(2 * LongerTime());
}

float AccDecGraph::clamped(float t) const
{
    const float r = ScaleValue();
    if (t > r / 2)
        t = r / 2;
    t = RoundToStep(t, TimeStep(r));
    return clampedToMin(t);
}

float AccDecGraph::clampedToMin(float t) const
{
    return t < MinTime() ? MinTime() : t;
}

void AccDecGraph::ClampAccTime()
{
    m_accTime = clamped(m_accTime);
}

void AccDecGraph::ClampDecTime()
{
    m_decTime = clamped(m_decTime);
}

AccDecGraph::Coordinates AccDecGraph::CoordinatesFor(float r)
{
    return {-0.3f * r, 1.2f * FullScale, 1.15f * r, -0.28f * FullScale};
}

float AccDecGraph::VelocityTime(int16_t rawTime, int16_t rawRefSpeed, int16_t digits, int32_t refSpeed)
{
    const double ref = rawRefSpeed == 0 ? 1.0 : rawRefSpeed;
    return static_cast<float>(rawTime * static_cast<double>(refSpeed) / ref * std::pow(10.0, -digits));
}

float AccDecGraph::PositioningTime(int16_t rawRamp, int32_t refSpeed)
{
    return static_cast<float>(refSpeed / 100.0 / (rawRamp == 0 ? 1 : rawRamp));
}

double AccDecGraph::PositioningValue(int32_t refSpeed, float time)
{
    return refSpeed / static_cast<double>(time) / 100.0;
}

int32_t AccDecGraph::RefSpeedDown(int32_t v)
{
    int32_t result = RefSpeeds[0];
    for (int32_t rung : RefSpeeds) {
        if (rung < v)
            result = rung;
    }
    return result;
}

int32_t AccDecGraph::RefSpeedUp(int32_t v)
{
    for (int32_t rung : RefSpeeds) {
        if (rung > v)
            return rung;
    }
    return *std::prev(std::end(RefSpeeds));
}

float AccDecGraph::SRampStep(float v)
{
    for (const SRampStepRow &row : SRampSteps) {
        if (v < row.below)
            return row.step;
    }
    return LongSRampStep;
}

void AccDecGraph::StepSRamp(bool up)
{
    if (!Known(SRamp))
        return;
    UserActs([this, up] {
        const float step = SRampStep(m_sRamp);
        float v = m_sRamp + (up ? step : -step);
        View().ClipQuantity(SRamp, v);
        m_sRamp = RoundToStep(v, step);
        View().ShowQuantity(SRamp);
    });
}

QVector<GraphEditor::HitBox> AccDecGraph::HitBoxes() const
{
    const float r = ScaleValue();
    const float dx = r / 50;
    const float dy = FullScale / 15;
    // Over the whole height of the ramp: a handle is grabbed anywhere on its
    // dotted line. Handle 1 is tested last and wins where the boxes meet.
    return {
        {DecHandle, r - m_decTime - dx, r - m_decTime + dx, -dy, FullScale + dy},
        {AccHandle, m_accTime - dx, m_accTime + dx, -dy, FullScale + dy},
    };
}

void AccDecGraph::ArrowKey(int keyCode)
{
    if (keyCode != KeyLeft && keyCode != KeyRight)
        return;
    if (!Known(iSelHandle() == AccHandle ? AccTime : DecTime))
        return;
    const float step = TimeStep(ScaleValue());
    const float right = keyCode == KeyRight ? step : -step;
    if (iSelHandle() == AccHandle) {
        m_accTime += right;
        ClampAccTime();
        View().ShowQuantity(AccTime);
    } else {
        // The deceleration starts at the handle: moving it right shortens it.
        m_decTime -= right;
        ClampDecTime();
        View().ShowQuantity(DecTime);
    }
}

void AccDecGraph::FitToLowerRung()
{
    const float half = ScaleValue() / 2;
    if (half < m_accTime) {
        ClampAccTime();
        View().ShowQuantity(AccTime);
    }
    if (half < m_decTime) {
        ClampDecTime();
        View().ShowQuantity(DecTime);
    }
}

void AccDecGraph::Drag(int handle, float x, float y)
{
    Q_UNUSED(y);
    if (handle == AccHandle) {
        m_accTime = x;
        ClampAccTime();
        View().ShowQuantity(AccTime);
    } else if (handle == DecHandle) {
        m_decTime = ScaleValue() - x;
        ClampDecTime();
        View().ShowQuantity(DecTime);
    }
}

int AccDecGraph::PointerOver(int handle) const
{
    return handle != 0 ? PointerLeftRight : PointerArrow;
}

void AccDecGraph::Typed(int q, float value)
{
    if (q == SRamp) {
        m_sRamp = value;
        View().ClipQuantity(SRamp, m_sRamp);
        View().ShowQuantity(SRamp);
        return;
    }
    // A typed time is neither rounded to the step nor cut to half the
    // scale: the scale grows to hold it.
    SetValue(q, value);
    float &time = q == AccTime ? m_accTime : m_decTime;
    time = clampedToMin(time);
    View().ShowQuantity(q);
}

void AccDecGraph::SetValue(int q, float value)
{
    if (q == SRamp) {
        m_sRamp = value;
        return;
    }
    (q == AccTime ? m_accTime : m_decTime) = value;
    FitScaleToTimes();
}
