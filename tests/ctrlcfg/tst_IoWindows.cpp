// The output, input and position-set windows without a drive, on the sample
// parameter set 12: what they bind and show for the object asked for, their
// choice lists, the fields an input's function enables, and what leaving a
// value box does.
#include "comm/DriveObject.h"
#include "ctrlcfg/windows/frmCfgPosSet.h"
#include "ctrlcfg/windows/frmCtrlInpSel.h"
#include "ctrlcfg/windows/frmListAndVal.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "support/ConfigWindowTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Returns the tag that modParamSet keeps for a bound control. The tests compare it with key() of
// the parameter they expect the control to carry.
QString tag(const QObject *control)
{
    return modParamSet::ControlTag(control);
}

// The decimal text of DriveObject::Param(par). Bound controls are expected to carry their
// parameter in this form.
QString key(int par)
{
    return QString::number(DriveObject::Param(par));
}

class IoWindows : public ConfigWindowTest {
protected:
    // Each test starts from sample set 12 with its values initialized. The config windows are
    // gathered only after that, and the ASSERT stops the test at once if the sample set fails to
    // load.
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        ASSERT_TRUE(loadSampleSet(12));
        gParamSet->InitializeValues();
        modMain::GatherConfigWindows();
    }

    static frmListAndVal *outputs() { return window<frmListAndVal>("frmListAndVal"); }
    static frmCtrlInpSel *inputs() { return window<frmCtrlInpSel>("frmCtrlInpSel"); }
    static frmCfgPosSet *sets() { return window<frmCfgPosSet>("frmCfgPosSet"); }
    // Passes the object straight to DoConfig and returns whether the window opened. -1 names no
    // object, so the window offers its choice list instead.
    template <class T>
    static bool open(T *w, int32_t object)
    {
        return w->DoConfig(object);
    }
};

