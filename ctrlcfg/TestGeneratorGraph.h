#pragma once

#include "ctrlcfg/GraphEditor.h"

#include <QLineF>
#include <QRectF>

#include <optional>

// The test generator's square wave as the test generator window edits it:
// each cycle of the duration P231 starts with its high half at offset P232
// plus amplitude P233 and ends with its low half at the offset minus the
// amplitude. Handles: the end of the first cycle (horizontal), and the upper
// level, the offset and the lower level at time 0 (vertical), which are also
// grabbed anywhere along their lines. The time axis follows a ladder of
// scales; the levels stay within +-LevelLimit percent.
//
// Graph coordinates: x is time in seconds from 0 to the rung, y percent
// from -LevelLimit to LevelLimit.
class TestGeneratorGraph : public GraphEditor {
public:
    enum Quantity { Cycle = 0, Offset = 1, Amplitude = 2 };
    enum Handle { CycleHandle = 1, HighHandle = 2, OffsetHandle = 3, LowHandle = 4 };

    static constexpr float LevelLimit = 200;
    // The upper level's keys move the amplitude by HighStep, the lower
    // level's and the offset's by LevelStep.
    static constexpr float HighStep = 10;
    static constexpr float LevelStep = 1;

    explicit TestGeneratorGraph(GraphView &view);

    float rTime() const { return m_time; }
    float rOffset() const { return m_offset; }
    float rAmplitude() const { return m_amplitude; }
    float High() const { return m_offset + m_amplitude; }
    float Low() const { return m_offset - m_amplitude; }

    // The window opens with these values: the lowest rung that holds the
    // cycle, handle 1 selected.
    void Open(float time, float offset, float amplitude);

    // The step of the cycle duration on rung r.
    static float CycleStep(float r);
    // The cycle cut to the rung, rounded to the rung's step and clipped to
    // its parameter.
    void ClampCycle();
    // Each clipped to its parameter, then the quantity itself brought back
    // so that both levels stay within +-LevelLimit, then rounded to a whole
    // percent.
    void ClampAmplitude();
    void ClampOffset();
    static Coordinates CoordinatesFor(float r);

    // Cycles narrower than this many pixels are drawn as the band they fill:
    // their edges would stand in every column or so and cover the picture,
    // the rung's label included, in solid red.
    static constexpr int BandCyclePixels = 4;

    // The wave over the current rung as a picture whose pixels are pixel
    // seconds wide (above 0) shows it: the lines of every cycle that starts
    // on the rung; or, where a cycle is narrower than BandCyclePixels, the
    // band between the two levels over the whole rung. A cycle of 0 or
    // below draws the first edge and the high level.
    struct WaveDrawing {
        QVector<QLineF> lines;
        std::optional<QRectF> band;
    };
    WaveDrawing Wave(double pixel) const;
    // The wave is drawn from all three quantities.
    static constexpr Quantities WaveFrom = Of(Cycle) | Of(Offset) | Of(Amplitude);
    // The dotted guides: the offset line, and the line from the time axis to
    // the wave at the end of the first cycle where the wave does not cross
    // the axis.
    QVector<Stroke> Guides() const;
    // The level handles in the order their markers are drawn: the selected
    // level last, so that it lies on top.
    QVector<int> LevelMarkerOrder() const;

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void FitToLowerRung() override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override { return q == Cycle ? m_time : q == Offset ? m_offset : m_amplitude; }

private:
    void SetAmplitude(float value);
    void SetOffset(float value);

    float m_time = 0;
    float m_offset = 0;
    float m_amplitude = 0;
};
