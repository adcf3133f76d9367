/*
 * Builds the recorder's list view and list file from one recording, and writes that file.
 * BuildList walks all RecorderState::Samples samples once: each gets a time relative to the
 * trigger from SampleTimeText, a view row whose values are formatted by their source with units,
 * and a tab-separated file line whose values use GeneralNumberText. The file starts with a dated
 * line, a blank line and the column headers. WriteListFile then ends every line with CR LF and
 * stores the text in the 8-bit code page.
 */
#include "recorder/RecorderList.h"

#include "params/modFile.h"
#include "params/modParamSet.h"
#include "platform/AnsiText.h"
#include "platform/WholeFile.h"
#include "recorder/RecorderSources.h"
#include "services/modVBLM_RTR.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace RecorderList {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Digits of the general number text, and the decimal exponents from which it
// changes to the exponent form.
constexpr int SignificantDigits = 7;
constexpr int LargestFixedExponent = 6;
constexpr int SmallestFixedExponent = -4;

// Strips zeros after a decimal point, then a bare point. Text without a point is returned as it
// is, so "100" keeps its zeros.
QString withoutTrailingZeros(QString digits)
{
    if (!digits.contains(QLatin1Char('.')))
        return digits;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return digits;
}

QString channelHeader(int16_t source)
{
    return RecorderSources::SourceName(source) + QLatin1Char('[') + RecorderSources::UnitText(source)
        + QLatin1Char(']');
}

} // namespace

QString SampleTimeText(int i, int16_t ctrlWord, int16_t pretrigger, int baseRate)
{
    // The low byte of the control word divides the base rate: the period is (low byte + 1) /
    // baseRate seconds. For example, ctrlWord 0x0104 at baseRate 1000 gives 0.005 s, so sample 12
    // with pretrigger 10 is (12 - 10) x 0.005 x 1000 = 10.000 ms.
    const float period = static_cast<float>((ctrlWord & 0xFF) + 1) / static_cast<float>(baseRate);
    const float time = (static_cast<float>(i) * period - static_cast<float>(pretrigger) * period) * 1000.0f;
    return modParamSet::FormatNumber(time, QStringLiteral("0.000"));
}

QString GeneralNumberText(float value)
{
    // -0.0 compares equal too, so it never prints as "-0".
    if (value == 0.0f)
        return QStringLiteral("0");
    // Infinity and NaN have no exponent to parse, so they keep QString::number's own text.
    if (!std::isfinite(value))
        return QString::number(value);
    // Six digits after the point give seven significant digits, and the part after 'e' is the
    // decimal exponent that picks the form. For example, 12345678 gives "1.234568e+07"; exponent 7
    // is above 6, so the result is "1.234568E+07".
    const QString scientific = QString::number(static_cast<double>(value), 'e', SignificantDigits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString text;
    if (exponent > LargestFixedExponent || exponent < SmallestFixedExponent) {
        // The exponent is padded to two digits: 1e-5 has mantissa "1.000000", stripped to "1",
        // giving "1E-05".
        const QString exponentDigits = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
        text = withoutTrailingZeros(scientific.left(e)) + QLatin1Char('E')
            + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + exponentDigits;
    } else {
        // 6 - exponent decimals keep seven significant digits. For example, 0.0012345 has exponent
        // -3 and gets 9 decimals, "0.001234500", stripped to "0.0012345".
        text = withoutTrailingZeros(
            QString::number(static_cast<double>(value), 'f', SignificantDigits - 1 - exponent));
    }
    // QString::number always writes a point; only that point is swapped, and no group separators
    // are added.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

ListContent BuildList(const RecorderRecording &rec, const QDateTime &written)
{
    ListContent list;
    list.header1 = RecorderSources::SourceName(rec.iSource1);
    list.header2 = RecorderSources::SourceName(rec.iSource2);
    list.lines.append(modVBLM_RTR::GetText(TextId::RecorderListOutputWritten) + modFile::GeneralDateText(written));
    list.lines.append(QString());
    list.lines.append(modVBLM_RTR::GetText(TextId::TimeMs) + QLatin1Char('\t') + channelHeader(rec.iSource1) + QLatin1Char('\t')
                      + channelHeader(rec.iSource2));
    list.rows.reserve(RecorderState::Samples);
    for (int i = 0; i < RecorderState::Samples; ++i) {
        const QString time = SampleTimeText(i, rec.iCtrlWord, rec.iPretrigger, rec.baseRate);
        const float v1 = rec.rRecReal1[static_cast<size_t>(i)];
        const float v2 = rec.rRecReal2[static_cast<size_t>(i)];
        list.rows.append({time + QStringLiteral(" ms"), RecorderSources::FormatRecValue(v1, rec.iSource1),
                          RecorderSources::FormatRecValue(v2, rec.iSource2)});
        list.lines.append(time + QLatin1Char('\t') + GeneralNumberText(v1) + QLatin1Char('\t')
                          + GeneralNumberText(v2));
    }
    return list;
}

void WriteListFile(const QString &path, const QStringList &lines)
{
    QString text;
    // The last line is ended by CR LF as well.
    for (const QString &line : lines)
        text += line + CrLf;
    WholeFile::WriteOrRaise(path, AnsiText::toAnsi(text));
}

} // namespace RecorderList
