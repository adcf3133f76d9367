// A window's own copy of a drive's value: "not read" while the program does
// not know it, the drive's value once read, the user's choice kept.
#include "motorcfg/WindowValue.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowValue, ShowsNotReadUntilReadAndKeepsWhatTheUserChose)
{
    using Held = std::optional<int32_t>;
    // The empty optional serves both as a value fed in and as the expected display, and each step
    // checks NotRead() as the opposite of whether that expectation holds a value.
    const Held notRead;
    enum Kind { Open, Follow, Choose };
    const struct {
        const char *step;
        Kind kind;
        Held value;
        bool changed;   // what Follow says
        Held shown;
    } steps[] = {
        {"opened on a value not read", Open, notRead, false, notRead},
        {"read", Follow, 5, true, 5},
        {"read again", Follow, 6, false, 5},
        {"lost", Follow, notRead, true, notRead},
        {"lost again", Follow, notRead, false, notRead},
        {"chosen over not read", Choose, 2, false, 2},
        {"read: the choice stays", Follow, 7, false, 2},
        {"lost: the choice goes", Follow, notRead, true, notRead},
        {"opened on a value held", Open, 3, false, 3},
        {"opened again, not read", Open, notRead, false, notRead},
    };
    // One object runs through every row in order, so each row's expectation depends on the state
    // the rows before it left; "read again" still expects 5 after following 6.
    WindowValue value;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        switch (s.kind) {
        case Open: value.Open(s.value); break;
        case Follow: EXPECT_EQ(value.Follow(s.value), s.changed); break;
        // Choose takes a plain value, so only rows with a value set may use it; the only such row
        // holds 2.
        case Choose: value.Choose(*s.value); break;
        }
        EXPECT_EQ(value.Value(), s.shown);
        EXPECT_EQ(value.NotRead(), !s.shown);
    }
}

// Held looks the object up under its decimal key (0x2078 is "8312"), gives nothing until the read
// flag is set, and throws for a key the collection lacks.
TEST(WindowValue, HeldIsTheSetsValueOnlyWhenItWasRead)
{
    ParamCollection params;
    auto p120 = std::make_shared<clsParamTag>();
    p120->setIValue(2);
    params.add(QString::number(0x2078), p120);
    EXPECT_EQ(WindowValue::Held(params, 0x2078), std::nullopt);
    p120->setFValueRead(true);
    EXPECT_EQ(WindowValue::Held(params, 0x2078), std::optional<int16_t>(2));
    EXPECT_THROW(WindowValue::Held(params, 0x2079), RuntimeError);
}

} // namespace
