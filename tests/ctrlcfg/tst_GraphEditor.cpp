// The graph editor that the graph windows share, and the editors of the
// ramps and the PI controller window, without any widget: handle choice,
// keys and their steps, the scale ladder at its ends, limits, drag, the
// conversions between the graphs and the drive's parameters, and what a
// quantity the program does not know leaves of its graph in each editor.
#include "ctrlcfg/AccDecGraph.h"
#include "ctrlcfg/AnalogInpGraph.h"
#include "ctrlcfg/DCBrakeGraph.h"
#include "ctrlcfg/PIGraph.h"
#include "ctrlcfg/TestGeneratorGraph.h"
#include "ctrlcfg/UfPerCurveGraph.h"
#include "params/clsParamSet.h"

#include "GraphViewRecorder.h"

#include <QPointF>
#include <Qt>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Three handles whose boxes overlap, a ladder of three rungs; each arrow
// key and drag is written down. A drag of handle 2 moves quantity 0 to the
// pointer's x, a value typed or taken is the quantity's.
class ThreeHandles : public GraphEditor {
public:
    // Handle 2 stands on quantity 0, handle 3 on quantities 0 and 1.
    explicit ThreeHandles(GraphView &view) : GraphEditor(view, {0, Of(0), Of(0) | Of(1)}) { SetLadder({1, 2, 5}); }

    QStringList moves;
    float values[2] = {0, 0};

protected:
    QVector<HitBox> HitBoxes() const override
    {
        return {HitBox::Around(1, 0, 0, 2, 1), HitBox::Around(2, 1, 0, 2, 1), {3, 10, 20, 0, 50}};
    }
    void ArrowKey(int keyCode) override { moves.append(QStringLiteral("key %1 on %2").arg(keyCode).arg(iSelHandle())); }
    void FitToLowerRung() override { moves.append(QStringLiteral("fit %1").arg(ScaleValue())); }
    void Drag(int handle, float x, float y) override
    {
        moves.append(QStringLiteral("drag %1 %2 %3").arg(handle).arg(x).arg(y));
        if (handle == 2)
            values[0] = x;
    }
    int PointerOver(int handle) const override { return handle == 3 ? PointerLeftRight : handle ? PointerUpDown : PointerArrow; }
    void Typed(int q, float value) override
    {
        moves.append(QStringLiteral("typed %1 %2").arg(q).arg(value));
        values[q] = value;
    }
    void SetValue(int q, float value) override
    {
        moves.append(QStringLiteral("value %1 %2").arg(q).arg(value));
        values[q] = value;
    }
    float ValueOf(int q) const override { return values[q]; }
};

class Editor : public testing::Test {
protected:
    GraphViewRecorder view;
    ThreeHandles editor{view};
};

