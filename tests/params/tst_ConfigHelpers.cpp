// The configuration framework's helpers: object-index texts, the dispatch
// table, collecting values to apply, the busy guards, placement, focus, the
// list selection and the rows of bound controls.
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/frmSelection.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "params/windows/ParamRows.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/PromptService.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds P<number> under its decimal object index, with range -1000 to 1000, unit " rpm" and
// description "Parameter <number>", marked as read. It returns the stored object, so callers can
// change it in place while gParamSet holds it.
clsParamTag &addParam(int16_t number, int16_t digits, int16_t funcSet = -1)
{
    auto p = std::make_shared<clsParamTag>();
    p->setIParNum(number);
    p->setIObjIdx(static_cast<int16_t>(0x2000 + number));
    p->setIDigits(digits);
    p->setIMinimum(-1000);
    p->setIMaximum(1000);
    p->setIFuncSet(funcSet);
    p->setSDescription(QStringLiteral("Parameter %1").arg(number));
    p->setSUnit(QStringLiteral(" rpm"));
    p->setFValueRead(true);
    gParamSet->colParams().add(QString::number(0x2000 + number), p);
    return *p;
}

// A value row bound to P11 and a list bound to P13, as a window holds them.
struct BoundRows {
    // Declared first because members are initialised in declaration order, and rows and box are
    // built with &window.
    QWidget window;
    ParamRows rows{ParamRows::OnLeave::Keep, &window};
    // The value row goes to row 0 of a new grid layout on the window, and the returned line edit
    // is the control bound to P11 below.
    QLineEdit *box = rows.AddValueRow(new QGridLayout(&window), 0, &window);
    QComboBox *list = nullptr;

    BoundRows()
    {
        rows.AddList(&window);
        // The first list combo of rows, which AddList has just made. It stays null until the
        // constructor body runs.
        list = rows.cmbFunction[0];
        modParamSet::BindToParam(box, 0x2000 + 11);
        modParamSet::BindToParam(list, 0x2000 + 13);
    }
    // Both follow what the set holds now.
    void follow()
    {
        // FollowParamValue makes each bound control take up what gParamSet now holds for its
        // object, which the tests use in place of a drive read.
        rows.FollowParamValue(0x2000 + 11);
        rows.FollowParamValue(0x2000 + 13);
    }
};

class ConfigHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        // The C locale makes "." the decimal separator, so texts such as "1.5" and "-0.05" are
        // read the same on every machine.
        QLocale::setDefault(QLocale::c());
        gParamSet = std::make_unique<clsParamSet>();
        // P10, P11 and P12 carry 0, 1 and 2 decimals, so the same raw value shows with different
        // scaling. P13 uses function set 4.
        addParam(10, 0);
        addParam(11, 1);
        addParam(12, 2);
        addParam(13, 0, 4).setIValue(2);
        // Function set 4 offers raw values 0, 2 and 5. P13's value 2 therefore shows as "2 =
        // Speed", and a value such as 3 has no entry.
        FunctionSet set;
        set.add(QStringLiteral("0"), QStringLiteral("0 = Off"));
        set.add(QStringLiteral("2"), QStringLiteral("2 = Speed"));
        set.add(QStringLiteral("5"), QStringLiteral("5 = Position"));
        gParamSet->colFunctionSets().add(QStringLiteral("4"), set);
    }
    void TearDown() override
    {
        gParamSet.reset();
        // Both guards are released so that a test leaving one set does not make the next test's
        // first entry be refused.
        modWinUtil::ConfigBusy(false);
        modWinUtil::ApplyBusy(false);
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(ConfigHelpers, ObjectIndexTexts)
{
    const struct {
        int32_t obj;
        std::optional<int32_t> sub;
        const char *text;
    } cases[] = {
        {0x2000 + 12, std::nullopt, "P12"},
        {0x2000 + 13, 2, "P13.2"},
        {0x6060, 1, "Obj 0x6060.01"},
        {0x603F, 0x1A, "Obj 0x603F.1A"},
        {12, std::nullopt, "P12"},
        {0x0FFF, std::nullopt, "P4095"},
        {0x1000, std::nullopt, "Obj 0x1000"},
        {0x1FFF, std::nullopt, "Obj 0x1FFF"},
        {0x2000, std::nullopt, "P0"},
        {0x27FF, std::nullopt, "P2047"},
        {0x2800, std::nullopt, "Obj 0x2800"},
    };
    // Objects 0x2000 to 0x27FF name a parameter, and numbers below 0x1000 are taken as parameter
    // numbers themselves. Other objects print as four hex digits. A subindex follows in decimal
    // for a parameter and as two hex digits for an object.
    for (const auto &c : cases)
        EXPECT_EQ(modMain::ParObjStrg(c.obj, c.sub), QString::fromLatin1(c.text)) << c.obj;

    int32_t obj = 0;
    // ParToObj adds 0x2000: 4095 gives 0x2FFF and 33 gives 0x2021. 4096 is refused, and obj is
    // left holding the number itself.
    EXPECT_TRUE(modMain::ParToObj(4095, obj));
    EXPECT_EQ(obj, 0x2FFF);
    EXPECT_FALSE(modMain::ParToObj(4096, obj));
    EXPECT_EQ(obj, 4096);
    EXPECT_TRUE(modMain::ParToObj(33, obj));
    EXPECT_EQ(obj, 0x2021);
}

TEST_F(ConfigHelpers, DispatchTableFirstRowWins)
{
    // The configuration windows are gathered first, as the drive tests' setup does, before the
    // table is asked.
    modMain::GatherConfigWindows();
    const struct {
        int par;
        const char *window;
    } cases[] = {
        {1, "frmAccDec"}, {90, "frmAccDec"}, {604, "frmAccDec"}, {32, "frmAnalogInpGrf"}, {38, "frmAnalogInpGrf"},
        {114, "frmBHCurve"}, {116, "frmBHCurve"}, {80, "frmDCBrake"}, {40, "frmCtrlInpSel"}, {54, "frmCtrlInpSel"},
        {614, "frmCtrlInpSel"}, {544, "frmCtrlInpSel"}, {700, "frmCfgPosSet"}, {797, "frmCfgPosSet"},
        {56, "frmListAndVal"}, {572, "frmListAndVal"}, {3, "frmMaximums"}, {221, "frmMaximums"},
        {74, "frmMaximums"},  // before the controllers' row
        {120, "frmMotorProtection"}, {72, "frmPI_Ctrl"}, {78, "frmPI_Ctrl"}, {233, "frmTestGenerator"},
        {60, "frmUfPerCurve"}, {240, "frmPwrInputType"}, {253, "frmPwrInputType"}, {69, "frmFeedback"},
        {107, "frmFeedback"},  // before the motor type's row
        {127, "frmFeedback"}, {100, "frmMotorType"}, {105, "frmMotorType"}, {113, "frmMotorType"},
        {33, "frmEditParameter"}, {798, "frmEditParameter"}, {505, "frmEditParameter"}, {0, "frmEditParameter"},
        {36, "frmEditParameter"}, {117, "frmEditParameter"}, {549, "frmEditParameter"},
    };
    // The first matching row decides. P74 goes to frmMaximums although the controllers' row also
    // covers it, and P107 goes to frmFeedback before the motor type's row. Parameters in no row
    // fall to frmEditParameter.
    for (const auto &c : cases)
        EXPECT_EQ(modMain::ConfigWindowOf(0x2000 + c.par), QString::fromLatin1(c.window)) << "P" << c.par;
    // An object that is no parameter is edited in the generic dialog.
    EXPECT_EQ(modMain::ConfigWindowOf(0x6060), QStringLiteral("frmEditParameter"));
}

TEST_F(ConfigHelpers, RealInputsBecomeRawValuesRoundedHalfToEven)
{
    const struct {
        int par;
        const char *text;
        int32_t raw;
    } cases[] = {
        {10, "2.5", 2}, {10, "3.5", 4}, {10, "-2.5", -2}, {11, "2.25", 22}, {12, "1.15", 115}, {11, " 12 ", 120},
        {12, "-0.05", -5},
    };
    ApplyList list;
    QLineEdit box;
    for (const auto &c : cases) {
        // Rebinding the same box each pass replaces its parameter, so one control serves every
        // case.
        modParamSet::BindToParam(&box, 0x2000 + c.par);
        box.setText(QString::fromLatin1(c.text));
        ASSERT_TRUE(modMain::AddApplObjFromRealInput(list, &box));
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.last().iValue, c.raw) << c.text;
        EXPECT_EQ(list.last().iObjIdx, 0x2000 + c.par);
        EXPECT_EQ(list.last().iSubIdx, 0);
        EXPECT_EQ(list.last().iLength, 2);
        EXPECT_FALSE(list.last().fApplied);
        // Each entry keeps its control, which is where focus goes when a write of it fails later.
        EXPECT_EQ(list.last().objControl, &box);
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ConfigHelpers, DisabledControlAddsNothingButADisabledFrameDoes)
{
    QWidget frame;
    auto *box = new QLineEdit(QStringLiteral("7"), &frame);
    modParamSet::BindToParam(box, 0x2000 + 10);
    ApplyList list;
    box->setEnabled(false);
    // A disabled control returns true with nothing added, so it does not stop the apply.
    EXPECT_TRUE(modMain::AddApplObjFromRealInput(list, box));
    EXPECT_TRUE(list.isEmpty());

    box->setEnabled(true);
    frame.setEnabled(false);
    // Only the control's own enabled state counts. With the parent frame disabled, Qt reports the
    // box as not enabled too, yet its 7 is still added.
    EXPECT_TRUE(modMain::AddApplObjFromRealInput(list, box));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].iValue, 7);
}

