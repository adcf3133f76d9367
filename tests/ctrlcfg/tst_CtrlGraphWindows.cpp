// The V/f curve, DC brake, analog-input and test generator windows without a
// drive: what each opens for a parameter, the busy guards on every way out,
// the failures they report, and editing by spin buttons, typing and mouse.
#include "ctrlcfg/windows/frmAnalogInpGrf.h"
#include "ctrlcfg/windows/frmDCBrake.h"
#include "ctrlcfg/windows/frmTestGenerator.h"
#include "ctrlcfg/windows/frmUfPerCurve.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "CurvePixels.h"
#include "support/ConfigWindowTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture for the graph-window tests: it fills the parameter set with every parameter the four
// windows bind and gives small helpers for editing them as a user would. The arguments passed to
// addParam read as number, decimals, minimum, maximum, value, unit and an optional function set.
// The decimals can be checked against what the boxes show: P61 stores 500 with one decimal and
// shows "50.0", and P231 stores 300 with two decimals and shows "3.00".
class GraphWindows : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the parameter set and the scripted prompt exist before any
        // parameter is added.
        ConfigWindowTest::SetUp();
        // V/f: voltage, corner, boost, dynamic boost.
        addParam(60, 0, 50, 480, 400, " V");
        // Limits in stored units: 100 to 4000 with one decimal is 10.0 to 400.0 Hz, and the value
        // 500 is the 50.0 Hz corner.
        addParam(61, 1, 100, 4000, 500, " Hz");
        addParam(62, 1, 0, 250, 20, " %");
        addParam(63, 1, 0, 1000, 0, " %");
        // DC brake: duration, amplitude.
        addParam(80, 1, 0, 600, 20, " sec");
        // A maximum of 400 with one decimal caps the amplitude at 40.0 %, the limit the DC brake
        // spin test runs into.
        addParam(81, 1, 0, 400, 200, " %");
        // Analog input: the three pairs and the range.
        addParam(30, 0, -9000, 9000, 0, " rpm");
        addParam(31, 0, -9000, 9000, 3000, " rpm");
        // The trailing 5 links P32 to function set 5, whose three texts fill the range list, so
        // RangeCode starts at 1.
        addParam(32, 0, 0, 2, 1, "", 5);
        addParam(34, 0, -300, 300, 0, " %");
        addParam(35, 0, -300, 300, 100, " %");
        addParam(37, 1, -32000, 32000, 0, "");
        addParam(38, 1, -32000, 32000, 1000, "");
        // The three texts give cboAnaInpRange its three entries.
        addFunctionSet(5, {"0 = 0 to 10 V", "1 = 4 to 20 mA", "2 = -10 to +10 V"});
        // Test generator: function, cycle, offset, amplitude.
        addParam(230, 0, 0, 3, 1, "", 15);
        addParam(231, 2, 1, 10000, 300, " sec");
        addParam(232, 0, -200, 200, 0, " %");
        addParam(233, 0, 0, 200, 50, " %");
        addFunctionSet(15, {"0 = Off", "1 = Square Wave", "2 = Sine Wave", "3 = Triangle"});
        // Runs after the set is filled, so every window is gathered with all its parameters
        // present.
        modMain::GatherConfigWindows();
    }

    // The set without par, as a description that lacks it gives.
    static void remove(int par)
    {
        // Each kept parameter is added again under the number of its object key, skipping only
        // par, and the new collection then replaces the whole set.
        ParamCollection kept;
        const ParamCollection &all = gParamSet->colParams();
        for (int i = 0; i < all.count(); ++i) {
            if (all.at(i)->iParNum() != par)
                kept.add(QString::number(obj(all.at(i)->iParNum())), all.at(i));
        }
        gParamSet->colParams() = kept;
    }

    // Types text into a box as a user does and leaves it for the graph.
    static void type(QLineEdit *box, const QString &text, QWidget *graph)
    {
        // Selecting everything first makes keyClicks replace the old text instead of adding to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Moving the focus to the graph is the step after which the tests read the box's taken or
        // clipped value.
        graph->setFocus();
    }
    // Turns graph units, seconds or percent on x and the curve's quantity on y, into the nearest
    // widget pixel, so the tests can aim at curve points.
    static QPoint at(GraphPicture *pic, float x, float y) { return pic->ToPixel(x, y).toPoint(); }
    static void drag(GraphPicture *pic, QPointF from, QPointF to)
    {
        // Press, move and release all use graph units, so one drag moves one handle from a curve
        // point to a target value.
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, at(pic, from.x(), from.y()));
        QTest::mouseMove(pic, at(pic, to.x(), to.y()));
        QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, at(pic, to.x(), to.y()));
    }
};

