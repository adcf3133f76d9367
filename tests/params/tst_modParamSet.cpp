/*
 * Tests the modParamSet helpers that move values between the global parameter set and Qt widgets.
 * The fixture fills gParamSet with P7 and P9, keyed by number plus 8192, and with function set 4.
 * Each test binds a widget to such a key with BindToParam before it calls a helper. A helper that
 * fails shows a message box, which the scripted prompt answers, and the tests check that the text
 * names the routine and the parameter. Further tests check number formatting, rounding and
 * parsing, and what a box bound to P7 shows after ConfigActions::Write and after a later loss of
 * the read value.
 */
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/ParamControls.h"
#include "services/globals.h"

#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ControlHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        useLanguage(1);
        // With the C locale the decimal separator is a point, so texts such as "-0.5" compare the
        // same on any machine.
        QLocale::setDefault(QLocale::c());
        gParamSet = std::make_unique<clsParamSet>();
        // P7: raw -1000 to 1000, one decimal; P9: a choice of 0, 2 and 5 in 0 to 5.
        addParam(7, 1, -1000, 1000, -1);
        // P9 has no decimals and a raw range of 0 to 5, and it uses function set 4, which is added
        // below. P7's set, -1, is never added, and the list test relies on that.
        addParam(9, 0, 0, 5, 4);
        FunctionSet set;
        set.add(QStringLiteral("0"), QStringLiteral("0 = Off"));
        set.add(QStringLiteral("2"), QStringLiteral("2 = Speed"));
        set.add(QStringLiteral("5"), QStringLiteral("5 = Position"));
        gParamSet->colFunctionSets().add(QStringLiteral("4"), set);
    }
    void TearDown() override { gParamSet.reset(); }

    static clsParamTag &addParam(int16_t number, int16_t digits, int16_t min, int16_t max, int16_t funcSet)
    {
        auto p = std::make_shared<clsParamTag>();
        p->setIParNum(number);
        p->setIObjIdx(static_cast<int16_t>(number + 8192));
        p->setIDigits(digits);
        p->setIMinimum(min);
        p->setIMaximum(max);
        p->setIFuncSet(funcSet);
        // The key is number plus 8192 as a string. The par helper looks up the same key, and the
        // tests bind widgets to 8192 plus the number.
        gParamSet->colParams().add(QString::number(number + 8192), p);
        return *p;
    }
    static clsParamTag &par(int number) { return *gParamSet->colParams().item(QString::number(number + 8192)); }
};

TEST_F(ControlHelpers, RealValueIntoATextBox)
{
    QLineEdit box;
    modParamSet::BindToParam(&box, 8192 + 7);
    par(7).setIValue(-5);
    // P7 has one decimal, so raw -5 shows as -0.5, and the helper sets the tooltip to the
    // parameter's name.
    EXPECT_TRUE(modParamSet::GetParamToRealInput(&box));
    EXPECT_EQ(box.text(), QStringLiteral("-0.5"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("P7"));
    par(7).setIDigits(0);
    EXPECT_TRUE(modParamSet::GetParamToRealInput(&box));
    EXPECT_EQ(box.text(), QStringLiteral("-5"));

    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    // Key 8192 plus 8 holds no parameter, so the fill fails and reports exactly one message that
    // ends with the name P8.
    modParamSet::BindToParam(&box, 8192 + 8);
    EXPECT_FALSE(modParamSet::GetParamToRealInput(&box));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls().at(0).text.contains(QStringLiteral("in Module GetParamToRealInput:")));
    EXPECT_TRUE(prompt->calls().at(0).text.endsWith(QStringLiteral("\r\nP8")));
}

TEST_F(ControlHelpers, TypedValuesAreClippedToTheRawLimits)
{
    par(7).setIMinimum(0);
    QLineEdit box(QStringLiteral("typed"));
    modParamSet::BindToParam(&box, 8192 + 7);
    struct Case {
        float typed;
        float result;
        const char *text;
    };
    // With a raw minimum of 0, a maximum of 1000 and one decimal, P7 accepts 0 to 100. A value of
    // 150.04 becomes 100 and the text is rewritten as "100.0", and -3 becomes "0.0". Values inside
    // the range leave both the number and the typed text as they were.
    const Case cases[] = {{150.04f, 100.0f, "100.0"}, {50.04f, 50.04f, "typed"}, {-3.0f, 0.0f, "0.0"}, {0.04f, 0.04f, "typed"}};
    for (const Case &c : cases) {
        box.setText(QStringLiteral("typed"));
        float value = c.typed;
        modParamSet::ClipRealValue(value, &box);
        EXPECT_FLOAT_EQ(value, c.result) << c.typed;
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.typed;
    }
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    float huge = 3e9f;
    // 3e9 cannot be clipped. ClipRealValue reports Overflow through the prompt and returns the
    // value unchanged.
    modParamSet::ClipRealValue(huge, &box);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls().at(0).text.contains(QStringLiteral("in Module ClipRealValue:\r\nOverflow")));
    EXPECT_EQ(huge, 3e9f);
}