// A control that shows a parameter the drive never gave (its read failed) as
// not read writes nothing; a value the user typed or chose there is
// written, also one that equals the value held, which is no value of the
// drive's.
TEST_F(ConfigHelpers, AControlLeftAtAValueNobodyReadAddsNothing)
{
    // With one decimal, P11's 15 reads as "1.5", and P13's 2 matches entry 1, "2 = Speed".
    gParamSet->Param(0x2000 + 11)->setIValue(15);
    gParamSet->Param(0x2000 + 13)->setIValue(2);
    QLineEdit box;
    modParamSet::BindToParam(&box, 0x2000 + 11);
    QComboBox combo;
    modParamSet::BindToParam(&combo, 0x2000 + 13);
    combo.addItems({QStringLiteral("0 = Off"), QStringLiteral("2 = Speed")});
    const struct {
        bool read;
        const char *text;   // nullptr: the controls show "not read"
        int entry;
        int added;
    } cases[] = {
        {true, "1.5", 1, 2},     // the drive's values, untouched
        {false, nullptr, 0, 0},  // values nobody read, shown so
        {false, "1.5", 1, 2},    // the user's values, equal to those held
        {false, "1.6", 0, 2},    // the user's values
    };
    // The cases run in order and each starts from the controls as the previous one left them. The
    // third case types over the "not read" state the second case set.
    for (const auto &c : cases) {
        gParamSet->Param(0x2000 + 11)->setFValueRead(c.read);
        gParamSet->Param(0x2000 + 13)->setFValueRead(c.read);
        if (c.text != nullptr) {
            box.setText(QString::fromLatin1(c.text));
            combo.setCurrentIndex(c.entry);
        } else {
            modParamSet::ShowNotRead(&box);
            modParamSet::ShowNotRead(&combo);
        }
        ApplyList list;
        ASSERT_TRUE(modMain::AddApplObjFromRealInput(list, &box));
        ASSERT_TRUE(modMain::AddApplObjFromList(list, &combo));
        EXPECT_EQ(list.size(), c.added) << c.read << " " << (c.text ? c.text : "not read");
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ConfigHelpers, ValueThatCannotBeTakenAsksToIgnore)
{
    QWidget window;
    auto *good = new QLineEdit(QStringLiteral("5"), &window);
    auto *bad = new QLineEdit(QStringLiteral("abc"), &window);
    modParamSet::BindToParam(good, 0x2000 + 10);
    modParamSet::BindToParam(bad, 0x2000 + 11);
    ApplyList list;

    prompt->answerMsgBox(Mb::OK);
    // "abc" is no number, so error 13 is reported with OK and Cancel. OK ignores it: the call
    // returns true, adds nothing and leaves focus on the bad box.
    EXPECT_TRUE(modMain::AddApplObjFromRealInput(list, bad));
    EXPECT_TRUE(modMain::AddApplObjFromRealInput(list, good));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].objControl, good);
    EXPECT_EQ(window.focusWidget(), bad);
    ASSERT_EQ(prompt->calls().size(), 1);
    const ScriptedPrompt::Call &call = prompt->calls()[0];
    EXPECT_EQ(call.text, QStringLiteral("Error (13) in Module AddApplObjFromRealInput:\r\nType mismatch\r\n"
                                        "(Press OK to Ignore)"));
    // Cancel is the default button, so pressing Enter on this prompt does not skip the bad value.
    EXPECT_EQ(call.buttons, Mb::OKCancel | Mb::Exclamation | Mb::DefaultButton2 | Mb::SystemModal);

    prompt->answerMsgBox(Mb::Cancel);
    // Cancel makes the adder return false, which stops the caller's gathering. The list keeps what
    // was added before.
    EXPECT_FALSE(modMain::AddApplObjFromRealInput(list, bad));
    EXPECT_EQ(list.size(), 1);

    // A Tag that names no parameter, and a list without one.
    QLineEdit unbound(QStringLiteral("1"));
    // P99 is not in the set, so the binding names no parameter and the adder reports it like an
    // unreadable value.
    modParamSet::BindToParam(&unbound, 0x2000 + 99);
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(modMain::AddApplObjFromRealInput(list, &unbound));
    QComboBox unboundList;
    prompt->answerMsgBox(Mb::OK);
    EXPECT_TRUE(modMain::AddApplObjFromList(list, &unboundList));
    // Four prompts in all: "abc" with OK and with Cancel, P99 with Cancel, and the unbound list
    // with OK, the last one naming AddApplObjFromList.
    ASSERT_EQ(prompt->calls().size(), 4);
    EXPECT_TRUE(prompt->calls()[3].text.contains(QStringLiteral("in Module AddApplObjFromList:")));
    EXPECT_EQ(list.size(), 1);
}

