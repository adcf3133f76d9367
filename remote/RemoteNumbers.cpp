/*
 * Converts between drive-profile values of 1, 2 or 4 bytes and the texts the remote screens show
 * or the user types. Typed text is parsed by NumberText or HexDigits and checked against the
 * field's length, so a value that does not fit is refused rather than cut.
 */
#include "remote/RemoteNumbers.h"

#include "services/modDUtil.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace RemoteNumbers {

namespace {

// 1 to 8 hexadecimal digits, nothing else.
std::optional<uint32_t> HexDigits(const QString &digits)
{
    // Eight digits at most keep the value within 32 bits, so the loop cannot overflow.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// The highest unsigned value of length bytes.
uint32_t UnsignedMax(int16_t length)
{
    // Length 2 gives 65535; lengths of 4 and more take the maximum directly, since shifting a
    // 32-bit value by 32 is undefined.
    return length >= 4 ? std::numeric_limits<uint32_t>::max() : (uint32_t(1) << (8 * length)) - 1;
}

bool FitsLength(int64_t value, int16_t length)
{
    if (length >= 4)
        return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    // Both readings of the bytes pass: length 1 accepts -128 to 255.
    return value >= -(int64_t(1) << (8 * length - 1)) && value <= int64_t(UnsignedMax(length));
}

} // namespace

std::optional<int32_t> NumberText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const std::optional<uint32_t> value = HexDigits(trimmed.mid(2));
        if (!value)
            return std::nullopt;
        // Values above 0x7FFFFFFF wrap to the two's complement: &HFFFFFFFF gives -1.
        return static_cast<int32_t>(*value);
    }
    // The user's number format only, group separators refused: a target
    // typed as "1.500" under a German locale must not move the drive to 2.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double whole = modDUtil::RoundHalfEven(value);
    // The range is checked before the cast, since converting an out-of-range double to int32_t is
    // undefined.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

int32_t SignedReading(int32_t value, int16_t length)
{
    if (length >= 4 || length <= 0)
        return value;
    const int64_t half = int64_t(1) << (8 * length - 1);
    // At length 2, half is 32768, so 65535 becomes 65535 - 65536 = -1.
    return value >= half ? static_cast<int32_t>(value - 2 * half) : value;
}

QString ReadBackText(int32_t value, int16_t length, bool hexadecimal)
{
    if (hexadecimal)
        return modDUtil::HexStr(value, length);
    return QString::number(SignedReading(value, length));
}

QString SettingText(int32_t value, int16_t length)
{
    if (length >= 4)
        return QString::number(value);
    // Masking keeps only the low bytes: -1 at length 2 gives 65535.
    return QString::number(uint32_t(value) & UnsignedMax(length));
}

std::optional<QString> HexToDecimalText(const QString &text, int16_t length)
{
    const std::optional<uint32_t> digits = HexDigits(text.trimmed());
    if (!digits || *digits > UnsignedMax(length))
        return std::nullopt;
    // Shorter fields are read as 16 bits whatever their length: FF gives 255, FFFF gives -1.
    const int32_t value = length >= 4 ? static_cast<int32_t>(*digits) : SignedReading(int32_t(*digits), 2);
    return QString::number(value);
}

std::optional<QString> DecimalToHexText(const QString &text, int16_t length)
{
    const std::optional<int32_t> value = NumberText(text);
    if (!value || !FitsLength(*value, length))
        return std::nullopt;
    return modDUtil::HexStr(*value, length);
}

QString PositionText(int32_t value, int16_t format)
{
    switch (format) {
    // -1 shows as 4294967295 here; the default covers signed decimal and any unknown format.
    case UnsignedDecimal: return QString::number(static_cast<uint32_t>(value));
    case Hexadecimal: return modDUtil::HexStr(value, 4);
    default: return QString::number(value);
    }
}

} // namespace RemoteNumbers
