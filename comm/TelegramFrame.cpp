/*
 * Frames telegrams for the line and reads them back: Encode lays out a request and closes it with
 * its checksum, CheckHeader and Accept screen a received frame (the 2-byte header first, then the
 * whole frame), and Parse turns an accepted frame into an answer record. Parse keeps each node's
 * process-data length, which it needs to split answers that carry both kinds of data.
 */
#include "comm/TelegramFrame.h"

#include "comm/clsTLComm.h"
#include "comm/CommAbortCode.h"
#include "platform/RuntimeError.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"

namespace TelegramFrame {

namespace {

// Positions are 1-based as in the frame layout: 1 STX, 2 length, 3 ADR, 4 BLK_ID, 5 to 7 the
// index, data from 8.
uint8_t at(const QByteArray &frame, int position)
{
    return static_cast<uint8_t>(frame.at(position - 1));
}

// The object index of an answer: byte 6 the high byte, byte 5 the low one.
uint16_t indexAt(const QByteArray &frame)
{
    return static_cast<uint16_t>(modNumkit::NQ_GetIntFromHLByte(at(frame, 6), at(frame, 5)));
}

[[noreturn]] void undecodable(const QString &why)
{
    throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall) + QStringLiteral(" (") + why
                                               + QLatin1Char(')'));
}

// Turns a frame whose data cannot be placed into an error answer with the DataMismatch abort code,
// keeping the unplaced bytes as its process data.
clsTelegrDataV2 errorAnswer(clsTelegrDataV2 answer, const QByteArray &data)
{
    answer.BlkId = BlkIdBits::ErrorAnswer;
    answer.SdoData = clsTLComm::LongToStr(CommAbortCode::DataMismatch, 4);
    answer.PdoData = data;
    return answer;
}

} // namespace

namespace {

// The data bytes a frame of t carries after its index.
QByteArray dataOf(const clsTelegrDataV2 &t)
{
    // A broadcast (node 0 in the low seven bits) carries only the process data, whatever the
    // BLK_ID asks.
    if ((t.Slave & 0x7F) == 0)
        return t.PdoData;
    QByteArray data;
    if (t.BlkId & BlkIdBits::SdoWrite)
        data.append(t.SdoData);
    if (t.BlkId & BlkIdBits::PdoWrite)
        data.append(t.PdoData);
    return data;
}

} // namespace

void CheckEncodable(const clsTelegrDataV2 &t)
{
    const bool hasIndex = BlkIdBits::HasIndex(t.BlkId);
    if (hasIndex && (t.SubIndex < 0 || t.SubIndex > 255))
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall)
                                                   + QStringLiteral(" (sub-index %1)").arg(t.SubIndex));
    // ADR, BLK_ID, the index and the BCC, then the data.
    const qsizetype length = (hasIndex ? 6 : 3) + dataOf(t).size();
    // For example, an indexed telegram with 250 data bytes gives 256 and is refused.
    if (length > 255)
        throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall)
                                                   + QStringLiteral(" (telegram length %1)").arg(length));
}

QByteArray Encode(const clsTelegrDataV2 &t, int32_t nodeAdr)
{
    CheckEncodable(t);
    QByteArray frame;
    frame.append(char(STX));
    frame.append(char(0));
    frame.append(char((nodeAdr & 0x7F) | 0x80));
    frame.append(char(t.BlkId & 0xFF));
    if (BlkIdBits::HasIndex(t.BlkId)) {
        const auto index = static_cast<int16_t>(t.ObjIdx);
        frame.append(char(modNumkit::NQ_GetLByteFromInt(index)));
        frame.append(char(modNumkit::NQ_GetHByteFromInt(index)));
        frame.append(char(t.SubIndex));
    }
    frame.append(dataOf(t));
    // The length byte is filled in once the data is known: with an index and 4 data bytes the
    // frame holds 11 bytes here, so it reads 10, ADR to BCC.
    frame[1] = char(frame.size() - 1);
    // The checksum covers every byte so far, STX and length included.
    frame.append(char(clsTLComm::GetChecksum(frame)));
    return frame;
}

Verdict CheckHeader(const QByteArray &header)
{
    if (header.size() < 2)
        return {false, CommAbortCode::General, clsTLComm::MismatchText(QStringLiteral("STX"), header.isEmpty() ? 0 : static_cast<uint8_t>(header.at(0)), STX)};
    const uint8_t stx = static_cast<uint8_t>(header.at(0));
    if (stx != STX)
        return {false, CommAbortCode::General, clsTLComm::MismatchText(QStringLiteral("STX"), stx, STX)};
    // A length below the shortest frame would announce a body that can never
    // be decoded (or, at 0, no receive event at all): the header is as bad as
    // one with a wrong start byte.
    const uint8_t length = static_cast<uint8_t>(header.at(1));
    if (length < MinLength)
        return {false, CommAbortCode::General, clsTLComm::MismatchText(QStringLiteral("LEN"), length, MinLength)};
    return {};
}