TEST_F(Editor, HitTestIsStrictAndTheLastBoxWins)
{
    const struct {
        float x, y;
        int handle;
    } cases[] = {
        {0, 0, 2},       // in the boxes of 1 and 2: 2 is tested later
        {-1.5f, 0, 1},   // only in the box of 1
        {-2, 0, 0},      // on the left edge of box 1
        {0, 1, 0},       // on the top edge of both
        {2.9f, 0.9f, 2},
        {3, 0, 0},
        {15, 0, 0},      // on the bottom edge of box 3
        {15, 0.01f, 3},
        {20, 25, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(editor.HitTest(c.x, c.y), c.handle) << c.x << ", " << c.y;
    EXPECT_EQ(editor.HitsAt(0, 0), QVector<int>({1, 2}));
}

TEST_F(Editor, SpaceSelectsTheNextHandleCyclicallyAndKeysReachTheWindow)
{
    EXPECT_EQ(editor.iSelHandle(), 1);
    for (int expected : {2, 3, 1}) {
        view.calls.clear();
        editor.KeyAction(GraphEditor::KeySpace);
        EXPECT_EQ(editor.iSelHandle(), expected);
        EXPECT_EQ(view.calls, QStringList({"curve"}));
    }
    editor.KeyAction(GraphEditor::KeyLeft);
    editor.KeyAction(GraphEditor::KeyDown);
    editor.KeyAction(65);   // a letter does nothing
    EXPECT_EQ(editor.moves, QStringList({"key 37 on 1", "key 40 on 1"}));
    // A spin button selects its handle before it acts.
    editor.SpinClick(3, GraphEditor::KeyUp);
    EXPECT_EQ(editor.iSelHandle(), 3);
    EXPECT_EQ(editor.moves.last(), QStringLiteral("key 38 on 3"));
}

TEST_F(Editor, LadderStopsAtTheTopAndRedrawsAtTheBottom)
{
    EXPECT_EQ(editor.ScaleIndexFor(0.5f), 0);
    EXPECT_EQ(editor.ScaleIndexFor(2), 1);       // a value on a rung fits it
    EXPECT_EQ(editor.ScaleIndexFor(2.01f), 2);
    EXPECT_EQ(editor.ScaleIndexFor(99), 2);      // beyond the ladder: the highest

    editor.SetScale(2);
    view.calls.clear();
    editor.KeyAction(GraphEditor::KeyPageUp);
    EXPECT_EQ(editor.iScaleIdx(), 2);
    EXPECT_TRUE(view.calls.isEmpty());

    editor.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_EQ(editor.iScaleIdx(), 1);
    editor.KeyAction(GraphEditor::KeyPageDown);
    view.calls.clear();
    editor.moves.clear();
    // On the lowest rung the rule runs and the graph is drawn again.
    editor.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_EQ(editor.iScaleIdx(), 0);
    EXPECT_EQ(editor.moves, QStringList({"fit 1"}));
    EXPECT_EQ(view.calls, QStringList({"scale"}));

    // Fitting raises the scale, never lowers it.
    editor.FitScale(4);
    EXPECT_EQ(editor.iScaleIdx(), 2);
    editor.FitScale(0.5f);
    EXPECT_EQ(editor.iScaleIdx(), 2);
}

TEST_F(Editor, DragNeedsTheLeftButtonOnAHandleAndSurvivesLeavingTheGraph)
{
    editor.MouseDown(GraphEditor::ButtonRight, 15, 25);
    EXPECT_EQ(editor.iDragHandle(), 0);
    EXPECT_EQ(editor.iSelHandle(), 1);
    editor.MouseDown(GraphEditor::ButtonLeft, 30, 25);   // beside every handle
    EXPECT_EQ(editor.iDragHandle(), 0);

    editor.MouseDown(GraphEditor::ButtonLeft, 15, 25);
    EXPECT_EQ(editor.iDragHandle(), 3);
    EXPECT_EQ(editor.iSelHandle(), 3);
    editor.MouseMove(16, 25, true);
    editor.MouseMove(99, 25, false);    // outside the picture's scale
    editor.MouseMove(17, 24, true);
    EXPECT_EQ(editor.moves, QStringList({"drag 3 16 25", "drag 3 17 24"}));

    editor.MouseUp();
    EXPECT_EQ(editor.iDragHandle(), 0);
    // Without a handle held the pointer tells what lies under it.
    editor.MouseMove(15, 25, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerLeftRight);
    editor.MouseMove(0.5f, 0, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerUpDown);
    editor.MouseMove(40, 40, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerArrow);
    EXPECT_EQ(editor.moves.size(), 2);
}

TEST_F(Editor, MarkerIsFilledOnlyForTheSelectedHandleWhileTheGraphHasTheKeys)
{
    EXPECT_FALSE(editor.MarkerFilled(1));
    editor.SetKeyPreview(true);
    EXPECT_TRUE(editor.MarkerFilled(1));
    EXPECT_FALSE(editor.MarkerFilled(2));
    EXPECT_EQ(view.calls, QStringList({"curve"}));
    editor.SetKeyPreview(false);
    EXPECT_FALSE(editor.MarkerFilled(1));
}

TEST_F(Editor, TextThatIsNoNumberShowsTheKeptValueAgain)
{
    editor.TextEntered(1, std::nullopt);
    EXPECT_TRUE(editor.moves.isEmpty());
    EXPECT_EQ(view.calls, QStringList({"show 1"}));
    editor.TextEntered(1, 2.5f);
    EXPECT_EQ(editor.moves, QStringList({"typed 1 2.5"}));
}

// Quantity 1 is made of P1, which the program holds as read, and P2, which
// it does not: handle 3, which stands on it, is neither grabbed nor dragged
// until a number is typed for it or its value is read. The number typed
// stays through a loss until the window's write sent it; lost then while
// held, the drag ends and the quantity counts as 0.
TEST_F(Editor, AnUnknownQuantityHidesTheHandlesOnItUntilItIsTypedOrRead)
{
    gParamSet = std::make_unique<clsParamSet>();
    for (int par : {1, 2}) {
        auto p = std::make_shared<clsParamTag>();
        p->setIObjIdx(static_cast<int16_t>(0x2000 + par));
        p->setFValueRead(par == 1);
        gParamSet->colParams().add(QString::number(0x2000 + par), p);
    }
    editor.SetMadeOf(0, {0x2001});
    editor.SetMadeOf(1, {0x2001, 0x2002});
    editor.TakeReadMarks();
    EXPECT_TRUE(editor.Known(0));
    EXPECT_FALSE(editor.Known(1));
    EXPECT_EQ(editor.QuantitiesMadeOf(0x2001), QVector<int>({0, 1}));
    EXPECT_EQ(editor.QuantitiesMadeOf(0x2002), QVector<int>({1}));
    EXPECT_TRUE(editor.HandleShown(2));
    EXPECT_FALSE(editor.HandleShown(3));
    EXPECT_EQ(editor.HitTest(15, 25), 0);
    editor.MouseDown(GraphEditor::ButtonLeft, 15, 25);
    EXPECT_EQ(editor.iDragHandle(), 0);

    editor.TextEntered(1, std::nullopt);
    EXPECT_FALSE(editor.Known(1));
    editor.TextEntered(1, 4.5f);
    EXPECT_TRUE(editor.Known(1));
    editor.MouseDown(GraphEditor::ButtonLeft, 15, 25);
    ASSERT_EQ(editor.iDragHandle(), 3);

    editor.moves.clear();
    view.calls.clear();
    editor.Lose(1);
    EXPECT_TRUE(editor.Known(1));
    EXPECT_EQ(editor.iDragHandle(), 3);
    EXPECT_TRUE(editor.moves.isEmpty());
    EXPECT_TRUE(view.calls.isEmpty());
    editor.Sent(1);
    editor.Lose(1);
    EXPECT_FALSE(editor.Known(1));
    EXPECT_EQ(editor.iDragHandle(), 0);
    editor.MouseMove(16, 25, true);
    EXPECT_EQ(editor.moves, QStringList({"value 1 0"}));
    EXPECT_EQ(view.calls, QStringList({"show 1"}));

    editor.Take(1, 2.5f);
    EXPECT_TRUE(editor.Known(1));
    EXPECT_EQ(editor.moves.last(), QStringLiteral("value 1 2.5"));
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 1"));
    EXPECT_EQ(editor.HitTest(15, 25), 3);
    gParamSet.reset();
}

// The window filled quantity 0 from P1 and quantity 1 from P2, both read.
// What the program reads of them afterwards replaces them, until the user
// types one or drags its handle: that one stays, whatever is read or lost,
// until its value is lost after the window's write sent it, or the drive
// took it from that write; read again then, it shows.
TEST_F(Editor, AQuantityTheWindowFilledFollowsReadsAndTheUsersStays)
{
    gParamSet = std::make_unique<clsParamSet>();
    for (int par : {1, 2}) {
        auto p = std::make_shared<clsParamTag>();
        p->setIObjIdx(static_cast<int16_t>(0x2000 + par));
        p->setFValueRead(true);
        gParamSet->colParams().add(QString::number(0x2000 + par), p);
    }
    editor.SetMadeOf(0, {0x2001});
    editor.SetMadeOf(1, {0x2002});
    editor.TakeReadMarks();
    const auto take = [&](int q, float value) {
        editor.moves.clear();
        editor.Take(q, value);
        return editor.moves.join(QStringLiteral(", "));
    };
    EXPECT_EQ(take(0, 2), QStringLiteral("value 0 2"));
    EXPECT_EQ(take(1, 3), QStringLiteral("value 1 3"));
    EXPECT_FALSE(editor.Chosen(0));

    editor.TextEntered(1, 3);
    EXPECT_TRUE(editor.Chosen(1));
    EXPECT_EQ(take(1, 4), QString());
    EXPECT_EQ(editor.values[1], 3);

    // Handle 2 (at x = 1) dragged to x = 1.5.
    editor.MouseDown(GraphEditor::ButtonLeft, 1, 0);
    ASSERT_EQ(editor.iDragHandle(), 2);
    editor.MouseMove(1.5f, 0, true);
    editor.MouseUp();
    EXPECT_TRUE(editor.Chosen(0));
    EXPECT_EQ(take(0, 6), QString());
    EXPECT_EQ(editor.values[0], 1.5f);

    editor.Lose(0);
    EXPECT_TRUE(editor.Chosen(0));
    EXPECT_EQ(editor.values[0], 1.5f);
    editor.Sent(0);
    editor.Lose(0);
    EXPECT_FALSE(editor.Known(0));
    EXPECT_FALSE(editor.Chosen(0));
    EXPECT_EQ(take(0, 7), QStringLiteral("value 0 7"));
    EXPECT_TRUE(editor.Known(0));
    EXPECT_TRUE(editor.Chosen(1));

    // The drive took the typed 3.
    editor.Taken(1);
    EXPECT_FALSE(editor.Chosen(1));
    EXPECT_EQ(take(1, 5), QStringLiteral("value 1 5"));
    gParamSet.reset();
}

// A graph of class G over the view, opened with args.
template <class G, class... Args>
std::function<std::unique_ptr<GraphEditor>(GraphViewRecorder &)> opened(Args... args)
{
    return [=](GraphViewRecorder &view) {
        auto graph = std::make_unique<G>(view);
        graph->Open(args...);
        return std::unique_ptr<GraphEditor>(std::move(graph));
    };
}

// In every graph the keys and spin buttons of a quantity the program does
// not know move nothing, and the handle standing on it is neither drawn nor
// grabbed; once its value is read, both are back.
TEST(GraphEditors, AnUnknownQuantityMovesByNoKeyAndItsHandleIsBackOnceRead)
{
    const struct {
        const char *graph;
        std::function<std::unique_ptr<GraphEditor>(GraphViewRecorder &)> open;
        int q;          // the quantity lost
        int handle;     // its handle, and a key that moves it there
        int key;
        float value;    // its value read again, and the handle's point then
        QPointF at;
    } rows[] = {
        {"ramps",
         [](GraphViewRecorder &view) {
             auto graph = std::make_unique<AccDecGraph>(view);
             graph->setTimes(2, 3);
             graph->Open();
             return std::unique_ptr<GraphEditor>(std::move(graph));
         },
         AccDecGraph::AccTime, AccDecGraph::AccHandle, GraphEditor::KeyRight, 2, {2, 25}},
        {"PI controller", opened<PIGraph>(3.0f, 2.0f), PIGraph::PFactor, PIGraph::PHandle, GraphEditor::KeyUp, 3,
         {0, 60}},
        {"V/f curve", opened<UfPerCurveGraph>(2.0f, 1.0f, 50.0f, 400.0f), UfPerCurveGraph::Boost, UfPerCurveGraph::BoostHandle,
         GraphEditor::KeyUp, 2, {0, 2}},
        {"DC brake", opened<DCBrakeGraph>(20.0f, 2.0f), DCBrakeGraph::Amplitude, DCBrakeGraph::AmplitudeHandle,
         GraphEditor::KeyUp, 20, {1, 20}},
        {"analog input", opened<AnalogInpGraph>(0.0f, 3000.0f, 9000.0f, false), AnalogInpGraph::Value10V,
         AnalogInpGraph::Handle10V, GraphEditor::KeyUp, 3000, {100, 3000}},
        {"test generator", opened<TestGeneratorGraph>(2.0f, 10.0f, 50.0f), TestGeneratorGraph::Offset,
         TestGeneratorGraph::OffsetHandle, GraphEditor::KeyUp, 10, {1, 10}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.graph);
        GraphViewRecorder view;
        const std::unique_ptr<GraphEditor> graph = row.open(view);
        const QString shown = QStringLiteral("show %1").arg(row.q);
        graph->Lose(row.q);
        view.calls.clear();
        graph->SpinClick(row.handle, row.key);
        EXPECT_FALSE(view.called(shown));
        EXPECT_FALSE(graph->HandleShown(row.handle));

        graph->Take(row.q, row.value);
        EXPECT_TRUE(graph->HandleShown(row.handle));
        EXPECT_EQ(graph->HitTest(row.at.x(), row.at.y()), row.handle);
        view.calls.clear();
        graph->SpinClick(row.handle, row.key);
        EXPECT_TRUE(view.called(shown));
    }
}

TEST(GraphEditorHelpers, RoundToStepTakesHalvesToTheEvenNeighbour)
{
    const struct {
        float value, step, result;
    } cases[] = {
        {3.33f, 0.2f, 3.4f}, {0.25f, 0.5f, 0.0f}, {0.75f, 0.5f, 1.0f}, {101, 2, 100}, {103, 2, 104},
        {-0.3f, 0.2f, -0.4f}, {7.3f, 0, 7.3f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(GraphEditor::RoundToStep(c.value, c.step), c.result) << c.value << " / " << c.step;
}

TEST(GraphEditorHelpers, QtKeysAndButtonsBecomeTheGraphsCodes)
{
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Space), 32);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_PageUp), 33);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_PageDown), 34);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Left), 37);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Up), 38);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Right), 39);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Down), 40);
    EXPECT_EQ(GraphEditor::KeyCodeOf(Qt::Key_Tab), 0);
    EXPECT_EQ(GraphEditor::ButtonOf(Qt::LeftButton), 1);
    EXPECT_EQ(GraphEditor::ButtonOf(Qt::RightButton), 2);
}

