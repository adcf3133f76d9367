#pragma once

#include "ctrlcfg/GraphEditor.h"

// The voltage/frequency characteristic as the V/f window edits it: the
// output voltage in percent of the voltage P60 over the frequency. The boost
// curve rises from the boost at 0 Hz to 100 % at the corner frequency and
// stays there; the dynamic-boost curve starts at boost plus dynamic boost
// and reaches the same corner. Handles: the boost and the top of the dynamic
// boost at 0 Hz move vertically, the corner moves horizontally; the
// frequency axis follows a ladder of ranges.
//
// Graph coordinates: x is the frequency in Hz from 0 to the rung, y percent
// from 0 to FullScale.
class UfPerCurveGraph : public GraphEditor {
public:
    // The voltage has no handle: the graph shows it as a label.
    enum Quantity { Boost = 0, DynBoost = 1, Frequ = 2, Voltage = 3 };
    enum Handle { BoostHandle = 1, DynBoostHandle = 2, FrequHandle = 3 };

    static constexpr float FullScale = 100;
    // A key or spin button moves a boost by BoostStep, a drag by halves.
    static constexpr float BoostStep = 0.1f;
    static constexpr float DragBoostStep = 0.5f;
    // The voltage's spin button moves it by VoltageStep.
    static constexpr float VoltageStep = 10;

    explicit UfPerCurveGraph(GraphView &view);

    float rBoost() const { return m_boost; }
    float rDynBoost() const { return m_dynBoost; }
    float rFrequ() const { return m_frequ; }
    float rVoltage() const { return m_voltage; }
    // The top of the dynamic boost.
    float TotalBoost() const { return m_boost + m_dynBoost; }

    // The window opens with these values: the lowest rung that holds the
    // corner frequency, handle 1 selected.
    void Open(float boost, float dynBoost, float frequ, float voltage);
    // The voltage's spin button: a step clipped to its parameter; none from
    // a voltage not known.
    void StepVoltage(bool up);

    // The frequency step of the keys, spin button and drag on rung r.
    static float FreqStep(float r);
    // The corner cut to the rung, rounded to the rung's step and clipped to
    // its parameter.
    void ClampFrequ();
    static Coordinates CoordinatesFor(float r);

    // Both boost handles lie under (x, y).
    bool Overlap(float x, float y) const;
    // Where the two boost handles lie on top of each other, the left button
    // keeps the selected one of the pair and the right button switches
    // between them.
    void MouseDown(int button, float x, float y) override;

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void FitToLowerRung() override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override;

private:
    // Clips a boost or the voltage to its parameter and shows it.
    void SetClipped(int q, float value);

    float m_boost = 0;
    float m_dynBoost = 0;
    float m_frequ = 0;
    float m_voltage = 0;
};
