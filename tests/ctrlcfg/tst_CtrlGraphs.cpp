// The editors of the V/f, DC brake, analog-input and test generator windows
// without any widget: the rung each opens on, the steps of every rung, the
// conversions from the pointer and the keys to the parameters' values, the
// handles at their limits, and what each draws.
#include "ctrlcfg/AnalogInpGraph.h"
#include "ctrlcfg/DCBrakeGraph.h"
#include "ctrlcfg/TestGeneratorGraph.h"
#include "ctrlcfg/UfPerCurveGraph.h"

#include "GraphViewRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The rung the editor is on.
template <class G>
void onRung(G &graph, float r)
{
    // Turns a rung's value into its index in the ladder. indexOf matches exactly, so r must be one
    // of the values Ladder() holds, as every caller here passes.
    graph.SetScale(graph.Ladder().indexOf(r));
}

// ---------------------------------------------------------------- V/f curve

class UfCurve : public testing::Test {
protected:
    void open(float boost, float dynBoost, float frequ)
    {
        // The fourth argument is 400 in every test of this fixture; only the first three vary.
        graph.Open(boost, dynBoost, frequ, 400);
        // Clearing the record after Open leaves in view.calls only what the test's own keys,
        // clicks and text cause, and the expectations on "show" and "scale" count on that.
        view.calls.clear();
    }

    // Declared before graph: members are built in declaration order and graph is constructed over
    // view, so swapping the two would hand it a view not yet built.
    GraphViewRecorder view;
    UfPerCurveGraph graph{view};
};

TEST_F(UfCurve, OpensOnTheLowestRangeThatHoldsTheCorner)
{
    const struct {
        float frequ, rung;
    } cases[] = {{50, 50}, {60, 100}, {600, 500}, {20, 20}, {0, 20}, {20.5f, 50}, {500, 500}};
    for (const auto &c : cases) {
        open(2, 0, c.frequ);
        EXPECT_FLOAT_EQ(graph.ScaleValue(), c.rung) << c.frequ;
    }
    // After Open the selection is handle 1, whatever the corner.
    EXPECT_EQ(graph.iSelHandle(), 1);
}

TEST_F(UfCurve, FrequencyStepOfEveryRange)
{
    const float steps[] = {1, 1, 1, 2, 5};
    ASSERT_EQ(graph.Ladder(), QVector<float>({20, 50, 100, 200, 500}));
    // FreqStep takes the rung's value, not its index.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(UfPerCurveGraph::FreqStep(graph.Ladder().at(i)), steps[i]) << graph.Ladder().at(i);
}

TEST_F(UfCurve, RightAtTheEndOfARangeRaisesItAndRoundsToTheNewStep)
{
    // Opens on rung 100 with step 1. The first Right asks for 101, which the 100 Hz rung cannot
    // hold, so the scale moves up before rounding: 101 / 2 = 50.5 goes to the even 50, giving 100.
    // The second Right then adds the new step, giving 102.
    open(2, 0, 100);
    // 101 needs the 200 Hz range, whose step 2 rounds 101 to the even 100.
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 200);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 100);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 102);
    // "show 2" is the window showing quantity 2, the corner frequency, the same index that got[]
    // uses further down.
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 2"));
    // Whichever handle is selected.
    graph.KeyAction(GraphEditor::KeySpace);
    // Space selected handle 2, yet Left still moves the corner: 102 - 2 = 100.
    graph.KeyAction(GraphEditor::KeyLeft);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 100);

    // At the top range and at the corner's limit the corner stays.
    view.limits[UfPerCurveGraph::Frequ] = {10, 400};
    open(2, 0, 400);
    onRung(graph, 500);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 400);
    // From 12 on the 20 Hz rung with step 1, two Lefts reach 10, the limit's minimum, and the
    // other three leave it there; there is no lower rung, so the scale stays 20.
    open(2, 0, 12);
    for (int i = 0; i < 5; ++i)
        graph.KeyAction(GraphEditor::KeyLeft);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 10);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 20);
}

TEST_F(UfCurve, LowerRangeCutsTheCorner)
{
    // 87 opens on the 100 rung. PageDown to 50 cuts the corner to the new rung, and the value is
    // shown before the scale is redrawn.
    open(2, 0, 87);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 50);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 50);
    EXPECT_EQ(view.calls, QStringList({"show 2", "scale"}));
    // A corner the lower range holds stays as it was.
    open(2, 0, 40);
    // 40 opens on the 50 rung; moving up to 100 first lets PageDown come back to a rung that still
    // holds 40. The record is cleared after onRung so that only PageDown's calls are compared.
    onRung(graph, 100);
    view.calls.clear();
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 40);
    EXPECT_EQ(view.calls, QStringList({"scale"}));
}

TEST_F(UfCurve, KeysMoveTheSelectedBoostAndStopAtItsLimits)
{
    // The boost limit 0..25 is in the view before open. Two Ups from 24.9 end at 25, the second
    // one stopped by the limit; the dynamic boost, which belongs to handle 2, is untouched.
    view.limits[UfPerCurveGraph::Boost] = {0, 25};
    open(24.9f, 3, 50);
    graph.KeyAction(GraphEditor::KeyUp);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rBoost(), 25);
    EXPECT_FLOAT_EQ(graph.rDynBoost(), 3);
    graph.KeyAction(GraphEditor::KeySpace);
    graph.KeyAction(GraphEditor::KeyDown);
    // Down on handle 2 takes the dynamic boost from 3 to 2.9. The check is near rather than equal
    // because 3 - 0.1 in float is not exactly 2.9.
    EXPECT_NEAR(graph.rDynBoost(), 2.9f, 1e-5);
    EXPECT_FLOAT_EQ(graph.TotalBoost(), graph.rBoost() + graph.rDynBoost());
    // The corner's handle moves only horizontally; Space comes back to 1.
    graph.KeyAction(GraphEditor::KeySpace);
    view.calls.clear();
    graph.KeyAction(GraphEditor::KeyUp);
    graph.KeyAction(GraphEditor::KeyDown);
    EXPECT_TRUE(view.calls.isEmpty());
    // Space from handle 3 wraps to 1, so the three handles form the cycle.
    graph.KeyAction(GraphEditor::KeySpace);
    EXPECT_EQ(graph.iSelHandle(), 1);
}