// ---------------------------------------------------------------- V/f curve

TEST_F(GraphWindows, VfCurveOpensWithItsFourParameters)
{
    // Opening through P61 should both show the window and focus the frequency box, as checked
    // below.
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(61)));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V/F Control"));
    // One row per parameter: the box, its label, the parameter number and the text it must show.
    // For example, P62's stored 20 with one decimal shows "2.0".
    const struct {
        QLineEdit *box;
        QLabel *label;
        int par;
        const char *text;
    } rows[] = {
        {w->txtBoost, w->lblBoost, 62, "2.0"},
        {w->txtDynBoost, w->lblDynBoost, 63, "0.0"},
        {w->txtFrequ, w->lblFrequency, 61, "50.0"},
        {w->txtVoltage, w->lblVoltage, 60, "400"},
    };
    for (const auto &r : rows) {
        // Each box is tagged with its parameter's object key, and the streamed number names the
        // failing row.
        EXPECT_EQ(modParamSet::ControlTag(r.box), QString::number(obj(r.par))) << r.par;
        EXPECT_EQ(r.label->text(), QStringLiteral("Description %1").arg(r.par));
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.text)) << r.par;
    }
    // A 50.0 Hz corner fits the 50 Hz range.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("50"));
    EXPECT_EQ(w->focusWidget(), w->txtFrequ);

    // 60 Hz needs the 100 Hz range.
    param(61).setIValue(600);
    // Reopening with -1 reloads from the set: the 60.0 Hz corner is above 50, so the next range,
    // 100, is chosen.
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", -1));
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("100"));
    // Neither open raised a message or a beep.
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(GraphWindows, VfVoltageSpinStepsTenVoltsWithinItsLimits)
{
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(60)));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // One step raises 400 V by 10 to 410. The ten steps that follow would reach 510, but they stop
    // at P60's maximum of 480.
    clickSpin(w->spnVoltage, true);
    EXPECT_EQ(w->txtVoltage->text(), QStringLiteral("410"));
    for (int i = 0; i < 10; ++i)
        clickSpin(w->spnVoltage, true);
    EXPECT_EQ(w->txtVoltage->text(), QStringLiteral("480"));
    // The graph's voltage follows the box, while boost and corner, checked next, stay as loaded.
    EXPECT_FLOAT_EQ(w->Graph().rVoltage(), 480);
    // The curve keeps its shape.
    EXPECT_FLOAT_EQ(w->Graph().rBoost(), 2);
    EXPECT_FLOAT_EQ(w->Graph().rFrequ(), 50);
    // A typed voltage is clipped; a text that is no number is not taken.
    type(w->txtVoltage, QStringLiteral("20"), w->pic1);
    EXPECT_EQ(w->txtVoltage->text(), QStringLiteral("50"));
    type(w->txtVoltage, QStringLiteral("volt"), w->pic1);
    EXPECT_EQ(w->txtVoltage->text(), QStringLiteral("50"));
}

