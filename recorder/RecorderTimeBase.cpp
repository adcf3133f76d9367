#include "recorder/RecorderTimeBase.h"

#include "comm/TypedNumber.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "platform/RuntimeError.h"

#include <array>
#include <cmath>

namespace RecorderTimeBase {

namespace {

struct UnitFactor {
    const char16_t *unit;   // upper-cased as the parser compares it
    double factor;
};
const UnitFactor UnitFactors[] = {
    {u"MS", 0.001},        {u"MSEC", 0.001},      {u"MSEK", 0.001},
    {u"US", 0.000001},     {u"USEC", 0.000001},   {u"USEK", 0.000001},
    {u"\u00B5S", 0.000001}, {u"\u00B5SEC", 0.000001}, {u"\u00B5SEK", 0.000001},
};

// Upper case for the letters a to z only: a general upper-casing turns the
// micro sign into a capital Greek mu, and "µs" would no longer be known.
// The Greek small mu, which looks the same on the keyboard of many users,
// counts as the micro sign.
QString unitKey(const QString &unit)
{
    QString key = unit;
    for (QChar &c : key) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        else if (c == QChar(0x03BC))
            c = QChar(0x00B5);
    }
    return key;
}

// The drive's codes of the ladder, by position.
constexpr std::array<int16_t, LastLadderPosition + 1> Ladder{0, 1, 3, 7, 15, 31, 79, 159, 255};

} // namespace

int BaseRate(int16_t parSetNo)
{
    return parSetNo < FirstCurrentSet ? OlderSetRate : CurrentSetRate;
}

int LoadedSetRate()
{
    return gParamSet ? BaseRate(gParamSet->iParSetNo()) : CurrentSetRate;
}

QString TimeDivText(int16_t code, int baseRate)
{
    const float t = static_cast<float>(code + 1) * 10.0f / static_cast<float>(baseRate);
    const float ms = t * 1000.0f;
    if (t < 0.001f)
        return modParamSet::FormatNumber(ms, QStringLiteral("0.000")) + QStringLiteral(" ms");
    if (t < 0.01f)
        return modParamSet::FormatNumber(ms, QStringLiteral("0.00")) + QStringLiteral(" ms");
    if (t < 0.1f)
        return modParamSet::FormatNumber(ms, QStringLiteral("0.0")) + QStringLiteral(" ms");
    if (t < 1.0f)
        return modParamSet::FormatNumber(ms, QStringLiteral("0")) + QStringLiteral(" ms");
    return modParamSet::FormatNumber(t, QStringLiteral("0.00")) + QStringLiteral(" s");
}

bool ParseTimeDiv(QString &text, int16_t &code, int baseRate)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // Single precision after every step, as the drive's codes were laid out:
    // 10 ms gives exactly code 7 at 8000 Hz.
    float t = 0.0f;
    try {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            t = TypedNumber::Single(text);
        } else {
            t = TypedNumber::Single(text.left(blank));
            const QString unit = unitKey(text.mid(blank + 1).trimmed());
            for (const UnitFactor &u : UnitFactors) {
                if (unit == QString::fromUtf16(u.unit)) {
                    t = static_cast<float>(static_cast<double>(t) * u.factor);
                    break;
                }
            }
        }
    } catch (const RuntimeError &) {
        return false;
    }
    if (!std::isfinite(t))
        return false;
    const float samplesPerDivision = std::floor(t * static_cast<float>(baseRate) / 10.0f);
    const float c = samplesPerDivision - 1.0f;
    if (c < 0.0f)
        code = 0;
    else if (c > static_cast<float>(MaxCode))
        code = MaxCode;
    else
        code = static_cast<int16_t>(c);
    return true;
}

std::optional<int16_t> LadderCode(int position)
{
    if (position < 0 || position > LastLadderPosition)
        return std::nullopt;
    return Ladder[static_cast<size_t>(position)];
}

} // namespace RecorderTimeBase
