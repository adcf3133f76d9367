#pragma once

#include "ctrlcfg/GraphEditor.h"

// What the PI controller window shows beyond the graph editor's view: the
// range of a factor, in the box beside it.
class PIGraphView : public GraphView {
public:
    virtual void ShowRange(int i) = 0;
};

// The two gains of a PI controller as the PI controller window edits them:
// the step response of the controller, a jump by the P factor at time 0 and
// a rise by the I factor until time 100, whose two ends are handles that move
// vertically. Each factor is drawn in percent of its own range, a rung of the
// ladder 2, 5, 10, 20, 50, 100, 200; the time axis is fixed, so there is no
// scale ladder and PageUp / PageDown move the selected factor's range.
class PIGraph : public GraphEditor {
public:
    // Quantity and range index: 0 the P factor, 1 the I factor.
    enum Quantity { PFactor = 0, IFactor = 1 };
    enum Handle { PHandle = 1, IHandle = 2 };

    // The picture's user coordinates: top left and bottom right.
    static constexpr float X1 = -30, Y1 = 260, X2 = 115, Y2 = -50;

    explicit PIGraph(PIGraphView &view);

    float rP() const { return m_factor[PFactor]; }
    float rI() const { return m_factor[IFactor]; }
    float Factor(int i) const { return m_factor[i]; }
    // The factor value drawn at 100 %.
    float Range(int i) const { return m_range[i]; }

    // Fills the factors, gives each the range that holds it and selects
    // handle 1.
    void Open(float p, float i);

    // The heights of the handles: the P factor's jump, and the jump plus the
    // I factor's rise.
    float YP() const;
    float YPI() const;

    float FactorToPercent(float v, int i) const;
    float PercentToFactor(float y, int i) const;
    // The smallest of 5, 10, 20, 50, 100 that holds v; 200 above 100.
    static float RangeFor(float v);
    static float RangeUp(float v);
    static float RangeDown(float v);
    // The step of a factor on a range (the range rounded to a whole number).
    static float StepOfRange(float range);
    float RangeStep(int i) const { return StepOfRange(m_range[i]); }

protected:
    QVector<HitBox> HitBoxes() const override;
    void ArrowKey(int keyCode) override;
    void PageKey(int keyCode) override;
    void Drag(int handle, float x, float y) override;
    int PointerOver(int handle) const override;
    void Typed(int q, float value) override;
    void SetValue(int q, float value) override;
    float ValueOf(int q) const override { return Factor(q); }

private:
    // Widens range i when it is below the range that holds v.
    void FitRange(float v, int i);
    // Factor i rounded to its range's step and clipped to its parameter.
    void RoundFactor(int i);
    // Factor i cut to its range.
    void CutToRange(int i);

    PIGraphView &m_piView;
    float m_factor[2] = {0, 0};
    float m_range[2] = {5, 5};
};
