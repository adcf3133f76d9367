// The ramps window without a drive: which ramps it opens for a parameter,
// the times it shows for the drive's values, the busy guard, and editing by
// spin buttons, typing, keys and mouse.
#include "ctrlcfg/windows/frmAccDec.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "platform/windows/SpinButton.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "CurvePixels.h"
#include "support/ConfigWindowTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class AccDec : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        addParam(1, 2, 1, 30000, 500);      // 5.00 s
        addParam(2, 2, 1, 30000, 300);      // 3.00 s
        addParam(6, 0, 1, 9000, 1000);
        addParam(7, 0, 1, 9000, 1000);
        addParam(90, 3, 0, 10000, 50);      // 0.050 s
        addParam(603, 0, 1, 30000, 20);     // 0.5 s at 1000 rpm
        addParam(604, 0, 1, 30000, 40);     // 0.25 s
        modMain::GatherConfigWindows();
    }

    // Looks the window up by name in the list that GatherConfigWindows filled in SetUp; the
    // static_cast holds only while that entry is a frmAccDec.
    frmAccDec *window() { return static_cast<frmAccDec *>(gConfigWindows.Item("frmAccDec")); }
    // DoConfig returns whether the window opened for the object; the tests use it as the success
    // of the request.
    bool open(int32_t o) { return window()->DoConfig(o); }
    bool openPar(int par) { return open(obj(par)); }

    // Types text into a box as a user does and leaves it for the graph.
    void type(QLineEdit *box, const QString &text)
    {
        // The focus and the select-all make the typed keys replace the old text, as a user
        // retyping the box would.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void leave(QLineEdit *box)
    {
        Q_UNUSED(box);
        // Moving the focus to the graph picture is what ends the edit of the box; the box argument
        // itself is not used.
        window()->pic1->setFocus();
    }
};

TEST_F(AccDec, OpensTheRampSetOfItsParameter)
{
    ASSERT_TRUE(openPar(2));
    frmAccDec *w = window();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Velocity Ramps"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtTime[0]), QStringLiteral("8193"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtTime[1]), QStringLiteral("8194"));
    // Four decimals right after opening; the times refer to 1000 rpm.
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("3.0000"));
    EXPECT_EQ(w->txtRefSpeed->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0.050"));
    EXPECT_TRUE(w->txtSRamp->isEnabled());
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("10"));
    EXPECT_EQ(w->Graph().iSelHandle(), 1);
    EXPECT_EQ(w->focusWidget(), w->txtTime[1]);
    // A ramp parameter opens its ramp set directly, with no choice or message shown.
    EXPECT_TRUE(prompt->calls().isEmpty());

    // The same window serves the positioning ramps.
    ASSERT_TRUE(openPar(603));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Positioning Ramps"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtTime[0]), QStringLiteral("8795"));
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("0.5000"));
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("0.2500"));
    // The positioning ramps have no S-ramp: the box shows 0 and neither it nor its spin button can
    // be used.
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->txtSRamp->isEnabled());
    EXPECT_FALSE(w->spnSRamp->isEnabled());
    // Times of 0.5 s and 0.25 s fit a scale of 1 s.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("1"));
}

TEST_F(AccDec, TimesForTheReferenceSpeedOfTheDrive)
{
    setValue(6, 2000);
    setValue(7, 0);   // taken as 1 instead of failing
    setValue(2, 3);
    ASSERT_TRUE(openPar(1));
    // P1's 5.00 s at 1000 rpm becomes 5.00 × 1000 / 2000 = 2.5 s at P6's 2000 rpm.
    EXPECT_EQ(window()->txtTime[0]->text(), QStringLiteral("2.5000"));
    // P2's 3 is 0.03 s; with P7 taken as 1 it becomes 0.03 × 1000 / 1 = 30 s, and the scale grows
    // to 100 to hold it.
    EXPECT_EQ(window()->txtTime[1]->text(), QStringLiteral("30.0000"));
    EXPECT_EQ(window()->txtScale->text(), QStringLiteral("100"));
}

