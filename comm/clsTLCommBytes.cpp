/*
 * Converts between integers and the little-endian byte strings a telegram carries, copies byte
 * strings after checking their length, XORs bytes into a check byte, and builds hex dumps and
 * message texts. LongToBytes chains LongToStr into StrToBytes. A length larger than the input
 * raises RuntimeError with a platform error number.
 */
#include "comm/clsTLComm.h"

#include "platform/RuntimeError.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"

#include <QStringList>

// Every byte is XORed in, so empty input gives 0, and bytes 0x01 and 0x02 give 0x03.
uint8_t clsTLComm::GetChecksum(const QByteArray &bytes)
{
    uint8_t bcc = 0;
    for (char b : bytes)
        bcc ^= static_cast<uint8_t>(b);
    return bcc;
}

QByteArray clsTLComm::LongToStr(int32_t value, int16_t n)
{
    if (n <= 0)
        return {};
    const int16_t low = modNumkit::NQ_GetLIntFromLong(value);
    const int16_t high = modNumkit::NQ_GetHIntFromLong(value);
    // Least significant first: the low word's bytes, then the high word's.
    const int16_t bytes[] = {modNumkit::NQ_GetLByteFromInt(low), modNumkit::NQ_GetHByteFromInt(low),
                             modNumkit::NQ_GetLByteFromInt(high), modNumkit::NQ_GetHByteFromInt(high)};
    QByteArray out;
    // An n above 4 still yields only four bytes; an n of 2 keeps just the low word's two bytes.
    for (int i = 0; i < qMin<int>(n, 4); ++i)
        out.append(char(bytes[i]));
    return out;
}

int32_t clsTLComm::StrToLong(const QByteArray &bytes, int16_t n)
{
    if (n > 4)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    uint32_t value = 0;
    // At most n bytes are read, and never more than given; byte i is shifted by 8*i, so 0x78 then
    // 0x56 gives 0x5678. Missing upper bytes stay zero, an n of zero or less gives 0, and a fourth
    // byte from 0x80 up makes the result negative.
    const int count = qMin<int>(n, static_cast<int>(bytes.size()));
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(i))) << (8 * i);
    return static_cast<int32_t>(value);
}

void clsTLComm::StrToBytes(const QByteArray &bytes, int16_t n, QByteArray &out)
{
    // Unlike BytesToStr, a non-positive n yields one zero byte, not an empty array.
    if (n <= 0) {
        out = QByteArray(1, '\0');
        return;
    }
    if (n > bytes.size())
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
    out = bytes.left(n);
}

QByteArray clsTLComm::BytesToStr(const QByteArray &bytes, int16_t n)
{
    if (n <= 0)
        return {};
    if (n > bytes.size())
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    return bytes.left(n);
}

void clsTLComm::LongToBytes(int32_t value, int16_t n, QByteArray &out)
{
    const QByteArray bytes = LongToStr(value, n);
    // The length passed is LongToStr's own, so the check cannot throw; an n of zero or less leaves
    // out holding one zero byte.
    StrToBytes(bytes, static_cast<int16_t>(bytes.size()), out);
}

QString clsTLComm::HexDump(const QByteArray &bytes)
{
    QStringList parts;
    for (char b : bytes)
        parts << QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<uint8_t>(b), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

QString clsTLComm::MismatchText(const QString &field, int value, int expected)
{
    // Only the low byte is shown: 0x1A5 prints as "A5".
    const auto hex2 = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("Byte ") + field + modVBLM_RTR::GetText(TextId::Value0x) + hex2(value) + modVBLM_RTR::GetText(TextId::Expected0x)
        + hex2(expected);
}

QString clsTLComm::CommEventText(int16_t event)
{
    switch (event) {
    case 1001: return modVBLM_RTR::GetText(TextId::BreakSignalReceived);
    case 1004: return modVBLM_RTR::GetText(TextId::FramingError);
    case 1006: return modVBLM_RTR::GetText(TextId::PortOverrun);
    case 1008: return modVBLM_RTR::GetText(TextId::ReceiveBufferOverflow);
    case 1009: return modVBLM_RTR::GetText(TextId::ParityError);
    case 1010: return modVBLM_RTR::GetText(TextId::TransmitBufferFull);
    case 1011: return modVBLM_RTR::GetText(TextId::ErrorRetrievingDCB);
    // An unlisted number falls back to the generic text with the number appended.
    default: return modVBLM_RTR::GetText(TextId::CommEvent) + QString::number(event);
    }
}