// A parameter is read back as a signed 16-bit value: a raw value beyond it
// would reach the drive wrapped (40000 as -25536), so every adder refuses it.
TEST_F(ConfigHelpers, ValuesBeyondSixteenBitsAreRefusedNotWrapped)
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    modParamSet::BindToParam(box, 0x2000 + 11);   // 1 decimal
    QComboBox combo(&window);
    modParamSet::BindToParam(&combo, 0x2000 + 13);
    using Add = std::function<bool(ApplyList &)>;
    const auto fromText = [box](const char *text) -> Add {
        return [box, text](ApplyList &list) {
            box->setText(QString::fromLatin1(text));
            return modMain::AddApplObjFromRealInput(list, box);
        };
    };
    // Adding to an empty combo makes its first item current, so the single entry is the one
    // converted.
    const auto fromList = [&combo](const char *entry) -> Add {
        return [&combo, entry](ApplyList &list) {
            combo.clear();
            combo.addItem(QString::fromLatin1(entry));
            return modMain::AddApplObjFromList(list, &combo);
        };
    };
    const auto computed = [](int32_t raw) -> Add {
        return [raw](ApplyList &list) { return modMain::AddApplyObject(list, 0x2000 + 12, raw); };
    };
    const struct {
        Add add;
        int32_t raw;       // the raw value taken, or refused
        bool taken;
        const char *procName;
        const char *named;
    } table[] = {
        {fromText("3276.7"), 32767, true, "", ""},
        {fromText("-3276.8"), -32768, true, "", ""},
        {fromText("4000.0"), 40000, false, "AddApplObjFromRealInput", "P11 to 40000"},
        {fromText("-3276.9"), -32769, false, "AddApplObjFromRealInput", "P11 to -32769"},
        {fromList("65535 = All"), 65535, false, "AddApplObjFromList", "P13 to 65535"},
        {computed(-32768), -32768, true, "", ""},
        {computed(32768), 32768, false, "AddApplyObject", "P12 to 32768"},
    };
    for (const auto &row : table) {
        ApplyList list;
        const qsizetype shown = prompt->calls().size();
        // An answer is queued only where a prompt is expected. Taken rows check instead that the
        // prompt count did not grow.
        if (!row.taken)
            prompt->answerMsgBox(Mb::OK);
        EXPECT_TRUE(row.add(list)) << row.raw;
        if (row.taken) {
            ASSERT_EQ(list.size(), 1) << row.raw;
            EXPECT_EQ(list[0].iValue, row.raw);
            EXPECT_EQ(prompt->calls().size(), shown) << row.raw;
            continue;
        }
        EXPECT_TRUE(list.isEmpty()) << row.raw;
        ASSERT_EQ(prompt->calls().size(), shown + 1) << row.raw;
        // Error 6 names the procedure and "P<n> to <raw>". OK ignores the value: the adder returns
        // true and the list stays empty.
        EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Error (6) in Module %1:\r\nOverflow\r\n%2\r\n(Press OK to Ignore)")
                                               .arg(QLatin1String(row.procName), QLatin1String(row.named)));
    }

    // Cancel stops the apply before anything is written.
    ApplyList list;
    box->setText(QStringLiteral("4000.0"));
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(modMain::AddApplObjFromRealInput(list, box));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ConfigHelpers, ListEntriesGiveTheNumberTheyBeginWith)
{
    QComboBox combo;
    modParamSet::BindToParam(&combo, 0x2000 + 13);
    // The leading number is taken after any spaces and with its sign: "5 = Position" gives 5 and "
    // -3 = Back" gives -3. Text without one, "Off", gives 0, and "2.5 = Half" gives 2.
    combo.addItems({QStringLiteral("5 = Position"), QStringLiteral("  -3 = Back"), QStringLiteral("Off"),
                    QStringLiteral("2.5 = Half")});
    QListWidget listBox;
    modParamSet::BindToParam(&listBox, 0x2000 + 13);
    listBox.addItem(QStringLiteral("7 = Seven"));
    // A list widget's current row is read like a combo's current entry.
    listBox.setCurrentRow(0);

    ApplyList list;
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);
        ASSERT_TRUE(modMain::AddApplObjFromList(list, &combo));
    }
    ASSERT_TRUE(modMain::AddApplObjFromList(list, &listBox));
    // AddApplyObject also takes an object that is no parameter, 0x6060, and records no control for
    // it.
    ASSERT_TRUE(modMain::AddApplyObject(list, 0x6060, -7));
    ASSERT_EQ(list.size(), 6);
    const int32_t expected[] = {5, -3, 0, 2, 7, -7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i].iValue, expected[i]) << i;
    EXPECT_EQ(list[5].iObjIdx, 0x6060);
    EXPECT_EQ(list[5].objControl, nullptr);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ConfigHelpers, BusyGuardsRefuseASecondEntryEach)
{
    EXPECT_FALSE(modWinUtil::ConfigBusy());
    // The first entry returns false, marks the configuration as busy and shows the wait cursor.
    EXPECT_TRUE(prompt->waitCursor());
    // A second entry while busy returns true and beeps, which is the refusal.
    EXPECT_TRUE(modWinUtil::ConfigBusy());
    EXPECT_EQ(prompt->beeps(), 1);
    // The apply guard is independent of the configuration guard.
    EXPECT_FALSE(modWinUtil::ApplyBusy());
    EXPECT_TRUE(modWinUtil::ApplyBusy());
    EXPECT_EQ(prompt->beeps(), 2);
    // Releasing returns false and removes the wait cursor.
    EXPECT_FALSE(modWinUtil::ConfigBusy(false));
    EXPECT_FALSE(prompt->waitCursor());
    EXPECT_FALSE(modWinUtil::ConfigBusy());
    EXPECT_TRUE(modWinUtil::ApplyBusy());
    EXPECT_FALSE(modWinUtil::ApplyBusy(false));
    EXPECT_FALSE(modWinUtil::ConfigBusy(false));
    // The three beeps come from the second configuration entry, the second apply entry and the
    // apply entry made while the first was still held.
    EXPECT_EQ(prompt->beeps(), 3);
}