// A voltage not read moves by neither spin button: a step from the 0 it
// opens with, raised to the minimum of 50 V, would show 50 V, which Apply
// then wrote.
TEST_F(GraphWindows, VfVoltageNotReadMovesByNoSpin)
{
    // P60 opens flagged as not read.
    param(60).setFValueRead(false);
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(60)));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    clickSpin(w->spnVoltage, true);
    clickSpin(w->spnVoltage, false);
    // After one step up and one step down, the box still shows the not-read state.
    EXPECT_TRUE(modParamSet::ShowsNotRead(w->txtVoltage));
}

TEST_F(GraphWindows, VfBoostsAreDraggedAndSwitchedWhereTheyOverlap)
{
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(62)));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    // Boost 2 and dynamic boost 0 lie on one point: the right button
    // switches to the dynamic boost, which the left button then drags.
    QTest::mouseClick(pic, Qt::RightButton, Qt::NoModifier, at(pic, 0, 2));
    // A right click where boost and dynamic boost meet selects handle 2.
    EXPECT_EQ(w->Graph().iSelHandle(), 2);
    drag(pic, {0, 2}, {0, 12.3f});
    // Only the selected handle moved: the dynamic boost changed and the boost stayed at 2.0.
    EXPECT_EQ(w->txtDynBoost->text(), QStringLiteral("10.5"));
    EXPECT_EQ(w->txtBoost->text(), QStringLiteral("2.0"));
    // The corner follows the pointer within the range.
    drag(pic, {50, 50}, {33.4f, 50});
    EXPECT_EQ(w->txtFrequ->text(), QStringLiteral("33.0"));
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("50"));
    // Over the corner's vertical line, the pointer becomes a horizontal-resize cursor.
    QTest::mouseMove(pic, at(pic, 33, 80));
    EXPECT_EQ(pic->cursor().shape(), Qt::SizeHorCursor);
}

// The first open returns with the guard released, so the guard does not outlast a successful
// DoConfig.
TEST_F(GraphWindows, VfRefusedDoConfigAndFailedFillsReleaseTheGuard)
{
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(61)));
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    // A second open is refused and reports only by a beep.
    EXPECT_FALSE(open<frmUfPerCurve>("frmUfPerCurve", obj(62)));
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(modWinUtil::ConfigBusy());   // still the other holder's
    // The guard is cleared by hand, so the next open is not refused for the same reason.
    modWinUtil::ConfigBusy(false);

    // Without P63, binding the dynamic boost fails while the window fills.
    remove(63);
    // The answers below are queued in the order the three messages come, and the count starts
    // after the calls already recorded.
    const qsizetype before = prompt->calls().size();   // the two beeps
    prompt->answerMsgBox(Mb::OK);       // binding P63: no such parameter
    prompt->answerMsgBox(Mb::OK);       // GetParamToRealInput's report
    prompt->answerMsgBox(Mb::Cancel);   // "Getting Dyn. Boost"
    // Cancel on the last message makes the open fail. Exactly three messages follow, the last
    // being the DoConfig error that names the failed step.
    EXPECT_FALSE(open<frmUfPerCurve>("frmUfPerCurve", -1));
    ASSERT_EQ(prompt->calls().size(), before + 3);
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Error (10000) in Module DoConfig:")));
    EXPECT_TRUE(prompt->calls().last().text.contains(QStringLiteral("Getting Dyn. Boost")));
    // The failed fill leaves the guard free for the next open.
    EXPECT_FALSE(modWinUtil::ConfigBusy());
}

TEST_F(GraphWindows, ApplyThatGathersNothingReleasesItsGuard)
{
    ASSERT_TRUE(open<frmUfPerCurve>("frmUfPerCurve", obj(61)));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    // The voltage's parameter is gone from the set by the time of the apply.
    remove(60);
    prompt->answerMsgBox(Mb::Cancel);
    // The one message offers to ignore, and answering Cancel keeps the window loaded with the
    // apply guard released.
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("(Press OK to Ignore)")));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_FALSE(modWinUtil::ApplyBusy());
}

// ---------------------------------------------------------------- DC brake