TEST_F(IoWindows, OutputOpensOnEitherParameterWithItsCaptionAndFocus)
{
    // The function list shows the stored 3 as "3 = Error". P58 holds 25 and is shown with one
    // decimal as "2.5".
    setValue(57, 3);
    setValue(58, 25);
    frmListAndVal *w = outputs();
    // Asking for the value parameter 58 opens the relay output bound to 57 and 58. The focus lands
    // on the value box because that is the row of the object asked for.
    ASSERT_TRUE(open(w, obj(58)));
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Relais Output"));
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(57));
    EXPECT_EQ(tag(w->rows->txtValue[0]), key(58));
    EXPECT_EQ(w->rows->fraList[0]->title(), QStringLiteral("Relay Output Function"));
    EXPECT_EQ(w->rows->cmbFunction[0]->toolTip(), QStringLiteral("P57"));
    EXPECT_EQ(w->rows->cmbFunction[0]->currentText(), QStringLiteral("3 = Error"));
    EXPECT_EQ(w->rows->lblParamName[0]->text(), QStringLiteral("Relay Switching Delay"));
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("2.5"));
    EXPECT_EQ(w->focusWidget(), w->rows->txtValue[0]);

    // An extension-board output is captioned without the board's suffix.
    ASSERT_TRUE(open(w, obj(571)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Output O2"));
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(551));
    EXPECT_EQ(tag(w->rows->txtValue[0]), key(571));

    // Leaving the box changes nothing: a value beyond the limits goes as typed.
    w->rows->txtValue[0]->setText(QStringLiteral("99999"));
    // leave() moves the focus out of the box. Unlike the input and position-set boxes tested
    // further down, an output value box keeps 99999 unchanged.
    leave(w->rows->txtValue[0]);
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("99999"));

    // A refused opening leaves the caption and bindings of the output shown.
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    // The bare ConfigBusy() call is expected to report false, and then DoConfig on 55 is refused
    // with a single beep while O2's caption and tags stay. ConfigBusy(false) afterwards resets the
    // state for the rest of the test.
    EXPECT_FALSE(open(w, obj(55)));
    modWinUtil::ConfigBusy(false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Output O2"));
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(551));
    EXPECT_EQ(tag(w->rows->txtValue[0]), key(571));
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST_F(IoWindows, OutputChoiceOpensTheOutputChosen)
{
    frmListAndVal *w = outputs();
    QStringList offered;
    // choose(4, &offered) scripts the next dialog to pick entry 4 and to record the texts offered.
    // Entry 4 is O2, and when an output is opened from the list, the focus goes to its function
    // list rather than its value box.
    prompt->answerDialog(choose(4, &offered));
    EXPECT_TRUE(open(w, -1));
    EXPECT_EQ(offered.size(), 5);
    EXPECT_EQ(offered[1], QStringLiteral("Configure Relay Output"));
    EXPECT_EQ(offered[3], QStringLiteral("Configure Digital Output O2 (Extension Board)"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Output O2"));
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(551));
    EXPECT_EQ(w->focusWidget(), w->rows->cmbFunction[0]);

    // An object of no output offers the list too; cancelling declines.
    prompt->answerDialog(choose(0));
    // choose(0) cancels the dialog. An object of no output (59) therefore returns false, and
    // ConfigBusy() is then expected to report false.
    EXPECT_FALSE(open(w, obj(59)));
    EXPECT_FALSE(modWinUtil::ConfigBusy());
    modWinUtil::ConfigBusy(false);
}

TEST_F(IoWindows, InputBindsItsFieldsAndEnablesThoseItsFunctionUses)
{
    setValue(42, 5);    // the input's own fixed speed: value 1
    setValue(47, 250);  // 250 rpm
    frmCtrlInpSel *w = inputs();
    // Asking for 47, value 1 of L7, binds the boxes to value 1, value 2 and the three fixed values
    // in InputBinding's field order. The fixed values 710 to 712 are set 2, so the third box is
    // named after "Position Set 3".
    ASSERT_TRUE(open(w, obj(47)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Input L7"));
    const int bound[] = {47, 52, 710, 711, 712};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tag(w->rows->txtValue[i]), key(bound[i])) << i;
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(42));
    EXPECT_EQ(tag(w->rows->cmbFunction[1]), key(612));
    EXPECT_EQ(w->rows->fraList[0]->title(), QStringLiteral("Function of Input L7"));
    EXPECT_EQ(w->rows->fraList[1]->title(), QStringLiteral("Edge Triggered Input L7"));
    EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QStringLiteral("0 = Off"));
    EXPECT_EQ(w->rows->lblParamName[0]->text(), QStringLiteral("Speed of Input L7"));
    EXPECT_EQ(w->rows->lblUnit[0]->text(), QStringLiteral(" rpm"));
    EXPECT_EQ(w->rows->lblParamName[1]->text(), QStringLiteral("Position Set of Input L7"));
    EXPECT_EQ(w->rows->lblParamName[2]->text(), QStringLiteral("Position Set 3 Target (Revolutions)"));
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("250"));
    EXPECT_EQ(w->rows->txtValue[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->fraFixVal->title(), QStringLiteral("Fixed Values"));
    // The focus goes to the first value box because the object asked for was value 1.
    EXPECT_EQ(w->focusWidget(), w->rows->txtValue[0]);

    // The function chosen decides the fields, over the whole list up to the
    // positioning functions at its end.
    QComboBox *function = w->rows->cmbFunction[0];
    // Checking the last entry makes sure the cases below run to the end of the list. They pick
    // their entries by text, so the order of the list does not matter.
    ASSERT_EQ(function->itemText(function->count() - 1), QStringLiteral("26 = Start Position Set"));
    // Each row matches InputBinding::Enabled for its code, plus codes 6 and 14, which enable
    // nothing. Choosing an entry with setCurrentIndex alone must update the boxes and the second
    // list.
    const struct {
        const char *entry;
        bool value1, value2, fixed, secondList;
    } cases[] = {
        {"0 = Not Used", false, false, false, false},
        {"5 = Fixed Speed of Input", true, false, false, false},
        {"6 = Fixed Speed 1", false, false, false, false},
        {"8 = Jog", true, false, false, false},
        {"14 = External Error", false, false, false, false},
        {"21 = Start Homing", false, false, false, true},
        {"22 = Go to Fixed Position", false, false, true, true},
        {"23 = Next Position Set", false, false, false, true},
        {"25 = Stop Positioning", false, false, false, true},
        {"26 = Start Position Set", false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const int index = function->findText(QString::fromLatin1(c.entry));
        ASSERT_GE(index, 0);
        function->setCurrentIndex(index);
        EXPECT_EQ(w->rows->txtValue[0]->isEnabled(), c.value1);
        EXPECT_EQ(w->rows->txtValue[1]->isEnabled(), c.value2);
        for (int i = 2; i < 5; ++i)
            EXPECT_EQ(w->rows->txtValue[i]->isEnabled(), c.fixed);
        EXPECT_EQ(w->rows->cmbFunction[1]->isEnabled(), c.secondList);
        EXPECT_TRUE(function->isEnabled());
    }

    // An extension-board input, opened on its second list while its function
    // uses that list.
    setValue(503, 23);
    // Function 23 uses only the second list, so asking for 543 focuses that list and leaves value
    // 1 disabled. Value 1 shows "1 = On", and no prompt appears.
    setValue(543, 1);
    ASSERT_TRUE(open(w, obj(543)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Digital Input E4 (Extension Board)"));
    const int board[] = {523, 533, 740, 741, 742};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tag(w->rows->txtValue[i]), key(board[i])) << i;
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(503));
    EXPECT_EQ(tag(w->rows->cmbFunction[1]), key(543));
    EXPECT_EQ(w->rows->fraList[1]->title(), QStringLiteral("Edge Triggered Input E4"));
    EXPECT_EQ(w->rows->cmbFunction[0]->currentText(), QStringLiteral("23 = Next Position Set"));
    QComboBox *second = w->rows->cmbFunction[1];
    // The second list offers exactly the two entries 0 = Off and 1 = On.
    ASSERT_EQ(second->count(), 2);
    EXPECT_EQ(second->itemText(0), QStringLiteral("0 = Off"));
    EXPECT_EQ(second->currentText(), QStringLiteral("1 = On"));
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(w->focusWidget(), second);
    EXPECT_EQ(w->rows->lblParamName[0]->text(), QStringLiteral("Speed of Input E4"));
    EXPECT_FALSE(w->rows->txtValue[0]->isEnabled());
    EXPECT_TRUE(prompt->calls().isEmpty());

    // A description that keeps a plain number in the second list: the list
    // stays empty after the report and is disabled, so that Apply writes
    // nothing for it.
    gParamSet->colParams().item(key(543))->setIFuncSet(-1);
    // OK acknowledges the single error report. The pointer `second`, taken before this opening,
    // sees the emptied list, so reopening reuses the same combo box.
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(open(w, obj(543)));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (9) in Module GetParamToList:")));
    EXPECT_EQ(second->count(), 0);
    EXPECT_FALSE(second->isEnabled());
}

TEST_F(IoWindows, InputChoiceOffersTheTenInputs)
{
    frmCtrlInpSel *w = inputs();
    QStringList offered;
    // Entry 7 is E2, bound through its function 501, and choosing it raises no message box.
    prompt->answerDialog(choose(7, &offered));
    EXPECT_TRUE(open(w, -1));
    EXPECT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
    ASSERT_EQ(offered.size(), 10);
    EXPECT_EQ(offered[2], QStringLiteral("Configure Digital Input L7"));
    EXPECT_EQ(offered[9], QStringLiteral("Configure Digital Input E5 (Extension Board)"));
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(501));

    // 700 belongs to no input, so the list is offered again. choose(3) then picks L7, bound
    // through its function 42.
    prompt->answerDialog(choose(3));
    EXPECT_TRUE(open(w, obj(700)));   // a fixed value opens no input
    EXPECT_EQ(tag(w->rows->cmbFunction[0]), key(42));
    prompt->answerDialog(choose(0));
    // Cancelling the list when no object was asked for returns false.
    EXPECT_FALSE(open(w, -1));
}