// The ramps on rung r with the times acc and dec.
class Ramps : public testing::Test {
protected:
    void open(float acc, float dec, AccDecGraph::RampKind kind = AccDecGraph::VelocityRamps)
    {
        graph.setRampKind(kind);
        graph.setTimes(acc, dec);
        graph.Open();
        view.calls.clear();
    }
    void onRung(float r) { graph.SetScale(graph.Ladder().indexOf(r)); }

    GraphViewRecorder view;
    AccDecGraph graph{view};
};

TEST_F(Ramps, TimesFromAndToTheDrive)
{
    EXPECT_FLOAT_EQ(AccDecGraph::VelocityTime(500, 1000, 2), 5.0f);
    EXPECT_FLOAT_EQ(AccDecGraph::VelocityTime(500, 2000, 2), 2.5f);
    // A reference speed of 0 counts as 1 instead of failing.
    EXPECT_FLOAT_EQ(AccDecGraph::VelocityTime(3, 0, 2), 30.0f);
    EXPECT_FLOAT_EQ(AccDecGraph::PositioningTime(20), 0.5f);
    EXPECT_FLOAT_EQ(AccDecGraph::PositioningTime(0), 10.0f);
    EXPECT_DOUBLE_EQ(AccDecGraph::PositioningValue(1000, 0.5f), 20.0);
    EXPECT_DOUBLE_EQ(AccDecGraph::PositioningValue(2000, 0.5f), 40.0);
}