TEST_F(GraphWindows, DCBrakeFocusesTheDurationForP80AndWritesTheScaleInItsFormat)
{
    // Opening through P80 focuses the duration box.
    ASSERT_TRUE(open<frmDCBrake>("frmDCBrake", obj(80)));
    auto *w = window<frmDCBrake>("frmDCBrake");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DC Brake"));
    EXPECT_EQ(w->focusWidget(), w->txtTime);
    // The scale box carries P80's tag, so it is formatted like the duration, with one decimal
    // ("2.0").
    EXPECT_EQ(modParamSet::ControlTag(w->txtScale), QString::number(obj(80)));
    EXPECT_EQ(modParamSet::ControlTag(w->txtAmplitude), QString::number(obj(81)));
    EXPECT_EQ(w->lblTime->text(), QStringLiteral("Description 80"));
    EXPECT_EQ(w->lblAmplitude->text(), QStringLiteral("Description 81"));
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("2.0"));
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("20.0"));
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("2.0"));
    // Reopening the loaded window through P81 moves the focus to the amplitude.
    ASSERT_TRUE(open<frmDCBrake>("frmDCBrake", obj(81)));
    EXPECT_EQ(w->focusWidget(), w->txtAmplitude);
}

// A window whose rows take the parameters' descriptions (long in German)
// grows when it opens: it opens whole in the main window, centred at the
// size it opens with, not at the size its load texts gave it.
TEST_F(GraphWindows, AWindowGrownByItsDescriptionsOpensWholeInTheMainWindow)
{
    const struct {
        const char *name;
        int par;
    } windows[] = {{"frmDCBrake", 80}, {"frmUfPerCurve", 62}, {"frmAnalogInpGrf", 30}, {"frmTestGenerator", 231}};
    // Each window runs in its own main window, and all windows are unloaded after each run, so one
    // run's layout cannot affect the next.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        // The long texts are set before DoConfig, so each row grows when the window loads its
        // descriptions.
        for (int par : {80, 81, 62, 63, 30, 31, 231, 232, 233})
            param(par).setSDescription(QStringLiteral("Dauer der Gleichstrombremse %1").arg(par));
        auto *main = new frmMain;
        main->resize(800, 600);
        main->show();
        int32_t object = obj(w.par);
        // DoConfig is called directly, so the window opens inside this main window's MDI area.
        ASSERT_TRUE(gConfigWindows.Item(QString::fromLatin1(w.name))->DoConfig(object));
        // Lets the pending show and resize events run before the frame's geometry is read.
        QCoreApplication::processEvents();
        QMdiSubWindow *frame = main->mdiArea()->subWindowList().value(0);
        ASSERT_NE(frame, nullptr);
        const QRect client = main->mdiArea()->viewport()->rect();
        EXPECT_GE(frame->x(), 0);
        EXPECT_LE(frame->geometry().right(), client.right());
        // The frame is centred in the client area. The tolerance of one pixel allows for the
        // integer halving of an odd width difference.
        EXPECT_LE(qAbs(frame->x() - (client.width() - frame->width()) / 2), 1);
        gConfigWindows.UnloadAll();
        delete main;
        // Runs the deferred deletions of the unloaded windows before the next main window is made.
        runDeletions();
    }
}

TEST_F(GraphWindows, DCBrakeSpinButtonsAndTypedDuration)
{
    ASSERT_TRUE(open<frmDCBrake>("frmDCBrake", -1));
    auto *w = window<frmDCBrake>("frmDCBrake");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // One amplitude step adds 0.1 (20.0 to 20.1) and selects the amplitude handle, 2.
    clickSpin(w->spnAmplitude, true);
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("20.1"));
    EXPECT_EQ(w->Graph().iSelHandle(), 2);
    clickSpin(w->spnTime, true);
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("2.1"));
    // A duration of 2.1 s no longer fits the 2.0 s scale, so the scale rises to 5.0, and the
    // duration handle, 1, is selected.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("5.0"));
    EXPECT_EQ(w->Graph().iSelHandle(), 1);
    // Two steps down take the scale from 5.0 to 2.0 to 1.0, and the duration is held within it at
    // 1.0.
    clickSpin(w->spnScale, false);
    clickSpin(w->spnScale, false);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("1.0"));
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("1.0"));
    // A typed 25 s raises the scale to 50.0.
    type(w->txtTime, QStringLiteral("25"), w->pic1);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("50.0"));
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("25.0"));
    // The amplitude stops at its parameter's limit.
    type(w->txtAmplitude, QStringLiteral("39.95"), w->pic1);
    // Starting just under 40.0 %, one step up stops at P81's maximum of 40.0.
    clickSpin(w->spnAmplitude, true);
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("40.0"));
}