TEST_F(ControlHelpers, RealInputTextUsesTheParametersDecimals)
{
    QLineEdit box;
    modParamSet::BindToParam(&box, 8192 + 7);
    par(7).setIDigits(2);
    modParamSet::SetRealInputText(&box, 2.5f);
    EXPECT_EQ(box.text(), QStringLiteral("2.50"));
    QLineEdit unbound;
    // The unbound box has no parameter to take decimals from, so 2.5 shows as "2.5" rather than
    // "2.50".
    modParamSet::SetRealInputText(&unbound, 2.5f);
    EXPECT_EQ(unbound.text(), QStringLiteral("2.5"));
}

TEST_F(ControlHelpers, ChoiceListsHoldTheValuesWithATextOnly)
{
    QComboBox combo;
    QListWidget list;
    for (QWidget *w : {static_cast<QWidget *>(&combo), static_cast<QWidget *>(&list)})
        modParamSet::BindToParam(w, 8192 + 9);
    struct Case {
        int16_t value;
        int selected;
    };
    // Both lists always hold the set's three entries, with their values as item data. Value 2
    // selects index 1 and value 5 selects index 2, while 3, which is not in the set, leaves
    // nothing selected (-1).
    for (const Case c : {Case{3, -1}, Case{2, 1}, Case{5, 2}}) {
        par(9).setIValue(c.value);
        ASSERT_TRUE(modParamSet::GetParamToList(&combo));
        ASSERT_TRUE(modParamSet::GetParamToList(&list));
        ASSERT_EQ(combo.count(), 3);
        ASSERT_EQ(list.count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(combo.itemData(i).toInt(), QList<int>({0, 2, 5}).at(i));
            EXPECT_EQ(list.item(i)->data(Qt::UserRole).toInt(), QList<int>({0, 2, 5}).at(i));
        }
        EXPECT_EQ(combo.itemText(1), QStringLiteral("2 = Speed"));
        EXPECT_EQ(combo.currentIndex(), c.selected) << c.value;
        EXPECT_EQ(list.currentRow(), c.selected) << c.value;
    }

    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    // Bound to P7, whose function set -1 is missing, the combo is emptied, the call returns false,
    // and one message names P7.
    modParamSet::BindToParam(&combo, 8192 + 7);  // set -1 does not exist
    EXPECT_FALSE(modParamSet::GetParamToList(&combo));
    EXPECT_EQ(combo.count(), 0);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls().at(0).text.contains(QStringLiteral("in Module GetParamToList:")));
    EXPECT_TRUE(prompt->calls().at(0).text.endsWith(QStringLiteral("\r\nP7")));
}

TEST_F(ControlHelpers, FunctionTermOfAndNumberPatterns)
{
    par(9).setIValue(5);
    // FunctionTermOf gives the set's text for a value that is listed, the bare number for value 1,
    // which is not listed, and "[Err]" for a key with no parameter.
    EXPECT_EQ(modParamSet::FunctionTermOf(8192 + 9), QStringLiteral("5 = Position"));
    par(9).setIValue(1);
    EXPECT_EQ(modParamSet::FunctionTermOf(8192 + 9), QStringLiteral("1"));
    EXPECT_EQ(modParamSet::FunctionTermOf(0x6041), QStringLiteral("[Err]"));

    // DigitsFormat writes that many zeros after the point and throws for a negative count.
    // Pow10Neg(n) is 10 to the minus n.
    EXPECT_EQ(modParamSet::DigitsFormat(0), QStringLiteral("0"));
    EXPECT_EQ(modParamSet::DigitsFormat(1), QStringLiteral("0.0"));
    EXPECT_EQ(modParamSet::DigitsFormat(3), QStringLiteral("0.000"));
    EXPECT_THROW(modParamSet::DigitsFormat(-1), RuntimeError);
    EXPECT_FLOAT_EQ(modParamSet::Pow10Neg(2), 0.01f);
    EXPECT_FLOAT_EQ(modParamSet::Pow10Neg(-3), 1000.0f);
    // -0.04 rounds to zero at one decimal and shows without a minus sign.
    EXPECT_EQ(modParamSet::FormatNumber(-0.04, QStringLiteral("0.0")), QStringLiteral("0.0"));
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 3e9 throws
    // instead of wrapping.
    EXPECT_EQ(modParamSet::RoundToRaw(2.5), 2);
    EXPECT_EQ(modParamSet::RoundToRaw(3.5), 4);
    EXPECT_EQ(modParamSet::RoundToRaw(-2.5), -2);
    EXPECT_THROW(modParamSet::RoundToRaw(3e9), RuntimeError);
}