TEST_F(Ramps, OpensOnTheLowestRungThatHoldsTwiceTheLongerTime)
{
    const struct {
        float acc, dec, rung;
    } cases[] = {{5, 3, 10}, {3, 5, 10}, {0.05f, 0.02f, 0.1f}, {0.06f, 0, 1}, {0, 0, 0.1f}, {1500, 1, 2000}};
    for (const auto &c : cases) {
        open(c.acc, c.dec);
        EXPECT_FLOAT_EQ(graph.ScaleValue(), c.rung) << c.acc << ", " << c.dec;
    }
    EXPECT_EQ(graph.lRefSpeed(), 1000);
    EXPECT_EQ(graph.iSelHandle(), 1);
}

TEST_F(Ramps, StepOfEveryRung)
{
    const float steps[] = {0.01f, 0.01f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 20};
    ASSERT_EQ(graph.Ladder().size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(AccDecGraph::TimeStep(graph.Ladder().at(i)), steps[i]) << graph.Ladder().at(i);
}

TEST_F(Ramps, DragRoundsToTheStepAndStopsAtHalfTheScale)
{
    open(2, 2);
    onRung(10);
    graph.MouseDown(GraphEditor::ButtonLeft, 2, 25);
    graph.MouseMove(3.33f, 25, true);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 3.4f);
    graph.MouseMove(7, 25, true);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 5.0f);
    EXPECT_TRUE(view.called("show 0"));
    graph.MouseUp();
    // The deceleration handle starts the deceleration: x = 8.13 leaves
    // 1.87, which rounds to 1.8.
    graph.MouseDown(GraphEditor::ButtonLeft, 8, 50);
    graph.MouseMove(8.13f, 50, true);
    EXPECT_FLOAT_EQ(graph.rDecTime(), 1.8f);
    EXPECT_EQ(graph.iSelHandle(), 2);
}

