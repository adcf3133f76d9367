#pragma once

#include "ctrlcfg/GraphEditor.h"

#include <QString>
#include <cstdint>

// The ramps as the ramps window edits them: the acceleration and the
// deceleration time for a chosen reference speed, on a trapezoid over time
// whose two handles move horizontally, with a ladder of time scales; and the
// conversions between these times and the drive's ramp parameters.
//
// Graph coordinates: x is time in seconds from 0 to the rung, y the speed
// with the reference speed drawn at the fixed height FullScale.
class AccDecGraph : public GraphEditor {
public:
    // The S-ramp has no handle: it is not drawn.
    enum Quantity { AccTime = 0, DecTime = 1, SRamp = 2 };
    enum RampKind : int16_t { VelocityRamps = 0, PositioningRamps = 1 };
    // Handle 1 ends the acceleration, handle 2 starts the deceleration.
    enum Handle { AccHandle = 1, DecHandle = 2 };

    static constexpr float FullScale = 50;
    // The reference speed the shown velocity times refer to when the window
    // opens, in rpm.
    static constexpr int32_t DefaultRefSpeed = 1000;

    explicit AccDecGraph(GraphView &view);

    int16_t iRampKind() const { return m_rampKind; }
    void setRampKind(int16_t kind) { m_rampKind = kind; }
    float rAccTime() const { return m_accTime; }
    float rDecTime() const { return m_decTime; }
    float Time(int q) const { return q == AccTime ? m_accTime : m_decTime; }
    void setTimes(float accTime, float decTime);
    float rSRamp() const { return m_sRamp; }
    void setSRamp(float sRamp) { m_sRamp = sRamp; }
    // The S-ramp's spin button: a step of SRampStep, clipped to its
    // parameter and rounded to the step; none from an S-ramp not known.
    void StepSRamp(bool up);

    // The reference speed in rpm that the times refer to.
    int32_t lRefSpeed() const { return m_refSpeed; }
    // The text of the reference-speed box: a positive whole number becomes
    // the reference speed and the background shows it (True), and another
    // speed than before makes each known time the user's; any other text (an
    // empty box while the user retypes it, letters) leaves the reference
    // speed as it was (False).
    bool TakeRefSpeedText(const QString &text);

    // The window opens with the times set: the reference speed
    // DefaultRefSpeed, the lowest rung that holds twice the longer time,
    // handle 1 selected.
    void Open();

    // 0.01 s for positioning ramps, 0 for velocity ramps.
    float MinTime() const;
    // The step of the keys, spin buttons and drag on rung r.
    static float TimeStep(float r);
    float LongerTime() const;
    // Raises the scale until it holds twice the longer time.
    void FitScaleToTimes();
    void ClampAccTime();
    void ClampDecTime();

    // The picture's user coordinates on rung r.
    static Coordinates CoordinatesFor(float r);

    // Shown time for the reference speed refSpeed from the drive's values:
    // velocity ramps from the ramp time (digits decimals) and its reference
    // speed, a speed of 0 taken as 1.
    static float VelocityTime(int16_t rawTime, int16_t rawRefSpeed, int16_t digits,
                              int32_t refSpeed = DefaultRefSpeed);
    // Positioning ramps from the ramp parameter, 0 taken as 1.
    static float PositioningTime(int16_t rawRamp, int32_t refSpeed = DefaultRefSpeed);
    // The positioning ramp parameter for a time and reference speed, not yet
    // rounded: refSpeed / time / 100.
    static double PositioningValue(int32_t refSpeed, float time);

    // The reference-speed ladder 1, 2, 5, ... 5000, 8000 of its spin buttons:
    // the largest rung below v, and the smallest rung above it.
    static int32_t RefSpeedDown(int32_t v);
    static int32_t RefSpeedUp(int32_t v);
    // The S-ramp spin button's step at value v.
    static float SRampStep(float v);

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void FitToLowerRung() override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override { return q == SRamp ? m_sRamp : Time(q); }

private:
    // Rounded to the rung's step and cut to half the rung and the minimum.
    float clamped(float t) const;
    float clampedToMin(float t) const;

    int16_t m_rampKind = VelocityRamps;
    float m_accTime = 0;
    float m_decTime = 0;
    float m_sRamp = 0;
    int32_t m_refSpeed = DefaultRefSpeed;
};
