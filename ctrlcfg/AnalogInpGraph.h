#pragma once

#include "ctrlcfg/GraphEditor.h"

#include <QString>
#include <cstdint>

// The analog input's characteristic as the analog-input window edits it: a
// straight line from the reference value at the low end of the input range
// (handle 1) to the one at the high end (handle 2), for the speed, torque or
// position reference. Both handles move vertically in steps of the
// reference; there is no scale ladder.
//
// Graph coordinates: x runs over the input range from 0 to 100, y over the
// reference values from -M to M, M being the maximum of the 10-V parameter
// in its own units (its decimals applied). An M of 0 or below would give the
// graph no height: the graph then spans -1 to 1, the handles cannot be
// grabbed and no value is capped at M.
class AnalogInpGraph : public GraphEditor {
public:
    enum Quantity { Value0V = 0, Value10V = 1 };
    enum Handle { Handle0V = 1, Handle10V = 2 };

    // The x of the two ends of the input range.
    static constexpr float RangeEnd = 100;

    explicit AnalogInpGraph(GraphView &view);

    float Value(int q) const { return m_value[q]; }
    float rMaximum() const { return m_maximum; }
    bool TorqueFlag() const { return m_torque; }
    // The torque pair steps by 2, the others by 10.
    float Step() const;
    // M, or 1 where M gives the graph no height.
    float FullScale() const;
    bool HasFullScale() const { return m_maximum > 0; }

    // The window opens on a pair: its values, M, the torque flag; handle 1
    // selected.
    void Open(float value0V, float value10V, float maximum, bool torque);

    Coordinates CoordinatesNow() const;

    // The texts at the low and the high end of the input range for the
    // range code of P32; empty for a code the program does not know.
    struct RangeLabels {
        QString low;
        QString high;
    };
    static RangeLabels RangeLabelsFor(int16_t code);

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override { return Value(q); }

private:
    // A key step or a drag: rounded to the step, clipped to the parameter,
    // capped at M, shown.
    void Snap(int q, float value);

    float m_value[2] = {0, 0};
    float m_maximum = 0;
    bool m_torque = false;
};