TEST_F(AccDec, OtherObjectsOfferTheChoiceOfRamps)
{
    QStringList offered;
    // Answering 0 picks no ramp set, so DoConfig fails, the window stays hidden and the offered
    // titles are recorded.
    prompt->answerDialog(choose(0, &offered));
    EXPECT_FALSE(openPar(3));
    EXPECT_EQ(offered, QStringList({"Configure Velocity Ramps", "Configure Positioning Ramps"}));
    EXPECT_FALSE(window()->Visible());

    // Answer 2 picks the second title offered, the positioning ramps.
    prompt->answerDialog(choose(2));
    EXPECT_TRUE(open(-1));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Configure Positioning Ramps"));
}

TEST_F(AccDec, RefusedDoConfigLeavesTheOpenWindowAsItIs)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    // Asking for the positioning ramps while the velocity ramps are open is refused with one beep;
    // everything checked below is still P1's.
    EXPECT_FALSE(openPar(603));
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Velocity Ramps"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtTime[0]), QStringLiteral("8193"));
    EXPECT_EQ(w->Graph().iRampKind(), AccDecGraph::VelocityRamps);
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("5.0000"));
    EXPECT_TRUE(w->txtSRamp->isEnabled());
    // The refusal did not release the guard it did not take.
    EXPECT_TRUE(modWinUtil::ConfigBusy());
    // Cleared by hand so the same request can be made again; this time it opens.
    modWinUtil::ConfigBusy(false);
    EXPECT_TRUE(openPar(603));
}

TEST_F(AccDec, FailedSRampReadIsReportedAndCancelEndsDoConfig)
{
    // The collection is rebuilt without P90, so reading the S-ramp fails; the two answers are
    // given in the order the boxes come.
    gParamSet->colParams() = ParamCollection();
    addParam(1, 2, 1, 30000, 500);
    addParam(2, 2, 1, 30000, 300);
    addParam(6, 0, 1, 9000, 1000);
    addParam(7, 0, 1, 9000, 1000);
    prompt->answerMsgBox(Mb::OK);       // GetParamToRealInput's report
    prompt->answerMsgBox(Mb::Cancel);   // "Getting S-Ramp"
    EXPECT_FALSE(openPar(1));
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_TRUE(prompt->calls()[1].text.startsWith(QStringLiteral("Error (10000) in Module DoConfig:")));
    EXPECT_TRUE(prompt->calls()[1].text.contains(QStringLiteral("Getting S-Ramp")));
    EXPECT_FALSE(window()->Visible());
    // Cancel in the error box ends DoConfig and leaves the guard free.
    EXPECT_FALSE(modWinUtil::ConfigBusy());
    // Cleared again so that a failed expectation above cannot leave later tests blocked.
    modWinUtil::ConfigBusy(false);
}

TEST_F(AccDec, SpinButtonsShortenDownAndLengthenUp)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    // At scale 10 one step is 0.2 s: 5.00 goes to 4.80, and after any edit the boxes show two
    // decimals, not four.
    clickSpin(w->spnTime[0], false);
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("4.80"));
    clickSpin(w->spnTime[1], false);
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("2.80"));
    // Stepping the deceleration time also selects its handle in the graph.
    EXPECT_EQ(w->Graph().iSelHandle(), 2);
    clickSpin(w->spnTime[1], true);
    clickSpin(w->spnTime[1], true);
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("3.20"));
    clickSpin(w->spnScale, false);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("5"));
    // The acceleration time is cut to half the new scale, 5 / 2 = 2.50, as the deceleration starts
    // right of that half.
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("2.50"));
    clickSpin(w->spnScale, true);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("10"));
}

TEST_F(AccDec, TypedTimeIsTakenBeforeASpinStep)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    // The focus checks and key clicks below rely on the window being the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w->txtTime[0], QStringLiteral("7"));
    // The spin button leaves the focus in the box; its step starts from 7.
    clickSpin(w->spnTime[0], true);
    EXPECT_EQ(QApplication::focusWidget(), w->txtTime[0]);
    EXPECT_FLOAT_EQ(w->Graph().rAccTime(), 7.5f);
    // A time of 7.5 s no longer fits scale 10, so the scale grows to 20.
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("20"));
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("7.50"));

    // Typed and left: the scale grows, nothing is rounded.
    type(w->txtTime[1], QStringLiteral("33.333"));
    leave(w->txtTime[1]);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("100"));
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("33.33"));
    // A text that is no number is not taken.
    type(w->txtTime[1], QStringLiteral("x"));
    leave(w->txtTime[1]);
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("33.33"));
}