TEST_F(ConfigHelpers, BusyScopeLeavesOnEveryWayOut)
{
    const auto failingApply = [] {
        modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
        // Refused() is true when the guard was already held, and a refused scope does not release
        // it on leaving.
        if (busy.Refused())
            return false;
        // A nested request while this one runs is refused and does not
        // release the guard.
        {
            modWinUtil::BusyScope nested(modWinUtil::BusyScope::Apply);
            EXPECT_TRUE(nested.Refused());
        }
        // The outer scope still holds the guard after the nested scope has ended.
        EXPECT_TRUE(modWinUtil::ApplyBusy());
        throw RuntimeError(ErrNo::Overflow, QStringLiteral("Overflow"));
    };
    // Leaving by the exception releases the guard as well: it is free afterwards and no wait
    // cursor remains.
    EXPECT_THROW(failingApply(), RuntimeError);
    EXPECT_EQ(prompt->beeps(), 2);
    EXPECT_FALSE(modWinUtil::ApplyBusy());
    EXPECT_FALSE(modWinUtil::ApplyBusy(false));
    EXPECT_FALSE(prompt->waitCursor());
}

TEST_F(ConfigHelpers, FocusGoesToTheFirstControlOfTheParameter)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *third = new QLineEdit(&window);
    modParamSet::BindToParam(second, 0x2000 + 10);
    modParamSet::BindToParam(third, 0x2000 + 10);
    // The window is shown so that setFocus and focusWidget reflect a real focus change.
    window.show();
    first->setFocus();
    // -1 and an unbound P77 match no control, so focus stays where it was.
    modWinUtil::FocusParamControl(-1, &window);
    EXPECT_EQ(window.focusWidget(), first);
    modWinUtil::FocusParamControl(0x2000 + 77, &window);
    EXPECT_EQ(window.focusWidget(), first);
    // Two controls are bound to P10. The one created first, second, gets the focus.
    modWinUtil::FocusParamControl(0x2000 + 10, &window);
    EXPECT_EQ(window.focusWidget(), second);
}

