// The PI controller window without a drive: which controller it opens for
// a parameter, the ranges it picks, the busy guard, and editing the factors
// by spin buttons, typing and mouse.
#include "ctrlcfg/windows/frmPI_Ctrl.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "platform/windows/SpinButton.h"
#include "services/globals.h"
#include "shell/modMain.h"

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

// Fixture over six gain parameters; the tests open P72 and P73 as the speed controller, P75 as the
// current controller and P78 as the flux controller.
class PICtrl : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        // The second argument counts decimals, so the raw 500 shows as 5.00 and the 50 of P73,
        // with three, as 0.050.
        gain(72, 2, 0, 10000, 500);     // 5.00
        gain(73, 3, 1, 10000, 50);      // 0.050
        gain(75, 2, 0, 10000, 15000);   // 150.00
        gain(76, 3, 1, 10000, 5);
        gain(77, 2, 0, 30000, 30000);   // 300.00
        gain(78, 3, 1, 10000, 100);
        modMain::GatherConfigWindows();
    }
    static void gain(int number, int16_t digits, int16_t min, int16_t max, int16_t value)
    {
        addParam(number, digits, min, max, value).setSDescription(QStringLiteral("Gain %1").arg(number));
    }

    // Looked up on every call, so a pointer kept by a test stays the same window across later
    // opens.
    frmPI_Ctrl *window() { return static_cast<frmPI_Ctrl *>(gConfigWindows.Item("frmPI_Ctrl")); }
    // False when DoConfig refuses, or when the user cancels a choice or an error report.
    bool open(int32_t o) { return window()->DoConfig(o); }
    // obj(par) is 0x2000 + par, so P72 becomes object 8264, the tag the tests expect on txtPI[0].
    bool openPar(int par) { return open(obj(par)); }

    // Selecting all first makes the keys replace the text; moving focus to the graph afterwards
    // makes the box give up focus, which is when the window takes, clips and ranges the typed
    // factor.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        window()->pic1->setFocus();
    }
};

TEST_F(PICtrl, OpensTheControllerOfEitherFactor)
{
    ASSERT_TRUE(openPar(73));
    frmPI_Ctrl *w = window();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Speed Controller"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtPI[0]), QStringLiteral("8264"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtPI[1]), QStringLiteral("8265"));
    EXPECT_EQ(w->lblPFactor->text(), QStringLiteral("Gain 72"));
    EXPECT_EQ(w->lblIFactor->text(), QStringLiteral("Gain 73"));
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->txtPI[1]->text(), QStringLiteral("0.050"));
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtPIRange[1]->text(), QStringLiteral("5"));
    // Focus goes to the box of the parameter that was asked for.
    EXPECT_EQ(w->focusWidget(), w->txtPI[1]);
    EXPECT_TRUE(w->txtPIRange[0]->isReadOnly());

    ASSERT_TRUE(openPar(75));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Current Controller"));
    // P 150.00 gets range 200, as 5.00 got range 5.
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("200"));
    ASSERT_TRUE(openPar(78));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Flux Controller"));
    // 300 is beyond the top range: drawn at 150 %.
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("200"));
    EXPECT_FLOAT_EQ(w->Graph().YP(), 150);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(PICtrl, OtherObjectsOfferTheChoiceOfController)
{
    QStringList offered;
    prompt->answerDialog(choose(0, &offered));
    // Object -1 is no gain parameter, so the controller is offered for choice; answer 0 ends
    // DoConfig with false and the window stays hidden.
    EXPECT_FALSE(open(-1));
    EXPECT_EQ(offered, QStringList({"Configure Speed Controller", "Configure Current Controller",
                                    "Configure Flux Controller"}));
    EXPECT_FALSE(window()->Visible());

    // P74 belongs to no controller.
    prompt->answerDialog(choose(3));
    // Answer 3 picks the third offer, the flux controller.
    EXPECT_TRUE(openPar(74));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Configure Flux Controller"));
}

TEST_F(PICtrl, RefusedDoConfigLeavesTheOpenWindowAsItIs)
{
    ASSERT_TRUE(openPar(72));
    frmPI_Ctrl *w = window();
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    // The open window keeps every text it showed for P72; the refusal only beeps, once.
    EXPECT_FALSE(openPar(77));
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Speed Controller"));
    EXPECT_EQ(modParamSet::ControlTag(w->txtPI[0]), QStringLiteral("8264"));
    EXPECT_EQ(w->lblPFactor->text(), QStringLiteral("Gain 72"));
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("5.00"));
    EXPECT_TRUE(modWinUtil::ConfigBusy());
}