TEST_F(UfCurve, DragConvertsThePointerToHalfPercentsAndTheRangesFrequencies)
{
    // Boost levels round to half percents: 7.3 goes to 7.5, 7.2 to 7.0, and 7.25 (14.5 halves) to
    // the even 14, which is 7.0; x plays no part for the boosts. The dynamic boost's 12.3 lies 7.3
    // above the boost and becomes 7.5. The corner rounds to 1 Hz (33.6 to 34) and stops at the
    // rung (130 to 100).
    const struct {
        int handle;
        float x, y;
        int quantity;
        float value;
    } cases[] = {
        {UfPerCurveGraph::BoostHandle, 0, 7.3f, UfPerCurveGraph::Boost, 7.5f},
        {UfPerCurveGraph::BoostHandle, 0, 7.2f, UfPerCurveGraph::Boost, 7.0f},
        {UfPerCurveGraph::BoostHandle, 3, 7.25f, UfPerCurveGraph::Boost, 7.0f},   // half to even
        // The dynamic boost counts from the boost (5).
        {UfPerCurveGraph::DynBoostHandle, 0, 12.3f, UfPerCurveGraph::DynBoost, 7.5f},
        // The 100 Hz range steps by 1 Hz and ends the corner at 100.
        {UfPerCurveGraph::FrequHandle, 33.6f, 50, UfPerCurveGraph::Frequ, 34},
        {UfPerCurveGraph::FrequHandle, 130, 50, UfPerCurveGraph::Frequ, 100},
    };
    for (const auto &c : cases) {
        // Boost 5, dynamic boost 20, corner 60. The corner's 60 opens the 100 rung, and each case
        // checks that the drag leaves the scale there.
        open(5, 20, 60);
        const float start[] = {5, 25, 60};
        // Grab points: the boost handles sit at x = 0 on their levels, 5 and 5 + 20 = 25, picked
        // by handle - 1; the corner sits at (60, 50).
        const float startY = c.handle == UfPerCurveGraph::FrequHandle ? 50 : start[c.handle - 1];
        const float startX = c.handle == UfPerCurveGraph::FrequHandle ? 60 : 0;
        graph.MouseDown(GraphEditor::ButtonLeft, startX, startY);
        ASSERT_EQ(graph.iDragHandle(), c.handle) << c.handle;
        graph.MouseMove(c.x, c.y, true);
        graph.MouseUp();
        // got[] is indexed by quantity in the order Boost, DynBoost, Frequ, which is what the
        // cases' quantity column expects.
        const float got[] = {graph.rBoost(), graph.rDynBoost(), graph.rFrequ()};
        EXPECT_FLOAT_EQ(got[c.quantity], c.value) << c.handle << " at " << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(graph.ScaleValue(), 100);
    }
}

