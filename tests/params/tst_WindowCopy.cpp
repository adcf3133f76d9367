// A window's own copy of a drive's value: "not read" while the program does
// not know it, the drive's value as the window filled it, following what
// the program reads, and the user's choice kept until the drive took it
// from the window's write, or lost after that write sent it.
#include "params/WindowCopy.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

TEST(WindowCopy, AFilledValueFollowsReadsAndTheUsersStaysUntilTakenOrLostAfterItWasSent)
{
    using Held = std::optional<int32_t>;
    const Held notRead;
    enum Kind { Fill, Follow, Choose, Sent, Taken };
    const struct {
        const char *step;
        Kind kind;
        Held value;
        bool changed;   // what Follow says
        Held shown;
        bool chosen;
    } steps[] = {
        {"opened on a value not read", Fill, notRead, false, notRead, false},
        {"read", Follow, 5, true, 5, false},
        {"read another: filled, it follows", Follow, 6, true, 6, false},
        {"read the same", Follow, 6, false, 6, false},
        {"lost", Follow, notRead, true, notRead, false},
        {"lost again", Follow, notRead, false, notRead, false},
        {"chosen over not read", Choose, 2, false, 2, true},
        {"read: the choice stays", Follow, 7, false, 2, true},
        {"lost before it was sent: the choice stays", Follow, notRead, false, 2, true},
        {"another value sent", Sent, 3, false, 2, true},
        {"lost: the choice, not sent, stays", Follow, notRead, false, 2, true},
        {"sent", Sent, 2, false, 2, true},
        {"read: the choice sent stays", Follow, 7, false, 2, true},
        {"lost after it was sent: the choice goes", Follow, notRead, true, notRead, false},
        {"read again: it shows", Follow, 8, true, 8, false},
        {"chosen over a value read", Choose, 1, false, 1, true},
        {"sent too", Sent, 1, false, 1, true},
        {"chosen anew: not sent", Choose, 3, false, 3, true},
        {"lost: the new choice stays", Follow, notRead, false, 3, true},
        {"read another: the choice stays", Follow, 9, false, 3, true},
        {"another value taken: the choice stays", Taken, 9, false, 3, true},
        {"its value taken: the drive's", Taken, 3, false, 3, false},
        {"read another: it follows", Follow, 4, true, 4, false},
        {"chosen again", Choose, 2, false, 2, true},
        {"opened on a value held: the choice goes", Fill, 3, false, 3, false},
        {"opened again, not read", Fill, notRead, false, notRead, false},
    };
    WindowCopy<int32_t> copy;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        switch (s.kind) {
        case Fill: copy.Fill(s.value); break;
        case Follow: EXPECT_EQ(copy.Follow(s.value), s.changed); break;
        case Choose: copy.Choose(*s.value); break;
        case Sent: copy.Sent(*s.value); break;
        case Taken: copy.Taken(*s.value); break;
        }
        EXPECT_EQ(copy.Value(), s.shown);
        EXPECT_EQ(copy.NotRead(), !s.shown);
        EXPECT_EQ(copy.Chosen(), s.chosen);
    }
}

// What a window fills its copy with: the set's value only once it is read.
TEST(WindowCopy, TheProgramsValueIsTheSetsOnlyOnceRead)
{
    gParamSet = std::make_unique<clsParamSet>();
    auto p120 = std::make_shared<clsParamTag>();
    p120->setIValue(2);
    gParamSet->colParams().add(QString::number(0x2078), p120);
    EXPECT_EQ(modParamSet::ReadValueOf(0x2078), std::nullopt);
    p120->setFValueRead(true);
    EXPECT_EQ(modParamSet::ReadValueOf(0x2078), std::optional<int16_t>(2));
    EXPECT_THROW(modParamSet::ReadValueOf(0x2079), RuntimeError);
    gParamSet.reset();
}

} // namespace
