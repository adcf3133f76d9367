/*
 * Reads numbers the user typed: a leading prefix in C notation with 0 as fallback, a rounded whole
 * number in the user's or else the C locale, or a float that throws on bad input.
 */
#include "comm/TypedNumber.h"

#include "platform/RuntimeError.h"
#include "services/modDUtil.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace TypedNumber {

double Leading(const QString &text)
{
    // Anchored at the start, so trailing text is ignored; "5." and ".5" both match, and "1e"
    // yields only "1" because the exponent needs digits.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = QLocale::c().toDouble(match.captured(1));
    return std::isfinite(value) ? value : 0;
}

std::optional<double> Whole(const QString &text)
{
    const QString trimmed = text.trimmed();
    QLocale user;
    user.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = user.toDouble(trimmed, &ok);
    // Under a locale whose decimal point is a comma, "2.5" fails here and is then read with the C
    // locale.
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        value = c.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return modDUtil::RoundHalfEven(value);
}

float Single(const QString &text)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || std::isnan(value))
        throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
    // Throws rather than let the cast give an infinite float.
    if (std::abs(value) > std::numeric_limits<float>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<float>(value);
}

} // namespace TypedNumber