TEST_F(UfCurve, OverlappingBoostsKeepTheSelectedOneAndTheRightButtonSwitches)
{
    // A dynamic boost of 0 puts handle 2 on handle 1 at (0, 5). Overlap(0, 5) is true where both
    // sit and Overlap(0, 12) is false.
    open(5, 0, 50);
    EXPECT_TRUE(graph.Overlap(0, 5));
    EXPECT_FALSE(graph.Overlap(0, 12));
    // Handle 2 selected: the left button grabs it, not handle 1 on top.
    graph.KeyAction(GraphEditor::KeySpace);
    graph.MouseDown(GraphEditor::ButtonLeft, 0, 5);
    EXPECT_EQ(graph.iDragHandle(), 2);
    // Dragging handle 2 to 9.8 gives a dynamic boost of 4.8, rounded to half percents as 5; the
    // boost under it stays 5.
    graph.MouseMove(0, 9.8f, true);
    graph.MouseUp();
    EXPECT_FLOAT_EQ(graph.rDynBoost(), 5);
    EXPECT_FLOAT_EQ(graph.rBoost(), 5);

    open(5, 0, 50);
    // The right button on the pair swaps the selection between 1 and 2 and starts no drag; a
    // second click swaps it back.
    graph.MouseDown(GraphEditor::ButtonRight, 0, 5);
    EXPECT_EQ(graph.iSelHandle(), 2);
    EXPECT_EQ(graph.iDragHandle(), 0);
    graph.MouseDown(GraphEditor::ButtonRight, 0, 5);
    EXPECT_EQ(graph.iSelHandle(), 1);
    // A selected corner gives way to the boost.
    graph.KeyAction(GraphEditor::KeySpace);
    graph.KeyAction(GraphEditor::KeySpace);
    EXPECT_EQ(graph.iSelHandle(), 3);
    // With handle 3 selected, the left button at the pair takes handle 1.
    graph.MouseDown(GraphEditor::ButtonLeft, 0, 5);
    EXPECT_EQ(graph.iDragHandle(), 1);
    graph.MouseUp();
    // Apart from each other the right button does nothing.
    open(5, 10, 50);
    // Boost 5 and total 15 no longer share a point, so the right button leaves both the selection
    // and the record untouched.
    graph.MouseDown(GraphEditor::ButtonRight, 0, 5);
    EXPECT_EQ(graph.iSelHandle(), 1);
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(UfCurve, HandleBoxesAndPointers)
{
    open(5, 10, 50);   // dx = 1, dy = 100 / 15
    // Boxes are strict: (1, 15) lies exactly dx from handle 2 at x = 0 and hits nothing. The
    // corner at (50, 50) is still hit at y = -6, so its box spans from the corner down past the
    // axis.
    const struct {
        float x, y;
        int handle, pointer;
    } cases[] = {
        {0, 5, 1, GraphEditor::PointerUpDown},
        {0.9f, 15, 2, GraphEditor::PointerUpDown},
        {1, 15, 0, GraphEditor::PointerDefault},   // on the edge
        {50, 50, 3, GraphEditor::PointerLeftRight},
        {50.9f, -6, 3, GraphEditor::PointerLeftRight},
        {25, 50, 0, GraphEditor::PointerDefault},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(graph.HitTest(c.x, c.y), c.handle) << c.x << ", " << c.y;
        // The pointer shape follows the handle under it: up-down for the boosts, left-right for
        // the corner, and the default elsewhere.
        graph.MouseMove(c.x, c.y, true);
        EXPECT_EQ(view.pointer, c.pointer) << c.x << ", " << c.y;
    }
    // The corner wins over the boost where it lies at 0 Hz.
    open(5, 0, 0);
    // With the corner at 0 Hz and boost 5, all three handles meet at (0, 5); HitTest returns the
    // last handle that HitsAt lists, the corner.
    EXPECT_EQ(graph.HitsAt(0, 5), QVector<int>({2, 1, 3}));
    EXPECT_EQ(graph.HitTest(0, 5), 3);
}

TEST_F(UfCurve, TypedCornerIsOnlyClipped)
{
    view.limits[UfPerCurveGraph::Frequ] = {10, 400};
    // The typed corner keeps its decimals (77.7, with no 1 Hz rounding) and, though it lies above
    // the 50 rung, leaves the scale on 50. Only the limit 400 cuts the 900.
    open(2, 0, 50);
    graph.TextEntered(UfPerCurveGraph::Frequ, 77.7f);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 77.7f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 50);
    graph.TextEntered(UfPerCurveGraph::Frequ, 900);
    EXPECT_FLOAT_EQ(graph.rFrequ(), 400);
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 2"));
}

// ---------------------------------------------------------------- DC brake

class DCBrake : public testing::Test {
protected:
    void open(float amplitude, float duration)
    {
        graph.Open(amplitude, duration);
        // As in UfCurve, only the calls caused by the test's own actions stay recorded.
        view.calls.clear();
    }

    GraphViewRecorder view;
    DCBrakeGraph graph{view};
};

TEST_F(DCBrake, TimeScaleLadderAndItsSteps)
{
    ASSERT_EQ(graph.Ladder(), QVector<float>({1, 2, 5, 10, 20, 50}));
    const struct {
        float rung, step;
    } steps[] = {{1, 0.1f}, {2, 0.1f}, {5, 0.1f}, {7, 0.2f}, {10, 0.2f}, {20, 0.5f}, {50, 1}};
    for (const auto &c : steps)
        EXPECT_FLOAT_EQ(DCBrakeGraph::TimeStepFor(c.rung), c.step) << c.rung;
    const struct {
        float duration, rung;
    } opens[] = {{3, 5}, {5, 5}, {0, 1}, {1.01f, 2}, {60, 50}};
    for (const auto &c : opens) {
        open(20, c.duration);
        EXPECT_FLOAT_EQ(graph.ScaleValue(), c.rung) << c.duration;
    }
}

TEST_F(DCBrake, RightRaisesTheScaleAndPageDownCutsTheDuration)
{
    // Duration 1 on rung 1. Right to 1.1 no longer fits, so the scale rises to 2, whose step 0.1
    // leaves 1.1 as it is.
    open(20, 1);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rDuration(), 1.1f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 2);

    // 7.3 opens on rung 10. PageDown to 5 cuts the duration to 5, which is shown as quantity 1
    // before the scale is redrawn.
    open(20, 7.3f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 10);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 5);
    EXPECT_FLOAT_EQ(graph.rDuration(), 5);
    EXPECT_EQ(view.calls, QStringList({"show 1", "scale"}));

    // The top rung: PageUp does nothing, Right stops at the rung.
    open(20, 49.5f);
    view.limits[DCBrakeGraph::Duration] = {0, 60};
    graph.KeyAction(GraphEditor::KeyPageUp);
    EXPECT_TRUE(view.calls.isEmpty());
    graph.KeyAction(GraphEditor::KeyRight);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rDuration(), 50);
    // Left at 0 stays at the parameter's minimum.
    open(20, 0.1f);
    graph.KeyAction(GraphEditor::KeyLeft);
    graph.KeyAction(GraphEditor::KeyLeft);
    EXPECT_FLOAT_EQ(graph.rDuration(), 0);
}

