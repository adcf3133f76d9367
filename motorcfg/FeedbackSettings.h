#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the feedback window computes without widgets: the encoder line count
// in one or two parameters, whether the motor needs a feedback system, and
// the pole-position state the estimation asks the drive for.
namespace FeedbackSettings {

// From this software version on the drive holds the line count in two
// parameters: P69 the ten-thousands, P70 the rest.
inline constexpr int32_t SplitLineCountVersion = 3100;

// The line count the held P69 and P70 stand for on a drive of that
// software; none while a value it is made of is not read (none).
std::optional<int32_t> LineCount(std::optional<int16_t> p69, std::optional<int16_t> p70, int32_t swVersion);

// The values a line count is written as: P70 always, P69 from the split
// version on (the remainder and quotient of 10000, both towards zero).
struct LineCountParts {
    int32_t p70 = 0;
    std::optional<int32_t> p69;
};
LineCountParts SplitLineCount(int32_t count, int32_t swVersion);

// A line count as the user typed it, in the user's number format: the
// nearest whole number, a half to the even one. A text that is no number is
// a type mismatch, one beyond 32 bits an overflow.
int32_t ParseLineCount(const QString &text);

// A synchronous motor (P105 not 0) always needs its feedback system; an
// induction motor needs one in the control modes (P23) that close a loop
// over it: velocity, torque and position control. Only what the values
// known (not none) show is required: an induction motor whose control mode
// is not read, or a motor type not read, requires nothing.
bool FeedbackRequired(std::optional<int16_t> motorType, std::optional<int16_t> controlMode);

// What the estimation writes to P107 before it starts: the drive estimates
// the pole position when P107 asks for it in either counting direction
// (unknown 0 -> 2, 3 -> 4); any other state is left as it is, and so is a
// state the program has not read (none).
std::optional<int16_t> EstimateRequest(std::optional<int16_t> p107);

// The entries of a list made of one text: a line break counts as two
// separators, every "~" ends an entry.
QStringList ListEntries(const QString &text);

} // namespace FeedbackSettings