TEST_F(GraphWindows, DCBrakeTopEdgeIsDraggedInHalfPercents)
{
    ASSERT_TRUE(open<frmDCBrake>("frmDCBrake", -1));
    auto *w = window<frmDCBrake>("frmDCBrake");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    // Over the amplitude's top edge at 1 s, the pointer becomes a vertical-resize cursor.
    QTest::mouseMove(pic, at(pic, 1, 20));
    EXPECT_EQ(pic->cursor().shape(), Qt::SizeVerCursor);
    drag(pic, {1, 20}, {1, 12.3f});
    // Dragging the edge to 12.3 shows 12.5, on the half-percent grid.
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("12.5"));
    // The drag at 2 s grabs the right edge, and releasing it at 1.33 s shows 1.3.
    drag(pic, {2, 5}, {1.33f, 5});
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("1.3"));
}

// ------------------------------------------------------- analog input

TEST_F(GraphWindows, AnalogInputOpensThePairOfItsParameter)
{
    // P31 opens the speed pair, so the 0-V row is bound to P30 and the 10-V row to P31, with focus
    // on the row of the parameter it was opened for.
    ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(31)));
    auto *w = window<frmAnalogInpGrf>("frmAnalogInpGrf");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Analog Input"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtValue[0]), QString::number(obj(30)));
    EXPECT_EQ(modParamSet::ControlTag(w->txtValue[1]), QString::number(obj(31)));
    EXPECT_EQ(w->txtValue[1]->text(), QStringLiteral("3000"));
    EXPECT_EQ(w->lblSpd10V->text(), QStringLiteral("Description 31"));
    // The unit label drops the leading space of the parameter's " rpm".
    EXPECT_EQ(w->lblUnit1->text(), QStringLiteral("rpm"));
    EXPECT_EQ(w->lblAnaInpRange->text(), QStringLiteral("Description 32"));
    EXPECT_EQ(w->focusWidget(), w->txtValue[1]);
    EXPECT_EQ(w->cboAnaInpRange->count(), 3);
    EXPECT_EQ(w->RangeCode(), 1);
    // The graph maximum is P31's 9000 rpm maximum, and the speed pair sets no torque flag.
    EXPECT_FLOAT_EQ(w->Graph().rMaximum(), 9000);
    EXPECT_FALSE(w->Graph().TorqueFlag());
    // The list's choice changes the range code.
    w->cboAnaInpRange->setCurrentIndex(0);
    EXPECT_EQ(w->RangeCode(), 0);

    // The torque pair steps by 2 from a typed value.
    ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(35)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(w->Graph().TorqueFlag());
    EXPECT_EQ(w->lblUnit2->text(), QStringLiteral("%"));
    type(w->txtValue[0], QStringLiteral("7"), w->pic1);
    // From the odd typed 7, one step lands on 8 and the next on 10, so a step goes to the next
    // multiple of 2.
    clickSpin(w->spnSpeed[0], true);
    EXPECT_EQ(w->txtValue[0]->text(), QStringLiteral("8"));
    clickSpin(w->spnSpeed[0], true);
    EXPECT_EQ(w->txtValue[0]->text(), QStringLiteral("10"));
    // No message or beep came from either open or any of the edits.
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(GraphWindows, AnalogInputOffersTheReferencesForTheRange)
{
    QStringList offered;
    // The scripted dialog answers 2 and records the texts it was offered.
    prompt->answerDialog(choose(2, &offered));
    // Opening through the range parameter first asks which reference to configure, listing the
    // three analog-input references.
    EXPECT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(32)));
    EXPECT_EQ(offered, QStringList({"Configure Speed via Analog Input", "Configure Torque via Analog Input",
                                    "Configure Position via Analog Input"}));
    auto *w = window<frmAnalogInpGrf>("frmAnalogInpGrf");
    EXPECT_TRUE(w->Visible());
    // The chosen entry opens with P34 at the 0-V row.
    EXPECT_EQ(modParamSet::ControlTag(w->txtValue[0]), QString::number(obj(34)));

    prompt->answerDialog(choose(0));
    // An answer of 0 leaves the open failing.
    EXPECT_FALSE(open<frmAnalogInpGrf>("frmAnalogInpGrf", -1));
}