TEST_F(DCBrake, ArrowsMoveTheirQuantityWhateverHandleIsSelected)
{
    view.limits[DCBrakeGraph::Amplitude] = {0, 40};
    // Opening selects the duration handle, yet Up moves the amplitude from 39.9 to 40, where the
    // limit holds it. Once Space selects the amplitude handle, Right still moves the duration by
    // rung 2's step of 0.1.
    open(39.9f, 2);
    EXPECT_EQ(graph.iSelHandle(), DCBrakeGraph::DurationHandle);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rAmplitude(), 40);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rAmplitude(), 40);
    graph.KeyAction(GraphEditor::KeySpace);
    EXPECT_EQ(graph.iSelHandle(), DCBrakeGraph::AmplitudeHandle);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rDuration(), 2.1f);
    graph.KeyAction(GraphEditor::KeySpace);
    EXPECT_EQ(graph.iSelHandle(), DCBrakeGraph::DurationHandle);
}

TEST_F(DCBrake, DragConvertsThePointer)
{
    // Amplitude rounds to halves whatever x is (12.3 to 12.5, 12.2 to 12). Duration rounds to the
    // 5 s rung's step of 0.1 (3.33 to 3.3) and goes no further than the rung (7 to 5).
    const struct {
        int handle;
        float x, y;
        float amplitude, duration;
    } cases[] = {
        {DCBrakeGraph::AmplitudeHandle, 1, 12.3f, 12.5f, 3},
        {DCBrakeGraph::AmplitudeHandle, 9, 12.2f, 12, 3},
        {DCBrakeGraph::DurationHandle, 3.33f, 30, 20, 3.3f},
        {DCBrakeGraph::DurationHandle, 7, 30, 20, 5},   // cut to the rung
    };
    for (const auto &c : cases) {
        open(20, 3);
        ASSERT_FLOAT_EQ(graph.ScaleValue(), 5);
        // The duration handle is grabbed on its edge at (3, 10), the amplitude handle on its level
        // at (1, 20).
        graph.MouseDown(GraphEditor::ButtonLeft, c.handle == DCBrakeGraph::DurationHandle ? 3 : 1,
                        c.handle == DCBrakeGraph::DurationHandle ? 10 : 20);
        ASSERT_EQ(graph.iDragHandle(), c.handle);
        graph.MouseMove(c.x, c.y, true);
        graph.MouseUp();
        EXPECT_FLOAT_EQ(graph.rAmplitude(), c.amplitude) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(graph.rDuration(), c.duration) << c.x << ", " << c.y;
    }
}

TEST_F(DCBrake, EdgesAreHandlesAndTheCornerPicksTheDuration)
{
    open(20, 3);   // dx = 0.1, dy = 40 / 15
    // Handle 1 is the duration's vertical edge at x = 3 and handle 2 the amplitude's level at y =
    // 20. The boxes are strict, so x = 3.1, exactly dx off the edge, misses, while the level's box
    // starts within dx left of 0 (-0.09). At (3, 20) both boxes hold the point, HitsAt lists the
    // duration last, and the duration wins.
    const struct {
        float x, y;
        int handle, pointer;
    } cases[] = {
        {3, 20, 1, GraphEditor::PointerLeftRight},
        {1.5f, 21, 2, GraphEditor::PointerUpDown},
        {-0.09f, 20, 2, GraphEditor::PointerUpDown},
        {3, 1, 1, GraphEditor::PointerLeftRight},
        {3.1f, 10, 0, GraphEditor::PointerDefault},
        {1.5f, 10, 0, GraphEditor::PointerDefault},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(graph.HitTest(c.x, c.y), c.handle) << c.x << ", " << c.y;
        graph.MouseMove(c.x, c.y, true);
        EXPECT_EQ(view.pointer, c.pointer) << c.x << ", " << c.y;
    }
    EXPECT_EQ(graph.HitsAt(3, 20), QVector<int>({2, 1}));
}

TEST_F(DCBrake, TypedDurationRaisesTheScaleOnly)
{
    // A typed 25.33 raises the scale to 50 and stays unrounded. A later 1 leaves the scale at 50,
    // and 99 is cut only by the limit 60.
    view.limits[DCBrakeGraph::Duration] = {0, 60};
    open(20, 3);
    graph.TextEntered(DCBrakeGraph::Duration, 25.33f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 50);
    EXPECT_FLOAT_EQ(graph.rDuration(), 25.33f);
    graph.TextEntered(DCBrakeGraph::Duration, 1);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 50);
    graph.TextEntered(DCBrakeGraph::Duration, 99);
    EXPECT_FLOAT_EQ(graph.rDuration(), 60);
}

// ------------------------------------------------------- analog input

class AnalogInput : public testing::Test {
protected:
    void open(float v0, float v10, float maximum, bool torque)
    {
        graph.Open(v0, v10, maximum, torque);
        view.calls.clear();
    }

    GraphViewRecorder view;
    AnalogInpGraph graph{view};
};

TEST_F(AnalogInput, TorqueStepsByTwoAndRoundsHalvesToEven)
{
    // Torque: the 10 V value 7 steps up by 2 to 9, which rounds half to even on the step 2 (4.5 to
    // 4), giving 8; the next Up gives 10. "show 1" refers to quantity 1, Value10V.
    open(0, 7, 300, true);
    graph.SpinClick(AnalogInpGraph::Handle10V, GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 8);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 10);
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 1"));

    // Not torque, maximum 9000. The selection after opening is handle 1, the 0 V value, which
    // steps by 10 both ways: 0 to 10, then to -10 by way of 0.
    open(0, 7, 9000, false);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value0V), 10);
    graph.KeyAction(GraphEditor::KeyDown);
    graph.KeyAction(GraphEditor::KeyDown);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value0V), -10);
    // No scale ladder and no horizontal moves.
    view.calls.clear();
    // None of these keys moves a value or redraws anything, and ScaleValue is 0 because there is
    // no ladder.
    for (int key : {GraphEditor::KeyLeft, GraphEditor::KeyRight, GraphEditor::KeyPageUp, GraphEditor::KeyPageDown})
        graph.KeyAction(key);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 0);
}

