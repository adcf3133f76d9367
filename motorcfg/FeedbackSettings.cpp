/*
 * Converts an encoder line count to and from its one or two drive parameters and reads a count as
 * the user typed it. It also decides from read parameter values whether feedback is required and
 * what the pole-position estimation asks for; none stands for a value that is not read.
 */
#include "motorcfg/FeedbackSettings.h"

#include "params/modParamSet.h"
#include "platform/RuntimeError.h"

#include <QLocale>

namespace FeedbackSettings {

namespace {
constexpr int32_t TenThousand = 10000;
}

std::optional<int32_t> LineCount(std::optional<int16_t> p69, std::optional<int16_t> p70, int32_t swVersion)
{
    if (!p70)
        return std::nullopt;
    // Before the split version P69 plays no part, so a P69 that is not read does not hide the
    // count.
    if (swVersion < SplitLineCountVersion)
        return *p70;
    if (!p69)
        return std::nullopt;
    // Both parts are promoted to int before the product: P69 1 and P70 2288 give 12288.
    return *p69 * TenThousand + *p70;
}

LineCountParts SplitLineCount(int32_t count, int32_t swVersion)
{
    if (swVersion < SplitLineCountVersion)
        return {count, std::nullopt};
    // Integer division truncates: 12288 gives P70 2288 and P69 1, and -12288 gives -2288 and -1.
    return {count % TenThousand, count / TenThousand};
}

int32_t ParseLineCount(const QString &text)
{
    QLocale locale;
    // "1.024" typed under a German locale is a decimal fraction, not 1024.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
    return modParamSet::RoundToRaw(value);
}

bool FeedbackRequired(std::optional<int16_t> motorType, std::optional<int16_t> controlMode)
{
    if (!motorType)
        return false;
    if (*motorType != 0)
        return true;
    // A control mode that is not read compares unequal to each of these values, so it requires
    // nothing.
    return controlMode == 2 || controlMode == 4 || controlMode == 5;
}

std::optional<int16_t> EstimateRequest(std::optional<int16_t> p107)
{
    if (!p107)
        return std::nullopt;
    switch (*p107) {
    case 0: return 2;
    case 3: return 4;
    default: return std::nullopt;
    }
}

QStringList ListEntries(const QString &text)
{
    QString entries = text;
    // Each CRLF becomes two separators, so "a\r\nb" yields "a", "" and "b"; a bare "\n" does not
    // separate entries.
    entries.replace(QStringLiteral("\r\n"), QStringLiteral("~~"));
    return entries.split(QLatin1Char('~'));
}

} // namespace FeedbackSettings