TEST_F(PICtrl, FailedFactorIsReportedAndCancelEndsDoConfig)
{
    // Emptying the set and adding back only P72 leaves P73 missing, which gives the three reports
    // scripted below, in that order.
    gParamSet->colParams() = ParamCollection();
    gain(72, 2, 0, 10000, 500);
    prompt->answerMsgBox(Mb::OK);       // the DoConfig's report for P73 is missing
    prompt->answerMsgBox(Mb::OK);       // GetParamToRealInput's report
    prompt->answerMsgBox(Mb::Cancel);   // "Getting PI Setting"
    EXPECT_FALSE(openPar(72));
    ASSERT_EQ(prompt->calls().size(), 3);
    // Cancelling the last report ends DoConfig: false, no visible window, and the busy flag
    // cleared.
    EXPECT_TRUE(prompt->calls()[2].text.startsWith(QStringLiteral("Error (10000) in Module DoConfig:")));
    EXPECT_TRUE(prompt->calls()[2].text.contains(QStringLiteral("Getting PI Setting")));
    EXPECT_FALSE(window()->Visible());
    EXPECT_FALSE(modWinUtil::ConfigBusy());
}

TEST_F(PICtrl, SpinButtonsStepFactorsAndRanges)
{
    ASSERT_TRUE(openPar(72));
    frmPI_Ctrl *w = window();
    clickSpin(w->spnPI[0], false);
    // One step down takes the P factor from 5.00 to 4.90.
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("4.90"));
    // The I range's spin button moves the I range, whatever was selected.
    clickSpin(w->spnRange[1], true);
    EXPECT_EQ(w->Graph().iSelHandle(), 2);
    EXPECT_EQ(w->txtPIRange[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("5"));
    clickSpin(w->spnRange[0], false);
    clickSpin(w->spnRange[0], false);
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("2"));
    // Shrinking the P range to 2 clips the 4.90 factor to the range top, 2.00.
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("2.00"));
    // The I factor stops at its parameter's minimum.
    for (int i = 0; i < 3; ++i)
        clickSpin(w->spnPI[1], false);
    // 0.001 is P73's minimum of 1 at three decimals; a third step cannot go below it.
    EXPECT_EQ(w->txtPI[1]->text(), QStringLiteral("0.001"));
}

TEST_F(PICtrl, TypedFactorIsClippedAndWidensItsRange)
{
    ASSERT_TRUE(openPar(72));
    frmPI_Ctrl *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w->txtPI[0], QStringLiteral("33.333"));
    // Rounded to the two decimals of P72, and its range is widened from 5 to 50 to hold it.
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("33.33"));
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("50"));
    type(w->txtPI[0], QStringLiteral("250"));
    // 250 is beyond P72's maximum of 10000, which is 100.00, so it is clipped there.
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->txtPIRange[0]->text(), QStringLiteral("100"));
    type(w->txtPI[0], QStringLiteral("none"));
    // Text that is no number leaves the last factor in place.
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("100.00"));
    // A typed factor is taken before a spin button steps it.
    w->txtPI[1]->setFocus();
    w->txtPI[1]->selectAll();
    QTest::keyClicks(w->txtPI[1], QStringLiteral("2"));
    clickSpin(w->spnPI[1], true);
    // The typed 2 is taken first, and the step up then gives 2.100.
    EXPECT_EQ(w->txtPI[1]->text(), QStringLiteral("2.100"));
}

TEST_F(PICtrl, DraggingTheIHandleKeepsThePJump)
{
    ASSERT_TRUE(openPar(72));   // P 5 in range 5: yP = 100; I 0.05: yPI = 101
    frmPI_Ctrl *w = window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    GraphPicture *pic = w->pic1;
    const auto at = [pic](float x, float y) { return pic->ToPixel(x, y).toPoint(); };
    QTest::mouseMove(pic, at(100, 101));
    EXPECT_EQ(pic->cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, at(100, 101));
    EXPECT_EQ(w->Graph().iDragHandle(), 2);
    QTest::mouseMove(pic, at(100, 152));
    EXPECT_EQ(w->txtPI[1]->text(), QStringLiteral("2.600"));
    QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, at(100, 152));
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("5.00"));
    QTest::mouseMove(pic, at(50, 20));
    // Away from every handle the cursor is the plain arrow again.
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PICtrl, LanguageChangeShowsThePlainTexts)
{
    ASSERT_TRUE(openPar(75));
    useLanguage(2);
    // Called directly so that the open window takes up the newly chosen language; the title
    // becomes the plain "PI-Regelung" in place of the controller's name.
    window()->lblVBLMTrigger_Change();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("PI-Regelung"));
    EXPECT_EQ(window()->lblPFactor->text(), QStringLiteral("P-Faktor:"));
    EXPECT_EQ(window()->lblIRange->text(), QStringLiteral("I-Bereich:"));
}

} // namespace