TEST_F(AnalogInput, HandleStopsAtMAndAtItsParametersLimits)
{
    view.limits[AnalogInpGraph::Value10V] = {-9000, 9000};
    view.limits[AnalogInpGraph::Value0V] = {-9000, 9000};
    // M = 1500. Dragging the 10 V handle to 1712 stops at M, and 1234 rounds to 1230 on the step
    // 10.
    open(0, 1480, 1500, false);
    graph.MouseDown(GraphEditor::ButtonLeft, 100, 1480);
    ASSERT_EQ(graph.iDragHandle(), 2);
    graph.MouseMove(100, 1712, true);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 1500);
    graph.MouseMove(100, 1234, true);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 1230);
    graph.MouseUp();
    // Nothing caps it below -M; the parameter does.
    graph.MouseDown(GraphEditor::ButtonLeft, 0, 0);
    graph.MouseMove(0, -9999, false);
    graph.MouseMove(0, -9999, true);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value0V), -9000);
    graph.MouseUp();
    // Typed: only the parameter's limit holds it.
    graph.TextEntered(AnalogInpGraph::Value10V, 1777.7f);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 1777.7f);
    graph.TextEntered(AnalogInpGraph::Value10V, 12000);
    EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 9000);
}

TEST_F(AnalogInput, GraphSpansTwelveTenthsOfM)
{
    // With M = 1500 the picture spans 1.2 * M = 1800 above and below the axis, and from -30 to 115
    // horizontally. The 0 V handle sits at (0, v0) and the 10 V handle at (100, v10). The boxes
    // are strict, so points exactly dx = 2 or dy = 100 away from a handle miss.
    open(0, 1000, 1500, false);
    const GraphEditor::Coordinates c = graph.CoordinatesNow();
    EXPECT_FLOAT_EQ(c.x1, -30);
    EXPECT_FLOAT_EQ(c.x2, 115);
    EXPECT_FLOAT_EQ(c.y1, 1800);
    EXPECT_FLOAT_EQ(c.y2, -1800);
    // dx = 2, dy = 100.
    EXPECT_EQ(graph.HitTest(1.9f, 99), 1);
    EXPECT_EQ(graph.HitTest(2, 0), 0);
    EXPECT_EQ(graph.HitTest(98.5f, 1099), 2);
    EXPECT_EQ(graph.HitTest(98, 1000), 0);
    graph.MouseMove(0, 0, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerUpDown);
    graph.MouseMove(50, 0, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerDefault);
}

TEST_F(AnalogInput, MaximumOfZeroOrBelowGivesAUnitScaleWithoutHandlesOrCap)
{
    for (float maximum : {0.0f, -100.0f}) {
        // With no positive maximum the full scale falls back to 1, so the picture spans 1.2 above
        // and below the axis and no handle is hit or grabbed. The keys still work and nothing caps
        // them: handle 2 goes from 30 to 40.
        open(-5, 30, maximum, false);
        EXPECT_FLOAT_EQ(graph.FullScale(), 1) << maximum;
        const GraphEditor::Coordinates c = graph.CoordinatesNow();
        EXPECT_FLOAT_EQ(c.y1, 1.2f);
        EXPECT_FLOAT_EQ(c.y2, -1.2f);
        EXPECT_EQ(graph.HitTest(0, -5), 0);
        graph.MouseDown(GraphEditor::ButtonLeft, 100, 30);
        EXPECT_EQ(graph.iDragHandle(), 0);
        graph.KeyAction(GraphEditor::KeySpace);
        graph.KeyAction(GraphEditor::KeyUp);
        EXPECT_FLOAT_EQ(graph.Value(AnalogInpGraph::Value10V), 40) << maximum;
    }
}

TEST_F(AnalogInput, RangeCodesLabelTheEnds)
{
    const struct {
        int16_t code;
        const char *low, *high;
    } cases[] = {{0, "0 V", "10 V"}, {1, "4 mA", "20 mA"}, {2, "0 V", "10 V"}, {3, "", ""}, {-1, "", ""}};
    for (const auto &c : cases) {
        const AnalogInpGraph::RangeLabels labels = AnalogInpGraph::RangeLabelsFor(c.code);
        EXPECT_EQ(labels.low, QString::fromLatin1(c.low)) << c.code;
        EXPECT_EQ(labels.high, QString::fromLatin1(c.high)) << c.code;
    }
}

// ------------------------------------------------------- test generator

class TestSignal : public testing::Test {
protected:
    void open(float time, float offset, float amplitude)
    {
        graph.Open(time, offset, amplitude);
        view.calls.clear();
    }

    GraphViewRecorder view;
    TestGeneratorGraph graph{view};
};