// A configuration window with one box bound to P7, which follows the value
// as every window's box does.
class OneBoxWindow : public ConfigWindow {
public:
    OneBoxWindow() { box = new QLineEdit(this); }
    bool DoConfig(int32_t &) override { return true; }
    void FollowParamValue(int16_t) override { modParamSet::FollowParamValue(box); }
    QLineEdit *box = nullptr;

protected:
    void SetCaptions() override {}
};

// The user types 0.9 over P7's 0.5 and the window's Apply writes it. The
// drive takes it, refuses it, the write never goes out (the OFF question
// declined), or its answers are lost and nothing reads it back. Afterwards
// the value is lost by no write of the window (a keypad change fetched
// without data bytes): what the drive refused or never got stays typed;
// what the drive took shows not read, as what the write left in doubt does.
TEST_F(ControlHelpers, AValueAWriteEndedUntakenStaysTypedThroughALaterLoss)
{
    const int16_t p7 = 8192 + 7;
    // lose clears P7's read flag and makes the window follow the value, as a fetch without data
    // bytes would.
    const auto lose = [](OneBoxWindow &window) {
        par(7).setFValueRead(false);
        window.FollowParamValue(p7);
    };
    const struct {
        const char *write;
        bool taken;
        bool lostByTheWrite;
        const char *afterTheWrite;
        const char *afterTheLoss;
    } rows[] = {
        {"taken", true, false, "0.9", "not read"},
        {"refused or never sent", false, false, "0.9", "0.9"},
        {"left in doubt", false, true, "not read", "not read"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.write);
        OneBoxWindow window;
        modParamSet::BindToParam(window.box, p7);
        par(7).setIValue(5);
        par(7).setFValueRead(true);
        ASSERT_TRUE(modParamSet::GetParamToRealInput(window.box));
        window.box->selectAll();
        QTest::keyClicks(window.box, QStringLiteral("0.9"));
        ApplyList list;
        clsApplyObj entry;
        entry.iObjIdx = p7;
        // Raw 9 is 0.9 at P7's one decimal.
        entry.iValue = 9;
        entry.objControl = window.box;
        list.append(entry);
        // The callback answers for the drive. When the write is taken it stores raw 9 in P7 and
        // marks the entry applied. In the doubt row it loses the value while the write is still
        // running. It returns whether the drive took the value.
        ConfigActions::Write(&window, list, [&] {
            if (row.taken) {
                par(7).setIValue(9);
                list.front().fApplied = true;
            } else if (row.lostByTheWrite) {
                lose(window);
            }
            return row.taken;
        });
        // An empty box shows its placeholder, so "not read" is read from placeholderText and a
        // typed value from text.
        const auto seen = [&] { return window.box->text().isEmpty() ? window.box->placeholderText() : window.box->text(); };
        EXPECT_EQ(seen(), QString::fromLatin1(row.afterTheWrite));
        lose(window);
        EXPECT_EQ(seen(), QString::fromLatin1(row.afterTheLoss));
    }
}

TEST(ParseInteger, DecimalNumbersWithinTheirRange)
{
    EXPECT_EQ(modParamSet::ParseInteger(QStringLiteral(" -12 "), -32768, 32767), -12);
    EXPECT_EQ(modParamSet::ParseInteger(QStringLiteral("+7"), 0, 9), 7);
    EXPECT_EQ(modParamSet::ParseInteger(QStringLiteral("32767"), -32768, 32767), 32767);
    // Anything that is not a signed decimal integer, blanks around it aside, throws TypeMismatch,
    // even "1.5" and "0x10". Values outside the bounds throw Overflow, even 20 digits long.
    for (const char *bad : {"", "-", "1.5", "0x10", "1 2", "abc", "12a"}) {
        try {
            modParamSet::ParseInteger(QString::fromLatin1(bad), -32768, 32767);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), ErrNo::TypeMismatch) << bad;
        }
    }
    for (const char *big : {"32768", "-32769", "99999999999999999999"}) {
        try {
            modParamSet::ParseInteger(QString::fromLatin1(big), -32768, 32767);
            ADD_FAILURE() << big;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), ErrNo::Overflow) << big;
        }
    }
}

} // namespace
