#include "motorcfg/FeedbackSettings.h"

#include "params/modParamSet.h"
#include "platform/RuntimeError.h"

#include <QLocale>

namespace FeedbackSettings {

namespace {
constexpr int32_t TenThousand = 10000;
}

int32_t LineCount(int16_t p69, int16_t p70, int32_t swVersion)
{
    if (swVersion < SplitLineCountVersion)
        return p70;
    return p69 * TenThousand + p70;
}

LineCountParts SplitLineCount(int32_t count, int32_t swVersion)
{
    if (swVersion < SplitLineCountVersion)
        return {count, std::nullopt};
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

bool FeedbackRequired(int16_t motorType, int16_t controlMode)
{
    if (motorType != 0)
        return true;
    return controlMode == 2 || controlMode == 4 || controlMode == 5;
}

std::optional<int16_t> EstimateRequest(int16_t p107)
{
    switch (p107) {
    case 0: return 2;
    case 3: return 4;
    default: return std::nullopt;
    }
}

QStringList ListEntries(const QString &text)
{
    QString entries = text;
    entries.replace(QStringLiteral("\r\n"), QStringLiteral("~~"));
    return entries.split(QLatin1Char('~'));
}

} // namespace FeedbackSettings