TEST_F(GraphWindows, AnalogInputRefusedWhileBusyKeepsItsPair)
{
    ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(30)));
    auto *w = window<frmAnalogInpGrf>("frmAnalogInpGrf");
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    // The second open is refused while the first still holds the guard.
    EXPECT_FALSE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(35)));
    EXPECT_EQ(prompt->beeps(), 1);
    // The refused open leaves the speed pair, its unit and its torque flag as they were.
    EXPECT_EQ(modParamSet::ControlTag(w->txtValue[0]), QString::number(obj(30)));
    EXPECT_EQ(w->UnitText(), QStringLiteral("rpm"));
    EXPECT_FALSE(w->Graph().TorqueFlag());
    EXPECT_TRUE(modWinUtil::ConfigBusy());
}

TEST_F(GraphWindows, AnalogInputHandleStopsAtMAndAMaximumOfZeroStillDraws)
{
    // P31's maximum is lowered to 1500 and its value set just under it, at 1480.
    param(31).setIMaximum(1500);
    param(31).setIValue(1480);
    ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(31)));
    auto *w = window<frmAnalogInpGrf>("frmAnalogInpGrf");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    // The scale top is 1.2 times the maximum: 1.2 × 1500 = 1800.
    EXPECT_FLOAT_EQ(pic->ScaleTop(), 1800);
    // Dragging to 1750 overshoots the maximum, so the handle stops at 1500.
    drag(pic, {100, 1480}, {100, 1750});
    EXPECT_EQ(w->txtValue[1]->text(), QStringLiteral("1500"));

    // M is the 10-V parameter's maximum in its own units: the stored 32000
    // of P38 with one decimal are 3200.0 revolutions, the top of the graph,
    // where a dragged handle stops.
    const struct {
        int par;
        int16_t digits;
        float m;
        const char *top;
    } fullScales[] = {
        {38, 1, 3200, "3200.0"},
        {38, 2, 320, "320.00"},
        {38, 0, 32000, "32000"},
        {35, 1, 30, "30.0"},
    };
    for (const auto &c : fullScales) {
        SCOPED_TRACE(testing::Message() << "P" << c.par << " with " << c.digits << " decimals");
        // The pair's 0-V parameter gets the same decimals as its 10-V parameter.
        param(c.par - 1).setIDigits(c.digits);
        param(c.par).setIDigits(c.digits);
        ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(c.par)));
        EXPECT_FLOAT_EQ(w->Graph().rMaximum(), c.m);
        EXPECT_FLOAT_EQ(pic->ScaleTop(), 1.2f * c.m);
        // The drag starts at the handle's current 10-V value.
        const float value = w->Graph().Value(AnalogInpGraph::Value10V);
        // The drag aims at 1.1 × M, above M but below the scale top, so the shown text is M
        // itself.
        drag(pic, {100, value}, {100, 1.1f * c.m});
        EXPECT_EQ(w->txtValue[1]->text(), QString::fromLatin1(c.top));
    }
    // Restores one decimal for P38 before the negative-maximum case below.
    param(38).setIDigits(1);

    // A stored maximum below 0: a unit scale, and no cap at M, which would
    // hold -50.0 at -100, below every value the parameter allows.
    param(38).setIMaximum(-100);
    // With one decimal, the maximum is -10.0 and the value -50.0.
    param(38).setIValue(-500);
    ASSERT_TRUE(open<frmAnalogInpGrf>("frmAnalogInpGrf", obj(38)));
    EXPECT_FLOAT_EQ(pic->ScaleTop(), 1.2f);
    EXPECT_TRUE(prompt->calls().isEmpty());
    // A step up from -50.0 shows -40.0, with no message.
    clickSpin(w->spnSpeed[1], true);
    EXPECT_EQ(w->txtValue[1]->text(), QStringLiteral("-40.0"));
}