TEST_F(AccDec, SRampStepsWithItsValue)
{
    ASSERT_TRUE(openPar(90));
    frmAccDec *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The step follows the value: at 0.050 it is 0.002 s both ways, while 0.048 and 0.049 step up
    // by 0.001.
    clickSpin(w->spnSRamp, false);
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0.048"));
    clickSpin(w->spnSRamp, true);
    clickSpin(w->spnSRamp, true);
    // 0.048 steps by 0.001, then 0.049 by 0.001, to 0.050 ...
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0.050"));
    clickSpin(w->spnSRamp, true);
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0.052"));
    // Typed above its parameter's limit: cut to 10 s.
    type(w->txtSRamp, QStringLiteral("12"));
    leave(w->txtSRamp);
    // P90 allows at most 10000 thousandths, so 12 is cut to 10.000.
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("10.000"));
    // A step up at the limit leaves the value at 10.000.
    clickSpin(w->spnSRamp, true);
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("10.000"));
}

TEST_F(AccDec, ReferenceSpeedKeepsTheLastWholeNumber)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A whole number is taken by the graph while typing, without leaving the box.
    type(w->txtRefSpeed, QStringLiteral("2000"));
    EXPECT_EQ(w->Graph().lRefSpeed(), 2000);
    // Retyping: the box may be empty meanwhile; what is not a speed is not taken.
    type(w->txtRefSpeed, QStringLiteral("abc"));
    EXPECT_EQ(w->Graph().lRefSpeed(), 2000);
    // Leaving a box that holds no speed puts the last taken speed back into it.
    leave(w->txtRefSpeed);
    EXPECT_EQ(w->txtRefSpeed->text(), QStringLiteral("2000"));
    type(w->txtRefSpeed, QStringLiteral("0"));
    clickSpin(w->spnRefSpeed, true);
    EXPECT_EQ(w->txtRefSpeed->text(), QStringLiteral("5000"));
    clickSpin(w->spnRefSpeed, true);
    clickSpin(w->spnRefSpeed, true);
    EXPECT_EQ(w->txtRefSpeed->text(), QStringLiteral("8000"));
    type(w->txtRefSpeed, QStringLiteral("3"));
    clickSpin(w->spnRefSpeed, false);
    clickSpin(w->spnRefSpeed, false);
    clickSpin(w->spnRefSpeed, false);
    // The steps never took the speed below 1, and the graph follows the box.
    EXPECT_EQ(w->txtRefSpeed->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Graph().lRefSpeed(), 1);
}

TEST_F(AccDec, GraphTakesKeysOnlyWhileItHasTheFocus)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtTime[0]->setFocus();
    // While a text box has the focus, arrow keys only move its cursor; the acceleration time stays
    // 5.
    QTest::keyClick(w->txtTime[0], Qt::Key_Right);
    EXPECT_FLOAT_EQ(w->Graph().rAccTime(), 5);
    EXPECT_FALSE(w->Graph().KeyPreview());

    // A click in the picture gives it the focus, turns on the key preview and fills the marker of
    // handle 1.
    QTest::mouseClick(w->pic1, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), w->pic1);
    EXPECT_TRUE(w->Graph().KeyPreview());
    EXPECT_TRUE(w->Graph().MarkerFilled(1));
    // Left takes one 0.2 s step off the selected acceleration time.
    QTest::keyClick(w->pic1, Qt::Key_Left);
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("4.80"));
    // Space moves the selection to the other handle; Right then takes 0.2 s off the deceleration
    // time.
    QTest::keyClick(w->pic1, Qt::Key_Space);
    QTest::keyClick(w->pic1, Qt::Key_Right);
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("2.80"));
    // PageUp raises the scale from 10 to 20.
    QTest::keyClick(w->pic1, Qt::Key_PageUp);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("20"));
}