TEST_F(TestSignal, TimeScaleLadderAndCycleSteps)
{
    ASSERT_EQ(graph.Ladder(), QVector<float>({1, 2, 5, 10, 20, 50}));
    // CycleStep is 0.1 on the rungs up to 5 s and 0.2 from 10 s on.
    const float steps[] = {0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(TestGeneratorGraph::CycleStep(graph.Ladder().at(i)), steps[i]) << graph.Ladder().at(i);
    const struct {
        float time, rung;
    } opens[] = {{3, 5}, {7, 10}, {60, 50}, {0, 1}, {-2, 1}};
    for (const auto &c : opens) {
        open(c.time, 0, 50);
        EXPECT_FLOAT_EQ(graph.ScaleValue(), c.rung) << c.time;
    }
}

TEST_F(TestSignal, LevelsStayWithinTwoHundredPercent)
{
    // The typed level would push offset plus or minus amplitude past 200, so it is cut to what
    // fits: with offset 150 an amplitude of 80 becomes 50, and with amplitude 50 an offset of 180
    // becomes 150. Levels round to whole numbers, halves to even: 33.5 to 34, 32.5 to 32, 12.4 to
    // 12.
    const struct {
        int quantity;
        float offset, amplitude, typed;
        float offsetAfter, amplitudeAfter;
    } cases[] = {
        {TestGeneratorGraph::Amplitude, 150, 20, 80, 150, 50},
        {TestGeneratorGraph::Amplitude, -150, 20, 80, -150, 50},
        {TestGeneratorGraph::Amplitude, 0, 20, 33.5f, 0, 34},      // rounded, half to even
        {TestGeneratorGraph::Amplitude, 0, 20, 32.5f, 0, 32},
        {TestGeneratorGraph::Offset, 0, 50, 180, 150, 50},
        {TestGeneratorGraph::Offset, 0, 50, -180, -150, 50},
        {TestGeneratorGraph::Offset, 0, 50, 12.4f, 12, 50},
    };
    for (const auto &c : cases) {
        open(1, c.offset, c.amplitude);
        graph.TextEntered(c.quantity, c.typed);
        EXPECT_FLOAT_EQ(graph.rOffset(), c.offsetAfter) << c.quantity << " " << c.typed;
        EXPECT_FLOAT_EQ(graph.rAmplitude(), c.amplitudeAfter) << c.quantity << " " << c.typed;
    }
    // The parameter's own limit comes first.
    view.limits[TestGeneratorGraph::Amplitude] = {0, 200};
    open(1, 0, 20);
    graph.TextEntered(TestGeneratorGraph::Amplitude, -30);
    EXPECT_FLOAT_EQ(graph.rAmplitude(), 0);
}

TEST_F(TestSignal, KeysOfEachHandle)
{
    // Offset 10 and amplitude 50 give high 60, low -40 and rung 2. Traced: Up on the high handle
    // takes the amplitude from 50 to 60, Up on the low handle shrinks it by 1, and Down restores
    // it. Up on the offset handle moves only the offset, 10 to 11. Down on the high handle returns
    // the amplitude to 50, and Right on the cycle handle adds the 2 s rung's step of 0.1.
    open(2, 10, 50);
    const struct {
        int handle, key;
        float time, offset, amplitude;
    } cases[] = {
        {TestGeneratorGraph::HighHandle, GraphEditor::KeyUp, 2, 10, 60},
        {TestGeneratorGraph::LowHandle, GraphEditor::KeyUp, 2, 10, 59},
        {TestGeneratorGraph::LowHandle, GraphEditor::KeyDown, 2, 10, 60},
        {TestGeneratorGraph::OffsetHandle, GraphEditor::KeyUp, 2, 11, 60},
        {TestGeneratorGraph::HighHandle, GraphEditor::KeyDown, 2, 11, 50},
        {TestGeneratorGraph::HighHandle, GraphEditor::KeyRight, 2, 11, 50},   // levels: no time
        {TestGeneratorGraph::CycleHandle, GraphEditor::KeyUp, 2, 11, 50},     // the cycle: no level
        {TestGeneratorGraph::CycleHandle, GraphEditor::KeyRight, 2.1f, 11, 50},
    };
    for (const auto &c : cases) {
        graph.SpinClick(c.handle, c.key);
        EXPECT_FLOAT_EQ(graph.rTime(), c.time) << c.handle << " " << c.key;
        EXPECT_FLOAT_EQ(graph.rOffset(), c.offset) << c.handle << " " << c.key;
        EXPECT_FLOAT_EQ(graph.rAmplitude(), c.amplitude) << c.handle << " " << c.key;
    }
    // Space runs through the four handles.
    for (int expected : {2, 3, 4, 1}) {
        graph.KeyAction(GraphEditor::KeySpace);
        EXPECT_EQ(graph.iSelHandle(), expected);
    }
}

TEST_F(TestSignal, LevelKeysStopAtTheLimit)
{
    // High starts at 100 + 95 = 195. Up on it stops the amplitude at 100, where the high level
    // reaches 200, and a second Up leaves it there. The offset cannot rise either, since 201 would
    // pass 200, but it can fall.
    open(2, 100, 95);
    graph.SpinClick(TestGeneratorGraph::HighHandle, GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rAmplitude(), 100);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.High(), 200);
    graph.SpinClick(TestGeneratorGraph::OffsetHandle, GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rOffset(), 100);
    graph.SpinClick(TestGeneratorGraph::OffsetHandle, GraphEditor::KeyDown);
    EXPECT_FLOAT_EQ(graph.rOffset(), 99);
}

TEST_F(TestSignal, RightRaisesTheScaleAndPageDownCutsTheCycle)
{
    // Cycle 5 on rung 5. Right asks for 5.1, which raises the scale to 10 and is then put on that
    // rung's 0.2 grid.
    open(5, 0, 50);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 10);
    // 5.1 on the grid of the 10 s rung.
    EXPECT_FLOAT_EQ(graph.rTime(), GraphEditor::RoundToStep(5.1f, 0.2f));
    // 8 opens rung 10. PageDown to 5 cuts the cycle to 5, which is shown as quantity 0 before the
    // scale is redrawn.
    open(8, 0, 50);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 5);
    EXPECT_FLOAT_EQ(graph.rTime(), 5);
    EXPECT_EQ(view.calls, QStringList({"show 0", "scale"}));
    // A typed cycle raises the scale and is neither cut nor rounded.
    graph.TextEntered(TestGeneratorGraph::Cycle, 7.77f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 10);
    EXPECT_FLOAT_EQ(graph.rTime(), 7.77f);
}

