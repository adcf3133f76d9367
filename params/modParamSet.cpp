#include "params/modParamSet.h"

#include "params/clsParamSet.h"
#include "platform/RuntimeError.h"
#include "shell/services/modDUtil.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QVariant>
#include <cmath>
#include <limits>

namespace {

const char *const kTagProperty = "Tag";

const clsParamTag &paramOf(const QObject *control)
{
    return *ParamSet().colParams().item(modParamSet::ControlTag(control));
}

// "P" and the parameter number the control's Tag names, for the error report.
QString paramTextOfTag(const QObject *control)
{
    bool ok = false;
    const int objIdx = modParamSet::ControlTag(control).trimmed().toInt(&ok);
    return QStringLiteral("P") + QString::number((ok ? objIdx : 0) - 8192);
}

void setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else
        throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Object doesn't support this property or method"));
}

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
    control->setProperty(kTagProperty, tag);
}

void BindToParam(QObject *control, int iObjIdx)
{
    SetControlTag(control, QString::number(iObjIdx));
}

QString FunctionTermOf(int16_t iObjIdx)
{
    if (!gParamSet)
        return QStringLiteral("[Err]");
    const auto *param = gParamSet->colParams().find(QString::number(iObjIdx));
    if (!param)
        return QStringLiteral("[Err]");
    return gParamSet->FunctionTerm(iObjIdx, (*param)->iValue());
}

float Pow10Neg(int16_t digits)
{
    const double factor = pow10(-digits);
    if (factor > std::numeric_limits<float>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<float>(factor);
}

QString DigitsFormat(int16_t digits)
{
    if (digits < 0)
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
    return digits == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(digits, QLatin1Char('0'));
}

QString FormatNumber(double value, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    QLocale locale;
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
        tooBig = tooBig || magnitude > (int64_t(1) << 40);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (tooBig || value < min || value > max)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int32_t>(value);
}

bool GetParamToRealInput(QWidget *control)
{
    try {
        const clsParamTag &param = paramOf(control);
        const float real = static_cast<float>(pow10(-param.iDigits()) * param.iValue());
        setControlText(control, FormatNumber(real, DigitsFormat(param.iDigits())));
        control->setToolTip(QStringLiteral("P") + QString::number(param.iParNum()));
        return true;
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("GetParamToRealInput"), paramTextOfTag(control));
        return false;
    }
}

void SetRealInputText(QWidget *control, float value)
{
    QString text;
    try {
        text = FormatNumber(value, DigitsFormat(paramOf(control).iDigits()));
    } catch (const std::exception &) {
        text = QLocale().toString(value, 'g', 7);
    }
    setControlText(control, text);
}

void ClipRealValue(float &value, QWidget *control)
{
    try {
        const clsParamTag &param = paramOf(control);
        const double raw = RoundToRaw(pow10(param.iDigits()) * value);
        double limited = raw;
        modDUtil::Limit(limited, param.iMinimum(), param.iMaximum());
        if (limited != raw) {
            value = static_cast<float>(pow10(-param.iDigits()) * limited);
            setControlText(control, FormatNumber(value, DigitsFormat(param.iDigits())));
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ClipRealValue"));
    }
}

bool GetParamToList(QWidget *list)
{
    auto *combo = qobject_cast<QComboBox *>(list);
    auto *listWidget = qobject_cast<QListWidget *>(list);
    try {
        if (combo)
            combo->clear();
        else if (listWidget)
            listWidget->clear();
        else
            throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Object doesn't support this property or method"));
        const clsParamTag &param = paramOf(list);
        const FunctionSet &set = gParamSet->colFunctionSets().item(QString::number(param.iFuncSet()));
        int selected = -1;
        for (int v = param.iMinimum(); v <= param.iMaximum(); ++v) {
            const QString *text = set.find(QString::number(v));
            if (!text)
                continue;
            if (combo) {
                combo->addItem(*text, v);
                if (selected < 0 && v == param.iValue())
                    selected = combo->count() - 1;
            } else {
                auto *item = new QListWidgetItem(*text, listWidget);
                item->setData(Qt::UserRole, v);
                if (selected < 0 && v == param.iValue())
                    selected = listWidget->count() - 1;
            }
        }
        if (combo)
            combo->setCurrentIndex(selected);
        else
            listWidget->setCurrentRow(selected);
        return true;
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("GetParamToList"), paramTextOfTag(list));
        return false;
    }
}

} // namespace modParamSet