TEST_F(Ramps, KeysMoveTheSelectedHandle)
{
    open(2, 3);
    onRung(10);
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 2.2f);
    graph.KeyAction(GraphEditor::KeyUp);      // nothing moves vertically
    graph.KeyAction(GraphEditor::KeyDown);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 2.2f);
    graph.KeyAction(GraphEditor::KeySpace);
    // Right moves the start of the deceleration: it shortens.
    graph.KeyAction(GraphEditor::KeyRight);
    EXPECT_FLOAT_EQ(graph.rDecTime(), 2.8f);
    graph.KeyAction(GraphEditor::KeyLeft);
    graph.KeyAction(GraphEditor::KeyLeft);
    EXPECT_FLOAT_EQ(graph.rDecTime(), 3.2f);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 2.2f);
}

TEST_F(Ramps, TimesStayAboveTheMinimumOfTheirRampSet)
{
    for (auto kind : {AccDecGraph::VelocityRamps, AccDecGraph::PositioningRamps}) {
        const float min = kind == AccDecGraph::PositioningRamps ? 0.01f : 0.0f;
        open(0.02f, 0.02f, kind);
        onRung(1);
        graph.KeyAction(GraphEditor::KeyLeft);
        graph.KeyAction(GraphEditor::KeyLeft);
        graph.KeyAction(GraphEditor::KeyLeft);
        EXPECT_FLOAT_EQ(graph.rAccTime(), min) << kind;
        graph.MouseDown(GraphEditor::ButtonLeft, 1 - 0.02f, 25);
        graph.MouseMove(0.999f, 25, true);
        EXPECT_FLOAT_EQ(graph.rDecTime(), min) << kind;
        graph.MouseUp();
        graph.TextEntered(AccDecGraph::AccTime, -3.0f);
        EXPECT_FLOAT_EQ(graph.rAccTime(), min) << kind;
    }
}