TEST_F(TestSignal, DragConvertsThePointerToEachQuantity)
{
    const struct {
        int handle;
        float x, y;
        float time, offset, amplitude;
    } cases[] = {
        {TestGeneratorGraph::CycleHandle, 1.23f, 0, 1.2f, 20, 50},
        {TestGeneratorGraph::CycleHandle, 4.7f, 0, 2, 20, 50},   // cut to the rung
        {TestGeneratorGraph::HighHandle, 1, 100.4f, 1, 20, 80},
        {TestGeneratorGraph::OffsetHandle, 1, 30.6f, 1, 31, 50},
        {TestGeneratorGraph::LowHandle, 1, -40, 1, 20, 60},
    };
    for (const auto &c : cases) {
        // Offset 20 and amplitude 50 give high 70 and low -30, on rung 2 with step 0.1. The cycle
        // handle is grabbed at (1, -150) and the levels at x = 1.5. Traced: the cycle goes 1.23 to
        // 1.2, and 4.7 to the rung 2. High dragged to 100.4 rounds to 100, amplitude 80. The
        // offset goes 30.6 to 31. Low dragged to -40 lies 60 below the offset, amplitude 60.
        open(1, 20, 50);
        onRung(graph, 2);
        const float startY = c.handle == TestGeneratorGraph::HighHandle  ? 70
                             : c.handle == TestGeneratorGraph::LowHandle ? -30
                                                                          : 20;
        graph.MouseDown(GraphEditor::ButtonLeft, c.handle == TestGeneratorGraph::CycleHandle ? 1 : 1.5f,
                        c.handle == TestGeneratorGraph::CycleHandle ? -150 : startY);
        ASSERT_EQ(graph.iDragHandle(), c.handle);
        graph.MouseMove(c.x, c.y, true);
        graph.MouseUp();
        EXPECT_FLOAT_EQ(graph.rTime(), c.time) << c.handle;
        EXPECT_FLOAT_EQ(graph.rOffset(), c.offset) << c.handle;
        EXPECT_FLOAT_EQ(graph.rAmplitude(), c.amplitude) << c.handle;
    }
}

TEST_F(TestSignal, LevelsAreGrabbedAlongTheirLinesAndTheUpperLevelWins)
{
    open(1, 0, 50);
    onRung(graph, 5);   // dx = 0.1, dy = 200 / 15
    // Levels are grabbed along their lines: high at y 50 (55 is within dy of about 13.3), low near
    // the rung's end (5.09 is within dx of 5), the offset at 0, and the cycle handle high up at
    // (1, 150). x = 5.1 is exactly dx past the end, outside the strict box.
    EXPECT_EQ(graph.HitTest(4.5f, 55), TestGeneratorGraph::HighHandle);
    EXPECT_EQ(graph.HitTest(5.09f, -45), TestGeneratorGraph::LowHandle);
    EXPECT_EQ(graph.HitTest(3, 5), TestGeneratorGraph::OffsetHandle);
    EXPECT_EQ(graph.HitTest(1, 150), TestGeneratorGraph::CycleHandle);
    EXPECT_EQ(graph.HitTest(5.1f, 50), 0);
    graph.MouseMove(1, 150, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerLeftRight);
    graph.MouseMove(3, 5, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerUpDown);
    graph.MouseMove(3, 100, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerDefault);
    // Amplitude 0: all three levels lie on one line, the upper one wins.
    open(1, 0, 0);
    // HitTest returns the last handle that HitsAt lists; with the levels at one height that is the
    // high handle, 2.
    EXPECT_EQ(graph.HitsAt(0.5f, 0), QVector<int>({3, 4, 2}));
    EXPECT_EQ(graph.HitTest(0.5f, 0), TestGeneratorGraph::HighHandle);
}

TEST_F(TestSignal, WaveStartsEachCycleHighAndEndsAtTheRung)
{
    open(2, 10, 50);   // hi 60, lo -40, rung 2
    onRung(graph, 5);
    // The argument of Wave is time per pixel, as the short-cycle test computes it (cycle divided
    // by pixels per cycle). Each cycle rises at its start, stays high for half the cycle, falls,
    // and stays low for the other half.
    const QVector<QLineF> wave = graph.Wave(0.01).lines;
    const QVector<QLineF> expected = {
        {0, -40, 0, 60}, {0, 60, 1, 60}, {1, 60, 1, -40}, {1, -40, 2, -40},
        {2, -40, 2, 60}, {2, 60, 3, 60}, {3, 60, 3, -40}, {3, -40, 4, -40},
        {4, -40, 4, 60}, {4, 60, 5, 60}, {5, 60, 5, -40},
        {5, -40, 5, -40},   // the third cycle's high half ends on the rung
    };
    ASSERT_EQ(wave.size(), expected.size());
    for (int i = 0; i < wave.size(); ++i) {
        EXPECT_NEAR(wave[i].x1(), expected[i].x1(), 1e-6) << i;
        EXPECT_NEAR(wave[i].y1(), expected[i].y1(), 1e-6) << i;
        EXPECT_NEAR(wave[i].x2(), expected[i].x2(), 1e-6) << i;
        EXPECT_NEAR(wave[i].y2(), expected[i].y2(), 1e-6) << i;
    }
}

