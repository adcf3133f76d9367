#pragma once

#include <QString>

// A real number as the user types it into the recorder's boxes.
namespace TypedReal {

// The trimmed text in the user's number format, without group separators
// ("1.5" typed under a German locale is no number, not 15), as a
// single-precision value. A text that is no number is a type-mismatch
// error, one beyond single precision an overflow.
float Single(const QString &text);

} // namespace TypedReal