TEST_F(ConfigHelpers, SelectFromListGivesThePositionOrZero)
{
    const QStringList items{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    QWidget owner;
    owner.resize(600, 400);

    prompt->answerDialog([](QDialog &dialog) {
        auto &selection = dynamic_cast<frmSelection &>(dialog);
        EXPECT_EQ(selection.windowTitle(), QStringLiteral("Select Configuration Option"));
        EXPECT_EQ(selection.lstSelections->count(), 3);
        // The list opens with its first row selected.
        EXPECT_EQ(selection.lstSelections->currentRow(), 0);
        selection.lstSelections->setCurrentRow(2);
        selection.cmdCancel->click();
    });
    // Cancel gives 0 whatever row is selected.
    EXPECT_EQ(modWinUtil::SelectFromList(items, &owner), 0);

    prompt->answerDialog([](QDialog &dialog) {
        auto &selection = dynamic_cast<frmSelection &>(dialog);
        selection.lstSelections->setCurrentRow(2);
        selection.cmdOK->click();
    });
    // OK gives the row's position counted from 1, so row 2 gives 3.
    EXPECT_EQ(modWinUtil::SelectFromList(items, &owner), 3);

    // Enter in the list chooses like OK.
    prompt->answerDialog([](QDialog &dialog) {
        auto &selection = dynamic_cast<frmSelection &>(dialog);
        selection.lstSelections->setCurrentRow(1);
        selection.lstSelections->setFocus();
        QTest::keyClick(selection.lstSelections, Qt::Key_Return);
    });
    EXPECT_EQ(modWinUtil::SelectFromList(items, &owner), 2);

    // The close box gives 0.
    prompt->answerDialog([](QDialog &dialog) {
        dynamic_cast<frmSelection &>(dialog).lstSelections->setCurrentRow(1);
        dialog.close();
    });
    // Closing the window counts as Cancel.
    EXPECT_EQ(modWinUtil::SelectFromList(items, &owner), 0);
}

TEST_F(ConfigHelpers, RowsOfValueControlsFillUntilTheFirstFailure)
{
    QWidget window;
    modWinUtil::ValueRows rows;
    for (int i = 0; i < 3; ++i) {
        rows.txtValue.append(new QLineEdit(&window));
        rows.lblParamName.append(new QLabel(&window));
        rows.lblUnit.append(new QLabel(&window));
    }
    gParamSet->colParams().item(QString::number(0x2000 + 11))->setIValue(-15);
    modParamSet::BindToParam(rows.txtValue[0], 0x2000 + 10);
    modParamSet::BindToParam(rows.txtValue[1], 0x2000 + 11);
    // Rows are filled from index 0 up to the given index. P11's -15 with one decimal shows as
    // "-1.5", the tooltip names the parameter, and the labels take its description and unit.
    EXPECT_TRUE(modWinUtil::SetUpVals(rows, 1));
    EXPECT_EQ(qobject_cast<QLineEdit *>(rows.txtValue[1])->text(), QStringLiteral("-1.5"));
    EXPECT_EQ(rows.txtValue[1]->toolTip(), QStringLiteral("P11"));
    EXPECT_EQ(rows.lblParamName[1]->text(), QStringLiteral("Parameter 11"));
    EXPECT_EQ(rows.lblUnit[1]->text(), QStringLiteral(" rpm"));

    // Index 3 has no controls: the report, and no later row is filled.
    modParamSet::BindToParam(rows.txtValue[2], 0x2000 + 12);
    prompt->answerMsgBox(Mb::OK);
    // Index 3 is past the three rows. Rows 0 to 2 are filled, P12's label included, before error 9
    // is reported and false is returned.
    EXPECT_FALSE(modWinUtil::SetUpVals(rows, 3));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (9) in Module SetUpVals:")));
    EXPECT_EQ(rows.lblParamName[2]->text(), QStringLiteral("Parameter 12"));

    modWinUtil::ListRows lists;
    lists.cmbFunction.append(new QComboBox(&window));
    lists.fraList.append(new QGroupBox(&window));
    modParamSet::BindToParam(lists.cmbFunction[0], 0x2000 + 13);
    // The combo gets function set 4's three texts, selects the one for P13's value 2, and its
    // frame takes the description as title.
    EXPECT_TRUE(modWinUtil::SetUpLists(lists, 0));
    EXPECT_EQ(lists.cmbFunction[0]->count(), 3);
    EXPECT_EQ(lists.cmbFunction[0]->currentText(), QStringLiteral("2 = Speed"));
    EXPECT_EQ(lists.cmbFunction[0]->toolTip(), QStringLiteral("P13"));
    EXPECT_EQ(lists.fraList[0]->title(), QStringLiteral("Parameter 13"));

    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(modWinUtil::SetUpLists(lists, 1));
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_TRUE(prompt->calls()[1].text.startsWith(QStringLiteral("Error (9) in Module SetUpLists:")));
}

// A value row and a list of parameters the drive has not given show "not
// read" and, left so, add nothing to an apply. Once the value is read they
// show it, and every value read after it, unless the user has typed or
// chosen something meanwhile, which stays through a loss too until the
// window's write sent it; a row that shows the value shows "not read" no
// more.
TEST_F(ConfigHelpers, RowsShowAValueNobodyReadAsNotReadUntilItIsRead)
{
    clsParamTag &p11 = *gParamSet->Param(0x2000 + 11);
    clsParamTag &p13 = *gParamSet->Param(0x2000 + 13);
    // Clearing the read flags is what a failed read leaves behind. read sets values and flags but
    // does not update the controls until follow runs.
    const auto lose = [&] {
        p11.setFValueRead(false);
        p13.setFValueRead(false);
    };
    const auto read = [&](int16_t value11, int16_t value13) {
        p11.setIValue(value11);
        p13.setIValue(value13);
        p11.setFValueRead(true);
        p13.setFValueRead(true);
    };
    BoundRows bound;
    ParamRows &rows = bound.rows;
    QLineEdit *box = bound.box;
    QComboBox *list = bound.list;
    const auto follow = [&] { bound.follow(); };
    const auto gathered = [&] {
        ApplyList apply;
        EXPECT_TRUE(rows.Gather(apply));
        return apply.size();
    };

    lose();
    ASSERT_TRUE(modWinUtil::SetUpVals(rows.Values(), 0));
    ASSERT_TRUE(modWinUtil::SetUpLists(rows.Lists(), 0));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(box->placeholderText(), QStringLiteral("not read"));
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), QStringLiteral("not read"));
    // Nothing is gathered: a control showing "not read" adds nothing to an apply.
    EXPECT_EQ(gathered(), 0);

    read(16, 5);
    follow();
    EXPECT_EQ(box->text(), QStringLiteral("1.6"));
    EXPECT_EQ(list->currentText(), QStringLiteral("5 = Position"));
    // Once the values are read, both controls show them and both are gathered.
    EXPECT_EQ(gathered(), 2);

    // Read again, other values: what the window filled follows; what the
    // user typed or chose over a value read stays.
    read(18, 0);
    follow();
    EXPECT_EQ(box->text(), QStringLiteral("1.8"));
    EXPECT_EQ(list->currentText(), QStringLiteral("0 = Off"));
    // The typed "1.7" counts as the user's, so the next read of 19 leaves it, while the untouched
    // list still follows to 5.
    box->setText(QStringLiteral("1.7"));
    read(19, 5);
    follow();
    EXPECT_EQ(box->text(), QStringLiteral("1.7"));
    EXPECT_EQ(list->currentText(), QStringLiteral("5 = Position"));
    // The same holds for a chosen entry: index 0 stays through the read of 2.
    list->setCurrentIndex(0);
    read(20, 2);
    follow();
    EXPECT_EQ(box->text(), QStringLiteral("1.7"));
    EXPECT_EQ(list->currentText(), QStringLiteral("0 = Off"));
    // A box the user emptied does not fall back to "not read".
    box->clear();
    EXPECT_EQ(box->placeholderText(), QString());

    lose();
    follow();
    EXPECT_EQ(box->placeholderText(), QString());
    EXPECT_EQ(list->currentText(), QStringLiteral("0 = Off"));
    // Sent marks each control's value as written. After that, a lost value shows "not read" again:
    // empty box, no current entry.
    modParamSet::Sent(box);
    modParamSet::Sent(list);
    follow();
    EXPECT_EQ(box->placeholderText(), QStringLiteral("not read"));
    EXPECT_EQ(list->currentIndex(), -1);
    box->setText(QStringLiteral("2.5"));
    list->setCurrentIndex(0);
    // New input after that stays through the next read, as before.
    read(17, 2);
    follow();
    EXPECT_EQ(box->text(), QStringLiteral("2.5"));
    EXPECT_EQ(list->currentText(), QStringLiteral("0 = Off"));

    // A value read that the list holds no text for leaves it without a
    // choice, but not "not read".
    modParamSet::Sent(list);
    lose();
    follow();
    read(17, 3);
    follow();
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), QString());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// What the user typed into a box or picked in a list stays while the
// program reads, also where it equals a value the window filled: the value
// shown (retyped, picked again), or one the window showed before the drive
// changed (typed back). Apply writes it; once the value is lost after the
// write sent it, it shows "not read", and what is read then follows again.
TEST_F(ConfigHelpers, WhatTheUserTypedOrPickedStaysAlsoWhereItEqualsAValueFilled)
{
    clsParamTag &p11 = *gParamSet->Param(0x2000 + 11);
    clsParamTag &p13 = *gParamSet->Param(0x2000 + 13);
    BoundRows bound;
    ParamRows &rows = bound.rows;
    QLineEdit *box = bound.box;
    QComboBox *list = bound.list;
    const auto read = [&](int16_t value11, int16_t value13, bool given = true) {
        p11.setIValue(value11);
        p13.setIValue(value13);
        p11.setFValueRead(given);
        p13.setFValueRead(given);
        bound.follow();
    };
    // Input goes through key events as a user's would: the box's text is selected and then
    // replaced.
    const auto type = [&](const char *text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    // Away from the entry shown and back, or one entry on.
    const auto pick = [&](std::initializer_list<Qt::Key> keys) {
        list->setFocus();
        for (Qt::Key key : keys)
            QTest::keyClick(list, key);
    };
    const auto shown = [&] { return box->text() + QStringLiteral(", ") + list->currentText(); };
    read(16, 5);
    ASSERT_TRUE(modWinUtil::SetUpVals(rows.Values(), 0));
    ASSERT_TRUE(modWinUtil::SetUpLists(rows.Lists(), 0));
    ASSERT_EQ(shown(), QStringLiteral("1.6, 5 = Position"));

    type("1.6");
    pick({Qt::Key_Up, Qt::Key_Down});
    // Text retyped equal to what was shown, and the entry picked again, both stay over the read of
    // 18 and 0.
    read(18, 0);
    EXPECT_EQ(shown(), QStringLiteral("1.6, 5 = Position")) << "the value shown";

    // The values are lost and read again, so the controls show the read 1.6 and 5 before the
    // second case.
    read(0, 0, false);
    read(16, 5);
    ASSERT_EQ(shown(), QStringLiteral("1.6, 5 = Position"));
    type("1.9");
    pick({Qt::Key_Up});
    read(18, 0);
    // Typing back "1.6" and picking "5 = Position" again restores values the window once filled,
    // which the drive has since changed to 18 and 0. They still stay over the read of 20.
    type("1.6");
    pick({Qt::Key_Down});
    read(20, 0);
    EXPECT_EQ(shown(), QStringLiteral("1.6, 5 = Position")) << "typed back";
    ApplyList apply;
    EXPECT_TRUE(rows.Gather(apply));
    ASSERT_EQ(apply.size(), 2);
    // Gather puts the list's entry before the box's value, and P11's "1.6" becomes raw 16.
    EXPECT_EQ(apply[0].iValue, 5);
    EXPECT_EQ(apply[1].iValue, 16);

    for (const clsApplyObj &entry : apply)
        modParamSet::Sent(entry.objControl);
    read(0, 0, false);
    read(20, 0);
    // After Sent, a loss and a new read, both controls follow again: P11's 20 shows as "2.0".
    EXPECT_EQ(shown(), QStringLiteral("2.0, 0 = Off")) << "lost and read";
    EXPECT_TRUE(prompt->calls().isEmpty());
}

class CenterFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        // A real main window is shown so that its MDI area has a viewport of definite size.
        main = new frmMain;
        main->resize(900, 700);
        main->show();
    }
    void TearDown() override
    {
        // data() is null if the window has already gone, and deleting null does nothing. Pending
        // deferred deletions are then run.
        delete main.data();
        runDeletions();
    }

    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

TEST_F(CenterFormTest, ChildCentresInTheClientAreaAndNeverBeyondItsEdge)
{
    auto *child = new QWidget;
    QMdiSubWindow *frame = main->mdiArea()->addSubWindow(child);
    frame->resize(300, 200);
    frame->show();
    const QSize client = main->mdiArea()->viewport()->size();
    modWinUtil::CenterForm(child);
    // The frame is placed at half the free space of the viewport on each axis, so a 300 x 200
    // frame sits at ((width - 300) / 2, (height - 200) / 2).
    EXPECT_EQ(frame->pos(), QPoint((client.width() - 300) / 2, (client.height() - 200) / 2));

    frame->resize(client.width() + 100, 100);
    // A frame wider than the viewport is placed at x = 0, not at a negative x, while y is still
    // centred.
    modWinUtil::CenterForm(child);
    EXPECT_EQ(frame->pos(), QPoint(0, (client.height() - 100) / 2));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