TEST_F(AccDec, DraggingAHandleWithTheMouse)
{
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    // Turns graph coordinates (seconds, percent of full scale) into pixel points within the
    // picture.
    const auto at = [pic](float x, float y) { return pic->ToPixel(x, y).toPoint(); };
    // The scale is 10 s; handle 1 ends the acceleration at 5 s.
    QTest::mouseMove(pic, at(5, 50));
    // Over a handle the pointer shows that it can be dragged sideways.
    EXPECT_EQ(pic->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, at(5, 30));
    EXPECT_EQ(w->Graph().iDragHandle(), 1);
    // Dragging to 2.45 s shows 2.40, a whole number of 0.2 s steps.
    QTest::mouseMove(pic, at(2.45f, 30));
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("2.40"));
    QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, at(2.45f, 30));
    // Releasing the button ends the drag; 0 means no handle is being dragged.
    EXPECT_EQ(w->Graph().iDragHandle(), 0);
    QTest::mouseMove(pic, at(8, 40));
    // Away from every handle the pointer is the plain arrow again.
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);
}

// P1 not read: the acceleration time shows so, its spin button moves
// nothing and nothing of it is drawn, neither the ramp up, the top of the
// ramp nor its handle; the S-ramp not read is not stepped either. Once P1
// is read the time shows; a time typed over "not read" is the user's and
// stays when P1 is read, also before the box is left.
TEST_F(AccDec, ATimeNotReadMovesByNoSpinAndShowsOnceRead)
{
    // Both are marked not read before opening, so DoConfig finds them so.
    param(1).setFValueRead(false);
    param(90).setFValueRead(false);
    ASSERT_TRUE(openPar(1));
    frmAccDec *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->txtTime[0]->text(), QString());
    EXPECT_EQ(w->txtTime[0]->placeholderText(), QStringLiteral("not read"));
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("3.0000"));
    EXPECT_EQ(w->txtSRamp->text(), QString());
    EXPECT_EQ(w->txtSRamp->placeholderText(), QStringLiteral("not read"));
    clickSpin(w->spnTime[0], true);
    clickSpin(w->spnSRamp, true);
    EXPECT_EQ(w->txtTime[0]->text(), QString());
    EXPECT_EQ(w->txtSRamp->text(), QString());
    EXPECT_FALSE(w->Graph().HandleShown(AccDecGraph::AccHandle));
    // The deceleration starts right of half the scale.
    const float r = w->Graph().ScaleValue();
    // Reaches from just left of zero to 0.4 of the scale, above and below the full height, so it
    // holds the ramp up and its top but none of the deceleration.
    const QRectF accPart(QPointF(-0.03f * r, -10), QPointF(0.4f * r, AccDecGraph::FullScale + 10));
    EXPECT_EQ(RedPixelsIn(*w->pic1, accPart), 0);

    // Sets the read flag and tells the window of the change, as a read from the drive would.
    const auto read = [w](int par, bool read) {
        param(par).setFValueRead(read);
        w->FollowParamValue(obj(par));
    };
    // With two decimals, 700 is 7.00 s once P1 is read.
    setValue(1, 700);
    read(1, true);
    read(90, true);
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("7.00"));
    EXPECT_EQ(w->txtSRamp->text(), QStringLiteral("0.050"));
    EXPECT_TRUE(w->Graph().HandleShown(AccDecGraph::AccHandle));
    EXPECT_GT(RedPixelsIn(*w->pic1, accPart), 0);

    read(1, false);
    EXPECT_EQ(w->txtTime[0]->text(), QString());
    type(w->txtTime[0], QStringLiteral("4"));
    read(1, true);
    // The typed text stays as typed while the box keeps the focus, even after P1 is read.
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("4"));
    leave(w->txtTime[0]);
    // Leaving the box formats the user's 4 and passes it to the graph.
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("4.00"));
    EXPECT_FLOAT_EQ(w->Graph().rAccTime(), 4);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(AccDec, LanguageChangeSetsTheTextsAgain)
{
    ASSERT_TRUE(openPar(603));
    useLanguage(2);
    // The change handler sets every text again in the language just chosen.
    window()->lblVBLMTrigger_Change();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Beschleunigung/Verzögerung"));
    EXPECT_EQ(window()->lblAcceleration->text(), QStringLiteral("Beschleunigungszeit"));
    EXPECT_EQ(window()->cmdApply->text(), QStringLiteral("Ü&bernehmen"));
}

} // namespace
