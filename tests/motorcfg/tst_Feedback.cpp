// The feedback window without a drive, on the sample parameter set 12: the
// line count as the drive's software keeps it, the feedback-connected mark
// and the rule that keeps it, the P107 list after a language change, and a
// line count that is no number.
#include "motorcfg/windows/frmFeedback.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "support/ConfigWindowTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test starts from sample set 12 with its values initialised, software version 3120 and the
// configuration windows gathered, so window() finds the feedback window in gConfigWindows.
class Feedback : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        ASSERT_TRUE(loadSampleSet(12));
        gParamSet->InitializeValues();
        // At 3120 the line count is split over P69 and P70; the first test later drops below that
        // version.
        gSwVersion = 3120;
        modMain::GatherConfigWindows();
    }

    static frmFeedback *window() { return static_cast<frmFeedback *>(gConfigWindows.Item("frmFeedback")); }
    static bool open(int32_t object) { return window()->DoConfig(object); }
};

TEST_F(Feedback, ShowsTheFeedbackParametersAndTheLineCountOfTheDrivesSoftware)
{
    // P69 1 and P70 2345 join as 1 × 10000 + 2345 = 12345 in the line-count box. P127 250 is shown
    // with one decimal as 25.0.
    setValue(69, 1);
    setValue(70, 2345);
    setValue(107, 3);
    setValue(127, 250);
    ASSERT_TRUE(open(obj(107)));
    frmFeedback *w = window();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Feedback Options"));
    EXPECT_EQ(w->txtEncRes->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->txtEncRes->toolTip(), QStringLiteral("(P69,) P70"));
    // The box carries P70's object as its tag, while its tooltip names P69 as well.
    EXPECT_EQ(modParamSet::ControlTag(w->txtEncRes), QString::number(obj(70)));
    const char *lists[] = {"Feedback Type", "Feedback Direction and Pole Position", "Resolver Poles"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->rows->fraList[i]->title(), QString::fromLatin1(lists[i]));
        EXPECT_TRUE(w->rows->cmbFunction[i]->isEnabled());
    }
    EXPECT_EQ(w->rows->cmbFunction[1]->count(), 6);
    EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QStringLiteral("3 = Reverse, Pole Position Unknown"));
    const char *values[] = {"Feedback Angle Offset", "Feedback Zero Pulse Offset", "Feedback Signal Level"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->rows->lblParamName[i]->text(), QString::fromLatin1(values[i]));
    EXPECT_EQ(w->rows->txtValue[2]->text(), QStringLiteral("25.0"));
    // Opening for P107 puts the focus on its list, the second row.
    EXPECT_EQ(w->focusWidget(), w->rows->cmbFunction[1]);

    // Older software keeps the whole count in P70.
    gSwVersion = 3099;
    // With 3099 the box shows P70 alone, 2345, and P69 is not added.
    ASSERT_TRUE(open(obj(69)));
    EXPECT_EQ(w->txtEncRes->text(), QStringLiteral("2345"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(Feedback, RequiredFeedbackCannotBeUnticked)
{
    const struct {
        int16_t type;
        int16_t mode;
        bool connected;
        bool required;
    } cases[] = {{1, 3, false, true}, {0, 2, false, true}, {0, 5, false, true}, {0, 3, true, false},
                 {0, 1, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << c.mode);
        setValue(105, c.type);
        setValue(23, c.mode);
        gFeedbackConnected = c.connected;
        ASSERT_TRUE(open(-1));
        frmFeedback *w = window();
        // The box opens ticked when feedback is required or gFeedbackConnected is set.
        EXPECT_EQ(w->chkEncoder->isChecked(), c.required || c.connected);
        const qsizetype before = prompt->calls().size();
        // Ticking it first makes the next click an untick in every row.
        if (!w->chkEncoder->isChecked())
            w->chkEncoder->click();
        // The answer is queued before the click because the message box waits for it. Required
        // feedback gives one OK-only message and the box stays ticked; otherwise no message comes
        // and the box unticks.
        if (c.required)
            prompt->answerMsgBox(Mb::OK);
        w->chkEncoder->click();
        if (c.required) {
            ASSERT_EQ(prompt->calls().size(), before + 1);
            EXPECT_EQ(prompt->calls().last().text,
                      QStringLiteral("Feedback is required because of motor type or control mode"));
            EXPECT_EQ(prompt->calls().last().buttons, Mb::OKOnly);
            EXPECT_TRUE(w->chkEncoder->isChecked());
        } else {
            EXPECT_EQ(prompt->calls().size(), before);
            EXPECT_FALSE(w->chkEncoder->isChecked());
        }
    }

    // The mark follows the box before anything is written (here nothing can
    // be: there is no drive).
    gFeedbackConnected = true;
    // The last row left the box unticked. Apply copies that into gFeedbackConnected, then fails in
    // DoApply with error 424, and the apply guard is free again after the error.
    prompt->answerMsgBox(Mb::OK);
    window()->cmdApply->click();
    EXPECT_FALSE(gFeedbackConnected);
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Error (424) in Module DoApply:")));
    EXPECT_TRUE(applyGuardFree());
}

TEST_F(Feedback, LanguageChangeLeavesTheDirectionListDisabledWithItsPlaceholder)
{
    ASSERT_TRUE(open(-1));
    frmFeedback *w = window();
    ASSERT_TRUE(w->rows->cmbFunction[1]->isEnabled());
    useLanguage(2);
    // The language is switched first, then the window's change handler is run by hand to
    // retranslate it.
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Geberoptionen"));
    // After the change the P107 list holds only its placeholder and is disabled, while the
    // feedback-type list stays enabled.
    ASSERT_EQ(w->rows->cmbFunction[1]->count(), 1);
    EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QStringLiteral("(P107 nicht verfügbar)"));
    EXPECT_FALSE(w->rows->cmbFunction[1]->isEnabled());
    EXPECT_TRUE(w->rows->cmbFunction[0]->isEnabled());
    EXPECT_EQ(w->rows->lblUnit[0]->text(), QStringLiteral("Einheit"));

    // Opened again, the list holds the parameter's entries.
    ASSERT_TRUE(open(-1));
    EXPECT_TRUE(w->rows->cmbFunction[1]->isEnabled());
    EXPECT_EQ(w->rows->cmbFunction[1]->count(), 6);
}

TEST_F(Feedback, LineCountThatIsNoNumberEndsTheApply)
{
    ASSERT_TRUE(open(-1));
    frmFeedback *w = window();
    // Text, an empty box and 3000000000, which is above the int32_t range, each end Apply with an
    // error. After OK the window stays loaded, and the apply guard is free after each try.
    for (const char *typed : {"many", "", "3000000000"}) {
        SCOPED_TRACE(typed);
        w->txtEncRes->setText(QString::fromLatin1(typed));
        prompt->answerMsgBox(Mb::OK);
        w->cmdOK->click();
        EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Error (")));
        EXPECT_TRUE(prompt->calls().last().text.contains(QStringLiteral(") in Module Apply:")));
        EXPECT_FALSE(w->IsUnloaded());
        EXPECT_TRUE(applyGuardFree());
    }
}

} // namespace