TEST_F(IoWindows, LeavingAValueCutsItToItsLimitsAndKeepsATextThatIsNoNumber)
{
    // Function code 5 uses value 1, so L5's box for P45 is enabled for typing.
    setValue(40, 5);
    frmCtrlInpSel *input = inputs();
    ASSERT_TRUE(open(input, obj(40)));
    frmCfgPosSet *set = sets();
    ASSERT_TRUE(open(set, obj(700)));
    // A number outside a parameter's limits is cut to the nearest limit in that parameter's
    // format, so -4000 in P700 shows "-3200.0". Numbers within the limits, an empty box, and text
    // that is no number, such as "fast" or "1,5", stay exactly as typed.
    const struct {
        QLineEdit *box;
        const char *typed;
        const char *shown;
    } cases[] = {
        {input->rows->txtValue[0], "9500", "9000"},   // P45 up to 9000 rpm
        {input->rows->txtValue[0], "-9001", "-9000"}, // and down to -9000 rpm
        {input->rows->txtValue[0], "-250", "-250"},   // within: as typed
        {input->rows->txtValue[0], "fast", "fast"},   // kept for Apply to report
        {set->rows->txtValue[0], "-4000", "-3200.0"}, // P700 from -3200.0
        {set->rows->txtValue[1], "9001", "9000"},
        {set->rows->txtValue[2], "", ""},
        {set->rows->txtValue[2], "1,5", "1,5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setText(QString::fromLatin1(c.typed));
        leave(c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
    }
    // Leaving a box never raises a prompt, even when the text is no number.
    EXPECT_TRUE(prompt->calls().isEmpty());

    // Apply reports the box without a number; Cancel ends the apply.
    prompt->answerMsgBox(Mb::Cancel);
    // After the cases, the set's third box still holds "1,5", so Apply on the set window reports
    // error 13 for it. The "fast" in the input window is not part of this apply, and ApplyBusy()
    // is then expected to report false before it is reset.
    set->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (13) in Module AddApplObjFromRealInput:")));
    EXPECT_FALSE(modWinUtil::ApplyBusy());
    modWinUtil::ApplyBusy(false);
}

TEST_F(IoWindows, PositionSetOpensOnAnyOfItsParametersAndFocusesItsRow)
{
    // P710 holds 125 and is shown with one decimal as "12.5" in the first row of set 2.
    setValue(710, 125);
    frmCfgPosSet *w = sets();
    ASSERT_TRUE(open(w, obj(700)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Position Set 1"));
    EXPECT_EQ(w->focusWidget(), w->rows->txtValue[0]);

    // 712 is row 2 of set 2, so the focus moves to the third box. Each row's tooltip names its
    // parameter, P710 to P712.
    ASSERT_TRUE(open(w, obj(712)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Position Set 3"));
    const char *names[] = {"Position Set 3 Target (Revolutions)", "Position Set 3 Speed",
                           "Position Set 3 Acceleration (rpm/s)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tag(w->rows->txtValue[i]), key(710 + i));
        EXPECT_EQ(w->rows->lblParamName[i]->text(), QString::fromLatin1(names[i]));
        EXPECT_EQ(w->rows->txtValue[i]->toolTip(), QStringLiteral("P%1").arg(710 + i));
    }
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w->rows->lblUnit[1]->text(), QStringLiteral(" rpm"));
    EXPECT_EQ(w->focusWidget(), w->rows->txtValue[2]);

    // The fourth parameter opens the set and leaves the focus where it was.
    w->rows->txtValue[1]->setFocus();
    // 713 opens set 2 again but moves no focus, so the box focused by hand keeps it.
    ASSERT_TRUE(open(w, obj(713)));
    EXPECT_EQ(w->focusWidget(), w->rows->txtValue[1]);

    QStringList offered;
    // Entry 5 is set index 4, so its third box is bound to 700 + 5·4 + 2 = 722.
    prompt->answerDialog(choose(5, &offered));
    EXPECT_TRUE(open(w, -1));
    ASSERT_EQ(offered.size(), 20);
    EXPECT_EQ(offered[19], QStringLiteral("Configure Position Set 20"));
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(tag(w->rows->txtValue[2]), key(722));
    prompt->answerDialog(choose(0));
    // 798 belongs to no set, and cancelling the list offered makes open return false.
    EXPECT_FALSE(open(w, obj(798)));

    // A language change brings back the load texts until the next opening.
    useLanguage(2);
    // Calling the trigger handler directly stands for the language change. Title and unit go back
    // to their language-2 load texts, not to the caption of set 4.
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Positionssatz"));
    EXPECT_EQ(w->rows->lblUnit[0]->text(), QStringLiteral("Einheit"));
}

} // namespace
