/*
 * Links window controls to parameter records in gParamSet and converts between raw and shown
 * numbers. A control is bound by storing the parameter's decimal object index in a Qt property
 * named "Tag", and every lookup turns an object index into that same text to find the record in
 * colParams. The value readers check fValueRead before handing out iValue, so a value the drive
 * has not given is either absent or an error. The number helpers scale, format, round and parse
 * values, throwing RuntimeError for counts, results or texts outside their ranges.
 */
#include "params/modParamSet.h"

#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"

#include <QLocale>
#include <QVariant>
#include <cmath>
#include <limits>

namespace {

// A control without this property returns an invalid QVariant, whose text is empty, so an unbound
// control reads as an empty Tag.
const char *const kTagProperty = "Tag";

double pow10(int digits)
{
    return std::pow(10.0, static_cast<double>(digits));
}

} // namespace

namespace modParamSet {

QString ControlTag(const QObject *control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void SetControlTag(QObject *control, const QString &tag)
{
    // The control must not be null; unlike ControlTag there is no check here.
    control->setProperty(kTagProperty, tag);
}

void BindToParam(QObject *control, int iObjIdx)
{
    SetControlTag(control, QString::number(iObjIdx));
}

QString FunctionTermOf(int16_t iObjIdx)
{
    // A missing set and a missing record both give "[Err]" rather than an error, so the result can
    // be shown as it is.
    if (!gParamSet)
        return QStringLiteral("[Err]");
    const auto *param = gParamSet->colParams().find(QString::number(iObjIdx));
    if (!param)
        return QStringLiteral("[Err]");
    return gParamSet->FunctionTerm(iObjIdx, (*param)->iValue());
}

std::optional<int16_t> ReadValueOf(int16_t iObjIdx)
{
    const std::shared_ptr<clsParamTag> &param = ParamSet().colParams().item(QString::number(iObjIdx));
    if (!param->fValueRead())
        return std::nullopt;
    return param->iValue();
}

int16_t GivenValueOf(int16_t iObjIdx)
{
    const std::shared_ptr<clsParamTag> &param = ParamSet().colParams().item(QString::number(iObjIdx));
    // The message names the parameter by its number iParNum, not by the object index the caller
    // passed.
    if (!param->fValueRead())
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::TheDriveHasNotGivenTheValueOfP) + QString::number(param->iParNum())
                             + modVBLM_RTR::GetText(TextId::NotReadSuffix));
    return param->iValue();
}

const clsParamTag *FindParam(int16_t iObjIdx)
{
    // The pointer is owned by the record's shared_ptr in the collection and stays valid only while
    // the set holds that record.
    const std::shared_ptr<clsParamTag> *param = gParamSet ? gParamSet->colParams().find(QString::number(iObjIdx)) : nullptr;
    return param != nullptr ? param->get() : nullptr;
}

float Pow10Neg(int16_t digits)
{
    // Example: digits 2 gives 0.01, and digits -40 gives 1e40, which is above the largest float
    // and so raises Overflow.
    const double factor = pow10(-digits);
    if (factor > std::numeric_limits<float>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<float>(factor);
}

QString DigitsFormat(int16_t digits)
{
    if (digits < 0)
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
    // Example: 0 gives "0", 3 gives "0.000".
    return digits == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(digits, QLatin1Char('0'));
}

QString FormatNumber(double value, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the point: "0.00" has its point at 1 and size 4, so 2
    // decimals; no point means 0.
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    QLocale locale;
    // Without this, 1234.5 could come out as "1,234.5" in a locale that groups digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    // A value that rounds to zero shows no sign, as "0.0" and not "-0.0".
    const QString zero = locale.toString(0.0, 'f', decimals);
    if (text == locale.negativeSign() + zero)
        text = zero;
    return text;
}

int32_t RoundToRaw(double value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. A
    // NaN fails both comparisons and so also raises Overflow.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int32_t>(rounded);
}

int32_t ParseInteger(const QString &text, int32_t min, int32_t max)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    // An empty text or a lone sign such as "-" is a type mismatch.
    if (i == t.size())
        throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
    int64_t magnitude = 0;
    bool tooBig = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
        if (!tooBig)
            magnitude = magnitude * 10 + (c.unicode() - '0');
        // Adding stops once the magnitude passes 2^40, so a long digit string cannot overflow
        // int64; later characters are still checked, so "99999999999999x" is a type mismatch, not
        // an overflow.
        tooBig = tooBig || magnitude > (int64_t(1) << 40);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The range is checked after the sign: "-5" with min 0 is an overflow.
    if (tooBig || value < min || value > max)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int32_t>(value);
}

} // namespace modParamSet