Verdict Accept(const QByteArray &frame, int32_t nodeAdr, bool testAdr)
{
    // The checksum is tested first, so a corrupted frame is reported as such and not as a wrong
    // address or a missing test bit.
    const uint8_t bcc = static_cast<uint8_t>(frame.back());
    const uint8_t computed = clsTLComm::GetChecksum(frame.left(frame.size() - 1));
    if (bcc != computed)
        return {false, CommAbortCode::BadChecksum, clsTLComm::MismatchText(QStringLiteral("BCC"), bcc, computed)};
    const uint8_t expectedAdr = static_cast<uint8_t>((nodeAdr | 0x80) & 0xFF);
    if (testAdr && at(frame, 3) != expectedAdr)
        return {false, CommAbortCode::General,
                clsTLComm::MismatchText(QStringLiteral("ADR"), at(frame, 3), expectedAdr)};
    if (!(at(frame, 4) & BlkIdBits::TestBit))
        return {false, CommAbortCode::NoTestBit, modVBLM_RTR::GetText(TextId::ByteBLKIDTestBitNot)};
    return {};
}

Decoded Parse(const QByteArray &frame, const clsTelegrDataV2 *inFlight, LearntLengths &learnt)
{
    Decoded d;
    clsTelegrDataV2 &a = d.answer;
    const int length = at(frame, 2);
    a.Slave = at(frame, 3) & 0x7F;
    a.BlkId = at(frame, 4);
    a.ID = 0;

    // An indexed answer needs ADR, BLK_ID, three index bytes and BCC; a shorter one raises instead
    // of reading past the frame.
    if (BlkIdBits::HasIndex(a.BlkId) && length < 6)
        undecodable(QStringLiteral("length %1 without room for the index").arg(length));

    if (BlkIdBits::IsErrorAnswer(a.BlkId)) {
        if (inFlight && BlkIdBits::HasIndex(inFlight->BlkId)) {
            a.ObjIdx = indexAt(frame);
            a.SubIndex = at(frame, 7);
        }
        // The abort code: bytes 8 to 11, as far as the frame reaches.
        a.SdoData = frame.mid(7, qMin(4, length - 6));
    } else {
        QByteArray data;
        if (BlkIdBits::HasIndex(a.BlkId)) {
            a.ObjIdx = indexAt(frame);
            a.SubIndex = at(frame, 7);
            // Data start at position 8 and count the length less ADR, BLK_ID, index and BCC, so
            // length 10 gives 4 bytes.
            data = frame.mid(7, length - 6);
        } else {
            data = frame.mid(4, length - 3);
        }
        // Bit 1 marks service data and bit 4 process data; with both set the data come as one
        // block that the learnt process-data length splits.
        switch (a.BlkId & 5) {
        case 1:
            a.SdoData = data;
            break;
        case 4:
            a.PdoData = data;
            // A pure process-data answer gives the node's process-data length for its later mixed
            // answers.
            learnt[a.Slave] = static_cast<int16_t>(data.size());
            break;
        case 5: {
            const int16_t pdoLength = learnt[a.Slave];
            // Without a learnt length the split point is unknown, so the answer becomes an error
            // answer.
            if (pdoLength < 0) {
                d.message = modVBLM_RTR::GetText(TextId::SeparatingPointUnknownSDOAndPDO);
                a = errorAnswer(a, data);
            } else {
                // For example, 6 data bytes with 2 learnt give 4 service bytes, then 2 process
                // bytes.
                const qsizetype sdoLength = data.size() - pdoLength;
                if (sdoLength < 0)
                    undecodable(QStringLiteral("%1 data bytes, %2 of them process data").arg(data.size()).arg(pdoLength));
                a.SdoData = data.left(sdoLength);
                a.PdoData = data.mid(sdoLength);
            }
            break;
        }
        default:
            // An answer of neither kind should carry no data; any bytes make it an error answer.
            if (!data.isEmpty()) {
                d.message = modVBLM_RTR::GetText(TextId::UnexpectedReturnOfData);
                a = errorAnswer(a, data);
            }
            break;
        }
    }

    // Only a matching answer takes the in-flight telegram's ID; any other keeps 0.
    d.matches = inFlight && a.ObjIdx == inFlight->ObjIdx && a.SubIndex == inFlight->SubIndex;
    if (d.matches)
        a.ID = inFlight->ID;
    return d;
}

} // namespace TelegramFrame
