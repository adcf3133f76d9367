#pragma once

#include "ctrlcfg/GraphEditor.h"

// The DC brake's current pulse as the DC brake window edits it: a rectangle
// of the amplitude P81 (percent) and the duration P80 (seconds), whose
// falling edge and top edge are handles, on a time axis that follows a
// ladder of scales. The arrow keys move the duration (Left, Right) and the
// amplitude (Up, Down) whatever handle is selected.
//
// Graph coordinates: x is time in seconds from 0 to the rung, y percent
// from 0 to FullScale.
class DCBrakeGraph : public GraphEditor {
public:
    enum Quantity { Amplitude = 0, Duration = 1 };
    enum Handle { DurationHandle = 1, AmplitudeHandle = 2 };

    static constexpr float FullScale = 40;
    static constexpr float AmplitudeStep = 0.1f;
    static constexpr float DragAmplitudeStep = 0.5f;

    explicit DCBrakeGraph(GraphView &view);

    float rAmplitude() const { return m_amplitude; }
    float rDuration() const { return m_duration; }

    // The window opens with these values: the lowest rung that holds the
    // duration, handle 1 selected.
    void Open(float amplitude, float duration);

    // The duration's step on rung s.
    static float TimeStepFor(float s);
    // The duration cut to the rung, rounded to the rung's step and clipped
    // to its parameter.
    void FitTime();
    static Coordinates CoordinatesFor(float s);

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void FitToLowerRung() override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override { return q == Amplitude ? m_amplitude : m_duration; }

private:
    void SetAmplitude(float value);

    float m_amplitude = 0;
    float m_duration = 0;
};