TEST_F(Ramps, TypedTimeRaisesTheScaleAndIsNotRounded)
{
    open(2, 2);
    onRung(10);
    graph.TextEntered(AccDecGraph::AccTime, 7.33f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 20);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 7.33f);
    EXPECT_TRUE(view.called("scale"));
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 0"));
    // A shorter time never lowers the scale.
    graph.TextEntered(AccDecGraph::DecTime, 0.5f);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 20);
}

TEST_F(Ramps, LowerScaleCutsOnlyTheTimesItNoLongerHolds)
{
    open(7, 3);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 20);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 10);
    EXPECT_FLOAT_EQ(graph.rAccTime(), 5);
    EXPECT_FLOAT_EQ(graph.rDecTime(), 3);
    EXPECT_EQ(view.calls, QStringList({"show 0", "scale"}));

    onRung(2000);
    view.calls.clear();
    graph.KeyAction(GraphEditor::KeyPageUp);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 2000);
    EXPECT_TRUE(view.calls.isEmpty());

    open(0.01f, 0.01f);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.ScaleValue(), 0.1f);
    EXPECT_EQ(view.calls, QStringList({"scale"}));
}

TEST_F(Ramps, HandleBoxesReachOverTheWholeRamp)
{
    open(2, 3);
    onRung(10);
    // dx = 0.2, dy = 50 / 15.
    EXPECT_EQ(graph.HitTest(2, 51), 1);
    EXPECT_EQ(graph.HitTest(2, 54), 0);
    EXPECT_EQ(graph.HitTest(2, -3), 1);
    EXPECT_EQ(graph.HitTest(7.1f, 10), 2);
    EXPECT_EQ(graph.HitTest(2.3f, 25), 0);
    // Where both boxes meet handle 1 wins.
    open(5, 5);
    onRung(10);
    EXPECT_EQ(graph.HitTest(5, 25), 1);
    EXPECT_EQ(graph.HitsAt(5, 25), QVector<int>({2, 1}));
}