// ------------------------------------------------------- test generator

TEST_F(GraphWindows, TestGeneratorOpensWithItsFunctionAndSignal)
{
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", obj(231)));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test Generator"));
    EXPECT_EQ(w->fraOutput->title(), QStringLiteral("Description 230"));
    EXPECT_EQ(w->lblTime->text(), QStringLiteral("Description 231"));
    EXPECT_EQ(w->lblOffset->text(), QStringLiteral("Description 232"));
    EXPECT_EQ(w->lblAmplitude->text(), QStringLiteral("Description 233"));
    // P230's value 1 selects the list entry whose text begins with "1".
    EXPECT_EQ(w->cmbFunction->currentText(), QStringLiteral("1 = Square Wave"));
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("3.00"));
    // A 3.00 s cycle opens on the 5 s rung.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("5"));
    EXPECT_EQ(w->focusWidget(), w->txtTime);

    // One step each: amplitude 50 to 60, offset 0 to -1, cycle 3.00 to 3.10 s.
    clickSpin(w->spnAmplitude, true);
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("60"));
    clickSpin(w->spnOffset, false);
    EXPECT_EQ(w->txtOffset->text(), QStringLiteral("-1"));
    clickSpin(w->spnTime, true);
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("3.10"));
    // Both levels stay within 200 %: the quantity typed gives way.
    type(w->txtOffset, QStringLiteral("150"), w->pic1);
    EXPECT_EQ(w->txtOffset->text(), QStringLiteral("140"));
    // Now the amplitude is the typed quantity: 140 + 80 > 200, so it stays at 60, with the offset
    // unchanged.
    type(w->txtAmplitude, QStringLiteral("80"), w->pic1);
    EXPECT_EQ(w->txtAmplitude->text(), QStringLiteral("60"));
    EXPECT_EQ(w->txtOffset->text(), QStringLiteral("140"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(GraphWindows, TestGeneratorUpperLevelIsGrabbedAlongItsLine)
{
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", -1));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    // At 4 s, the upper level lies at offset 0 plus amplitude 50, and hovering over it shows the
    // vertical-resize cursor.
    QTest::mouseMove(pic, at(pic, 4, 50));
    EXPECT_EQ(pic->cursor().shape(), Qt::SizeVerCursor);
    drag(pic, {4, 50}, {4, 100});
    EXPECT_EQ(w->Graph().iSelHandle(), 2);
    // To the pixel: a pixel is more than a percent here.
    EXPECT_NEAR(w->Graph().rAmplitude(), 100, 2);
    // The box shows the graph's amplitude as a plain number.
    EXPECT_EQ(w->txtAmplitude->text(), QString::number(w->Graph().rAmplitude()));
    // A drag at 3 s, above the wave, grabs the cycle handle, 1. Releasing at 1.26 s shows 1.30.
    drag(pic, {3, 150}, {1.26f, 150});
    EXPECT_EQ(w->Graph().iSelHandle(), 1);
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("1.30"));
}

TEST_F(GraphWindows, TestGeneratorWithoutAFunctionReportsAndWritesNothing)
{
    // With no text for 7, the list shows no current entry.
    param(230).setIValue(7);   // no text for it: the list chooses nothing
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", -1));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    EXPECT_EQ(w->cmbFunction->currentIndex(), -1);
    prompt->answerMsgBox(Mb::OK);
    // Apply reports the missing function once; the window stays loaded and the apply guard is
    // released.
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (10000) in Module Apply:")));
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("No function of the test generator is selected.")));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_FALSE(modWinUtil::ApplyBusy());
}

