#pragma once

#include <QString>
#include <optional>

// Numbers as the user types them into the communication windows.
namespace TypedNumber {

// The number the text begins with, as far as it reads as one: blanks before
// it are skipped and the decimal point is always "."; a text that begins
// with no number gives 0 ("12abc" gives 12, "2.5" gives 2.5, "abc" gives 0).
double Leading(const QString &text);

// The trimmed text as a decimal number rounded to a whole number, ties to
// even: read in the user's locale without group separators, else with "."
// as the decimal point. Nothing when the text is no finite number.
std::optional<double> Whole(const QString &text);

// The trimmed text in the user's number format, without group separators
// ("1.5" typed under a German locale is no number, not 15), as a
// single-precision value. A text that is no finite number ("nan" included)
// is a type-mismatch error, one beyond single precision an overflow.
float Single(const QString &text);

} // namespace TypedNumber