TEST_F(Ramps, ReferenceSpeedLadderAndText)
{
    const struct {
        int32_t v, down, up;
    } cases[] = {
        {1, 1, 2}, {2, 1, 5}, {3, 2, 5}, {4, 2, 5}, {5, 2, 10}, {9, 5, 10}, {10, 5, 20}, {1000, 500, 2000},
        {2000, 1000, 5000}, {4999, 2000, 5000}, {5000, 2000, 8000}, {5001, 5000, 8000}, {8000, 5000, 8000},
        {9000, 8000, 8000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AccDecGraph::RefSpeedDown(c.v), c.down) << c.v;
        EXPECT_EQ(AccDecGraph::RefSpeedUp(c.v), c.up) << c.v;
    }

    EXPECT_TRUE(graph.TakeRefSpeedText(QStringLiteral("2000")));
    EXPECT_EQ(graph.lRefSpeed(), 2000);
    EXPECT_EQ(view.calls, QStringList({"background"}));
    for (const char *text : {"", "abc", "0", "-5", "1.5", "12 34", "99999999999"}) {
        EXPECT_FALSE(graph.TakeRefSpeedText(QString::fromLatin1(text))) << text;
        EXPECT_EQ(graph.lRefSpeed(), 2000) << text;
    }
}

TEST_F(Ramps, SRampStepGrowsWithTheValue)
{
    const struct {
        float v, step;
    } cases[] = {
        {0, 0.001f}, {0.049f, 0.001f}, {0.05f, 0.002f}, {0.1f, 0.005f}, {0.2f, 0.01f}, {0.5f, 0.02f},
        {1, 0.05f}, {1.99f, 0.05f}, {2, 0.1f}, {9, 0.1f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(AccDecGraph::SRampStep(c.v), c.step) << c.v;
}

class PIController : public testing::Test {
protected:
    GraphViewRecorder view;
    PIGraph graph{view};
};

TEST_F(PIController, RangesOfTheLadder)
{
    const struct {
        float v, fits;
    } fitting[] = {{0, 5}, {-3, 5}, {5, 5}, {5.01f, 10}, {100, 100}, {150, 200}, {300, 200}};
    for (const auto &c : fitting)
        EXPECT_FLOAT_EQ(PIGraph::RangeFor(c.v), c.fits) << c.v;
    const struct {
        float range, down, up, step;
    } ladder[] = {
        {2, 2, 5, 0.05f}, {5, 2, 10, 0.1f}, {10, 5, 20, 0.2f}, {20, 10, 50, 0.5f}, {50, 20, 100, 1},
        {100, 50, 200, 2}, {200, 100, 200, 5}, {7, 2, 20, 0.05f},
    };
    for (const auto &c : ladder) {
        EXPECT_FLOAT_EQ(PIGraph::RangeDown(c.range), c.down) << c.range;
        EXPECT_FLOAT_EQ(PIGraph::RangeUp(c.range), c.up) << c.range;
        EXPECT_FLOAT_EQ(PIGraph::StepOfRange(c.range), c.step) << c.range;
    }
}

TEST_F(PIController, OpensWithTheRangesThatHoldTheFactors)
{
    graph.Open(300, 0);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 200);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::IFactor), 5);
    EXPECT_FLOAT_EQ(graph.YP(), 150);
    EXPECT_FLOAT_EQ(graph.YPI(), 150);
    graph.Open(10, 2.5f);
    EXPECT_FLOAT_EQ(graph.YP(), 100);
    EXPECT_FLOAT_EQ(graph.YPI(), 150);
    EXPECT_FLOAT_EQ(graph.PercentToFactor(50, PIGraph::PFactor), 5);
}

