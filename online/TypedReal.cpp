/*
 * Parses text typed in the user's locale into a float, throwing a type mismatch for text that is
 * no number and an overflow for a value beyond float range.
 */
#include "online/TypedReal.h"

#include "platform/RuntimeError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace TypedReal {

float Single(const QString &text)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
    // For example, 1e39 parses as a double but lies above the float maximum of about 3.4e38.
    if (std::abs(value) > std::numeric_limits<float>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<float>(value);
}

} // namespace TypedReal