TEST_F(GraphWindows, TestGeneratorDrawsShortCyclesToTheEndOfTheTimeAxis)
{
    setValue(231, 4);   // 0.04 s, 1250 cycles on the 50 s rung
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", -1));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Five steps up take the scale from its opening rung to 50.
    for (int i = 0; i < 5; ++i)
        clickSpin(w->spnScale, true);
    ASSERT_EQ(w->txtScale->text(), QStringLiteral("50"));
    // Red between the levels (50 % and -50 %) up to the end of the axis.
    for (float t : {2.5f, 42.5f, 49.5f}) {   // between the ticks
        const QImage image = w->pic1->Image();
        const int x = at(w->pic1, t, 0).x();
        int red = 0;
        int rows = 0;
        // Scans one pixel column from 45 % down to -45 %, just inside the ±50 % levels.
        for (int y = at(w->pic1, t, 45).y(); y <= at(w->pic1, t, -45).y(); ++y, ++rows) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 200 && c.blue() < 200 ? 1 : 0;
        }
        // More than nine tenths of the column must be red; the integer division rounds the bound
        // down.
        EXPECT_GT(red, rows * 9 / 10) << t << " s";
    }
}

TEST_F(GraphWindows, TestGeneratorWithACycleOfZeroOpensAndDraws)
{
    // A minimum of 0 lets P231 hold a zero cycle.
    param(231).setIMinimum(0);
    param(231).setIValue(0);
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", -1));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    // A zero cycle opens on the smallest rung, 1, and the wave is still drawn, as two lines.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Graph().Wave(0.01).lines.size(), 2);
    // A step from there draws the shortest cycles the rung shows.
    clickSpin(w->spnTime, true);
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("0.10"));
}

// The wave is made of all three values: with the offset not read none of it
// is drawn, the upper level of the first half cycle (3 s) included, until
// the offset is read.
TEST_F(GraphWindows, TestGeneratorDrawsNoWaveOfAValueNotRead)
{
    param(232).setFValueRead(false);
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", obj(230)));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A rectangle around the 50 % level, from 0.5 s to 1 s, inside the first half cycle.
    const QRectF upperLevel(QPointF(0.5, 45), QPointF(1, 55));
    EXPECT_EQ(RedPixelsIn(*w->pic1, upperLevel), 0);
    param(232).setFValueRead(true);
    // Tells the window P232 changed, so it redraws with the offset now read.
    w->FollowParamValue(obj(232));
    EXPECT_GT(RedPixelsIn(*w->pic1, upperLevel), 0);
}

TEST_F(GraphWindows, LanguageChangeShowsThePlainTextsAgain)
{
    ASSERT_TRUE(open<frmTestGenerator>("frmTestGenerator", -1));
    // Language 2 is selected before the texts are refreshed.
    useLanguage(2);
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    // The refresh call is what rewrites the window's texts in the new language.
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Testgenerator"));
    EXPECT_EQ(w->fraOutput->title(), QStringLiteral("Ausgang"));
    EXPECT_EQ(w->lblTime->text(), QStringLiteral("Periodendauer"));
    // The DC brake window's texts follow too, without it having been opened in this test.
    auto *dc = window<frmDCBrake>("frmDCBrake");
    dc->lblVBLMTrigger_Change();
    EXPECT_EQ(dc->lblTimeScale->text(), QStringLiteral("Zeitmaßstab"));
}

} // namespace