TEST_F(PIController, UpAndDownStepAndRoundTheSelectedFactor)
{
    graph.Open(3.3f, 1);
    graph.KeyAction(GraphEditor::KeyPageUp);   // P range 5 -> 10
    graph.KeyAction(GraphEditor::KeyPageUp);   // -> 20, step 0.5
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.rP(), 4);            // 3.8 rounds to 4
    EXPECT_FLOAT_EQ(graph.rI(), 1);
    // Stepping over the range widens it, then rounds with the new step.
    graph.Open(4.95f, 1);
    graph.KeyAction(GraphEditor::KeyUp);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 10);
    EXPECT_FLOAT_EQ(graph.rP(), 5);            // 5.05 to the step 0.2
    // The parameter's limit stops a step.
    view.limits[PIGraph::IFactor] = {0.001f, 10};
    graph.KeyAction(GraphEditor::KeySpace);
    for (int i = 0; i < 30; ++i)
        graph.KeyAction(GraphEditor::KeyDown);
    EXPECT_FLOAT_EQ(graph.rI(), 0.001f);
    graph.KeyAction(GraphEditor::KeyLeft);     // no horizontal moves
    EXPECT_FLOAT_EQ(graph.rI(), 0.001f);
}

TEST_F(PIController, PageKeysMoveOnlyTheSelectedRangeAndCutItsFactor)
{
    graph.Open(4, 4);
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 2);
    EXPECT_FLOAT_EQ(graph.rP(), 2);
    EXPECT_FLOAT_EQ(graph.RangeStep(PIGraph::PFactor), 0.05f);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::IFactor), 5);
    EXPECT_FLOAT_EQ(graph.rI(), 4);
    EXPECT_EQ(view.calls, QStringList({"range 0", "show 0", "background", "curve"}));
    graph.KeyAction(GraphEditor::KeyPageDown);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 2);
    // The I range's spin button selects handle 2 first.
    graph.SpinClick(PIGraph::IHandle, GraphEditor::KeyPageUp);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::IFactor), 10);
    EXPECT_EQ(graph.iSelHandle(), 2);
}

TEST_F(PIController, HandlesAreHitAtTheEndsOfTheStepResponse)
{
    graph.Open(2.5f, 2.5f);   // yP = 50, yPI = 100
    EXPECT_EQ(graph.HitTest(2, 57.9f), 1);
    EXPECT_EQ(graph.HitTest(4, 50), 0);
    EXPECT_EQ(graph.HitTest(99, 107), 2);
    EXPECT_EQ(graph.HitTest(100, 108), 0);
    graph.MouseMove(1, 50, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerUpDown);
    graph.MouseMove(50, 50, true);
    EXPECT_EQ(view.pointer, GraphEditor::PointerDefault);
}

TEST_F(PIController, DragFollowsThePointerAndStopsAtTheRange)
{
    graph.Open(2.5f, 2.5f);
    graph.MouseDown(GraphEditor::ButtonLeft, 100, 100);
    EXPECT_EQ(graph.iSelHandle(), 2);
    // Below handle 1: a negative I factor, as the parameter allows here.
    graph.MouseMove(100, 30, true);
    EXPECT_FLOAT_EQ(graph.rI(), -1);
    view.limits[PIGraph::IFactor] = {0.001f, 10};
    graph.MouseMove(100, 30, true);
    EXPECT_FLOAT_EQ(graph.rI(), 0.001f);
    graph.MouseUp();

    graph.MouseDown(GraphEditor::ButtonLeft, 0, 50);
    graph.MouseMove(0, 73.4f, true);
    EXPECT_FLOAT_EQ(graph.rP(), 3.7f);        // 3.67 to the step 0.1
    graph.MouseMove(0, 180, true);
    EXPECT_FLOAT_EQ(graph.rP(), 5);           // the range
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 0"));
}

TEST_F(PIController, TypedFactorIsClippedAndWidensItsRange)
{
    graph.Open(1, 1);
    view.limits[PIGraph::PFactor] = {0, 100};
    graph.TextEntered(PIGraph::PFactor, 33.33f);
    EXPECT_FLOAT_EQ(graph.rP(), 33.33f);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 50);
    graph.TextEntered(PIGraph::PFactor, 150);
    EXPECT_FLOAT_EQ(graph.rP(), 100);
    EXPECT_FLOAT_EQ(graph.Range(PIGraph::PFactor), 100);
    EXPECT_EQ(view.calls.last(), QStringLiteral("show 0"));
}

} // namespace