TEST_F(TestSignal, LongAndEmptyCyclesDrawTheFirstEdges)
{
    // Longer than twice the rung: rising edge, high level, falling edge.
    open(120, 0, 50);
    // Cycle 120 opens the top rung 50. Its high half of 60 runs past the rung, so the level stops
    // at 50 and the falling edge is drawn there.
    EXPECT_EQ(graph.Wave(0.1).lines, QVector<QLineF>({{0, -50, 0, 50}, {0, 50, 50, 50}, {50, 50, 50, -50}}));
    // A cycle of 0 or below: the first edge and the level.
    for (float time : {0.0f, -3.0f}) {
        // 0 and -3 open the 1 s rung, the level runs to its end, and no band is drawn.
        open(time, 0, 50);
        const TestGeneratorGraph::WaveDrawing wave = graph.Wave(0.01);
        EXPECT_EQ(wave.lines, QVector<QLineF>({{0, -50, 0, 50}, {0, 50, 1, 50}})) << time;
        EXPECT_FALSE(wave.band) << time;
    }
}

TEST_F(TestSignal, ShortCyclesReachTheEndOfTheRungAsLinesOrAsABand)
{
    const struct {
        float cycle;
        int rung;
        double pixelsPerCycle;
        bool band;
    } cases[] = {
        {0.04f, 50, 4, false},     // 1251 cycles, the last one starting at 50 s
        {0.2f, 50, 10, false},
        {0.01f, 1, 8, false},
        {0.04f, 50, 3.9, true},    // too narrow to tell the cycles apart: the band
        {0.04f, 50, 0.3, true},    // narrower than a pixel
        {0.01f, 50, 0.1, true},
        {0.01f, 10, 0.4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " s on " << c.rung << " s, " << c.pixelsPerCycle
                                        << " pixels a cycle");
        open(c.cycle, 10, 50);   // hi 60, lo -40
        onRung(graph, static_cast<float>(c.rung));
        const TestGeneratorGraph::WaveDrawing wave = graph.Wave(c.cycle / c.pixelsPerCycle);
        // At 4 pixels a cycle and more the cycles are drawn as lines. At 3.9 and below the band is
        // filled from the low to the high level across the whole rung.
        if (c.band) {
            EXPECT_TRUE(wave.lines.isEmpty());
            ASSERT_TRUE(wave.band);
            EXPECT_EQ(*wave.band, QRectF(QPointF(0, -40), QPointF(c.rung, 60)));
            continue;
        }
        EXPECT_FALSE(wave.band);
        // Every cycle that starts on the rung rises once, the last one
        // ends on the rung.
        int rises = 0;
        double end = 0;
        for (const QLineF &line : wave.lines) {
            // A rise is a line from exactly the low -40 to the high 60.
            rises += line.y1() == -40 && line.y2() == 60 ? 1 : 0;
            end = std::max({end, line.x1(), line.x2()});
        }
        // For 0.04 s on 50 s: the double of 0.04f lies a hair under 0.04, so 50 divided by it is
        // just above 1250, floor keeps 1250, and adding 1 gives 1251, the cycle that starts at 50
        // s included.
        EXPECT_EQ(rises, static_cast<int>(std::floor(c.rung / static_cast<double>(c.cycle))) + 1);
        // The farthest x drawn is the end of the rung.
        EXPECT_DOUBLE_EQ(end, c.rung);
    }
}

TEST_F(TestSignal, GuidesAndTheOrderOfTheLevelMarkers)
{
    // Offset 10 with amplitude 50 crosses the axis, so only the offset guide is drawn, across the
    // 5 s rung. With offset 100 or -100 the wave lies wholly on one side, and after reopening with
    // cycle 2 both guides end at x = 2. The second guide runs from the axis to the nearer level:
    // 100 - 50 = 50, or -100 + 50 = -50.
    open(2, 10, 50);
    onRung(graph, 5);
    // The offset line is drawn from the offset, the guide to the wave from
    // what the wave is.
    using Stroke = GraphEditor::Stroke;
    const GraphEditor::Quantities offset = GraphEditor::Of(TestGeneratorGraph::Offset);
    const GraphEditor::Quantities wave = TestGeneratorGraph::WaveFrom;
    EXPECT_EQ(graph.Guides(), QVector<Stroke>({{{0, 10, 5, 10}, offset}}));
    open(2, 100, 50);   // the wave lies above the axis
    EXPECT_EQ(graph.Guides(), QVector<Stroke>({{{0, 100, 2, 100}, offset}, {{2, 0, 2, 50}, wave}}));
    open(2, -100, 50);
    EXPECT_EQ(graph.Guides(), QVector<Stroke>({{{0, -100, 2, -100}, offset}, {{2, 0, 2, -50}, wave}}));

    const struct {
        int selected;
        QVector<int> order;
    } orders[] = {{1, {3, 2, 4}}, {2, {3, 4, 2}}, {3, {2, 4, 3}}, {4, {3, 2, 4}}};
    for (const auto &c : orders) {
        // SpinClick selects the handle, and the order depends only on that selection. The selected
        // level's marker comes last; with the cycle handle selected the order is 3, 2, 4, the same
        // as with handle 4.
        graph.SpinClick(c.selected, 0);
        EXPECT_EQ(graph.LevelMarkerOrder(), c.order) << c.selected;
    }
}

} // namespace
