// Which parameters the output, input and position-set windows bind for an
// object they are asked for, what their choice lists offer, and which input
// fields a function uses.
#include "ctrlcfg/InputBinding.h"
#include "ctrlcfg/OutputBinding.h"
#include "ctrlcfg/PositionSetBinding.h"

#include "support/TestLanguage.h"

#include <gtest/gtest.h>

namespace {

// Turns a parameter number into the object number the bindings are asked with, by adding it to the
// base 0x2000, so parameter 57 gives 0x2039. The negative value -1 is passed to the bindings as it
// is, without this base.
constexpr int32_t obj(int par)
{
    return 0x2000 + par;
}

class IoBindings : public testing::Test {
protected:
    // Every test starts in language 1, whose captions are the English texts compared below; only
    // the position-set test switches languages, near its end.
    void SetUp() override { useLanguage(1); }
};

TEST_F(IoBindings, EachOutputIsTakenByEitherOfItsParameters)
{
    // Each row gives the object asked for and the function and value pair that must come back.
    // Asking by either member of a pair returns the same output, so 57 and 58 both give the relay
    // output, and 571 gives O2 through its function 551.
    const struct {
        int asked;
        int function;
        int value;
        const char *caption;
    } cases[] = {
        {55, 55, 56, "Configure Analog Output"},   {56, 55, 56, "Configure Analog Output"},
        {57, 57, 58, "Configure Relais Output"},   {58, 57, 58, "Configure Relais Output"},
        {550, 550, 570, "Configure Digital Output O1"}, {571, 551, 571, "Configure Digital Output O2"},
        {552, 552, 572, "Configure Digital Output O3"}, {572, 552, 572, "Configure Digital Output O3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const std::optional<OutputBinding::Output> output = OutputBinding::Of(obj(c.asked));
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(output->functionObj, obj(c.function));
        EXPECT_EQ(output->valueObj, obj(c.value));
        EXPECT_EQ(output->Caption(), QString::fromLatin1(c.caption));
    }
    // The neighbours just outside each pair (54 and 59, 549 and 553, 569 and 573), the base object
    // for parameter 0 and the raw -1 must map to no output.
    for (int32_t other : {-1, obj(54), obj(59), obj(549), obj(553), obj(569), obj(573), obj(0)})
        EXPECT_FALSE(OutputBinding::Of(other).has_value()) << other;

    // The choice texts are fuller than the captions: board outputs carry the suffix, and the relay
    // entry is spelled differently from its caption.
    EXPECT_EQ(OutputBinding::ChoiceTexts(),
              QStringList({"Configure Analog Output", "Configure Relay Output",
                           "Configure Digital Output O1 (Extension Board)",
                           "Configure Digital Output O2 (Extension Board)",
                           "Configure Digital Output O3 (Extension Board)"}));
    const int opened[] = {55, 57, 550, 551, 552};
    // Entries are counted from 1 and each opens the function parameter of its output, so entry 1
    // opens 55 and entry 5 opens 552.
    for (int entry = 1; entry <= 5; ++entry)
        EXPECT_EQ(OutputBinding::ChoiceObject(entry), obj(opened[entry - 1])) << entry;
}

TEST_F(IoBindings, InputsOfTheDriveAndTheBoardBindTheirSevenFields)
{
    // Each row lists the seven objects in InputBinding::Field order, so fields[f] is compared with
    // Object(Field(f)). Any of an input's own fields finds it, whether function (40 for L5), value
    // 1 (47 for L7), value 2 (54 for L9 or 534 for E5) or second list (614, 543).
    const struct {
        int asked;
        int fields[InputBinding::Fields];  // function, second list, value 1, value 2, fixed 1-3
        const char *caption;
    } cases[] = {
        {47, {42, 612, 47, 52, 710, 711, 712}, "Configure Digital Input L7"},
        {40, {40, 610, 45, 50, 700, 701, 702}, "Configure Digital Input L5"},
        {54, {44, 614, 49, 54, 720, 721, 722}, "Configure Digital Input L9"},
        {614, {44, 614, 49, 54, 720, 721, 722}, "Configure Digital Input L9"},
        {543, {503, 543, 523, 533, 740, 741, 742}, "Configure Digital Input E4 (Extension Board)"},
        {500, {500, 540, 520, 530, 725, 726, 727}, "Configure Digital Input E1 (Extension Board)"},
        {534, {504, 544, 524, 534, 745, 746, 747}, "Configure Digital Input E5 (Extension Board)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const std::optional<InputBinding> input = InputBinding::Of(obj(c.asked));
        ASSERT_TRUE(input.has_value());
        for (int f = 0; f < InputBinding::Fields; ++f)
            EXPECT_EQ(input->Object(static_cast<InputBinding::Field>(f)), obj(c.fields[f])) << "field " << f;
        EXPECT_EQ(input->Caption(), QString::fromLatin1(c.caption));
    }
    // The fixed values belong to the position sets, and the gaps to no input.
    for (int other : {39, 55, 505, 519, 525, 529, 535, 539, 545, 609, 615, 700})
        EXPECT_FALSE(InputBinding::Of(obj(other)).has_value()) << other;
    // -1 lies below every object and so also maps to no input.
    EXPECT_FALSE(InputBinding::Of(-1).has_value());

    // The drive inputs L5 to L9 fill entries 0 to 4 and the board inputs E1 to E5 fill 5 to 9, so
    // texts[6] is E2. ChoiceObject counts from 1 and returns the function object: entry 3 is L7
    // with 42, entry 7 is E2 with 501.
    const QStringList texts = InputBinding::ChoiceTexts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts[0], QStringLiteral("Configure Digital Input L5"));
    EXPECT_EQ(texts[4], QStringLiteral("Configure Digital Input L9"));
    EXPECT_EQ(texts[6], QStringLiteral("Configure Digital Input E2 (Extension Board)"));
    EXPECT_EQ(InputBinding::ChoiceObject(3), obj(42));
    EXPECT_EQ(InputBinding::ChoiceObject(7), obj(501));
    EXPECT_EQ(InputBinding::ChoiceObject(10), obj(504));
}

TEST_F(IoBindings, FunctionCodeEnablesOnlyTheFieldsItUses)
{
    using F = InputBinding;
    // Each row gives the fields a function code switches on. Function stays enabled for every
    // code, even the unlisted 27 and -5, and the three fixed values always switch together. Codes
    // 5 and 8 use value 1 and 26 uses value 2. Codes 21, 22, 23 and 25 use the second list, and 22
    // alone also uses the fixed values.
    const struct {
        int code;
        bool value1, value2, fixed, secondList;
    } cases[] = {
        {0, false, false, false, false},  {1, false, false, false, false}, {5, true, false, false, false},
        {8, true, false, false, false},   {20, false, false, false, false}, {21, false, false, false, true},
        {22, false, false, true, true},   {23, false, false, false, true},  {25, false, false, false, true},
        {26, false, true, false, false},  {27, false, false, false, false}, {-5, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(F::Enabled(F::Function, c.code));
        EXPECT_EQ(F::Enabled(F::Value1, c.code), c.value1);
        EXPECT_EQ(F::Enabled(F::Value2, c.code), c.value2);
        for (F::Field fixed : {F::Fixed1, F::Fixed2, F::Fixed3})
            EXPECT_EQ(F::Enabled(fixed, c.code), c.fixed);
        EXPECT_EQ(F::Enabled(F::SecondList, c.code), c.secondList);
    }
}

TEST_F(IoBindings, AnyOfTheFirstFourParametersOfASetOpensIt)
{
    // Set k owns the objects from 700 + 5k. Here 700 to 704 give set 0, 710 to 714 give set 2 and
    // 795 and 797 give set 19. 798, 799 and 699 give no set.
    const struct {
        int asked;
        std::optional<int> set;
    } cases[] = {{700, 0}, {702, 0}, {704, 0}, {710, 2}, {712, 2}, {713, 2}, {714, 2},
                 {795, 19}, {797, 19}, {798, std::nullopt}, {799, std::nullopt}, {699, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(PositionSetBinding::SetOf(obj(c.asked)), c.set) << c.asked;
    EXPECT_FALSE(PositionSetBinding::SetOf(-1).has_value());
    // Each shown row of set k is bound to 700 + 5k + row, so set 2, row 1 is 711.
    for (int k = 0; k < PositionSetBinding::Sets; ++k) {
        for (int row = 0; row < PositionSetBinding::RowsShown; ++row)
            EXPECT_EQ(PositionSetBinding::RowObject(k, row), obj(700 + 5 * k + row));
    }
    // Captions and choice entries both number sets from 1. Set index 2 is captioned "Position Set
    // 3", and entry 5 opens set 4, whose first object is 720.
    EXPECT_EQ(PositionSetBinding::Caption(2), QStringLiteral("Configure Position Set 3"));
    const QStringList texts = PositionSetBinding::ChoiceTexts();
    ASSERT_EQ(texts.size(), 20);
    EXPECT_EQ(texts[19], QStringLiteral("Configure Position Set 20"));
    EXPECT_EQ(PositionSetBinding::ChoiceObject(5), obj(720));
    // Caption reads the current language on each call, so the same set 0 now comes back with the
    // language-2 text.
    useLanguage(2);
    EXPECT_EQ(PositionSetBinding::Caption(0), QStringLiteral("Konfiguration Positionssatz 1"));
}

} // namespace
