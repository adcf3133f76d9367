/*
 * Formats drive identity and counter parameters as display texts, passing on none when a part they
 * need is not read.
 */
#include "motorcfg/DriveInfoText.h"

#include "params/modParamSet.h"

#include <cmath>
#include <cstdlib>

namespace DriveInfoText {

namespace {

QString fourDigits(int32_t value)
{
    // The value is widened before llabs so that the most negative int32 keeps its digits: -42
    // gives "-0042", and 123456 stays "123456".
    const QString digits = QString::number(std::llabs(static_cast<long long>(value))).rightJustified(4, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

std::optional<QString> SerialNumber(std::optional<int32_t> leading, std::optional<int32_t> trailing)
{
    if (!leading || !trailing)
        return std::nullopt;
    return fourDigits(*leading) + fourDigits(*trailing);
}

QString SoftwareVersion(const QString &formattedP243)
{
    QString text = formattedP243;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Only the first comma is replaced, and a text without one comes back unchanged.
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}

std::optional<QString> OnTime(std::optional<int32_t> thousands, std::optional<int32_t> rest, int16_t digits)
{
    if (!thousands || !rest)
        return std::nullopt;
    // The sum is 64-bit so that thousands x 10000 cannot overflow: thousands 12, rest 3456 and one
    // decimal give 123456 / 10 = 12345.6 hours.
    const int64_t sum = static_cast<int64_t>(*thousands) * 10000 + *rest;
    const auto hours = static_cast<float>(sum / std::pow(10.0, digits));
    return modParamSet::FormatNumber(hours, QStringLiteral("0.0")) + QStringLiteral(" h");
}

} // namespace DriveInfoText
