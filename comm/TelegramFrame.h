#pragma once

#include "comm/clsTelegrDataV2.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The bytes of one telegram on the line, the same for requests and answers:
//   STX 0x02 | length | ADR | BLK_ID | [index lo | index hi | sub-index] | data | BCC
// The length byte counts the bytes after it, the BCC included; the index is
// there exactly when BLK_ID And 3 is not 0; BCC is the XOR of all bytes
// before it.
namespace TelegramFrame {

inline constexpr uint8_t STX = 0x02;
// The shortest frame's length byte: ADR, BLK_ID and BCC.
inline constexpr int MinLength = 3;

// Process-data bytes each node returns, learnt from its pure process-data
// answers; -1 while not known.
using LearntLengths = std::array<int16_t, 128>;

// The frame of telegram t; ADR always from nodeAdr, t.Slave only decides a
// broadcast. The index bytes come from Numkit's byte routines. A telegram
// that CheckEncodable refuses raises its error here too.
QByteArray Encode(const clsTelegrDataV2 &t, int32_t nodeAdr);
// Raises an invalid-argument RuntimeError when t could never be framed: a
// sub-index or a length that does not fit in a byte. Needs no library, so a
// poll entry can be checked before the link has ever started.
void CheckEncodable(const clsTelegrDataV2 &t);

struct Verdict {
    bool accepted = true;
    int32_t code = 0;   // CommAbortCode of a rejection
    QString text;       // its message
};

// The 2-byte header: start byte, then a length byte no frame can be
// shorter than.
Verdict CheckHeader(const QByteArray &header);
// A whole frame (header and announced body): BCC, ADR (unless testAdr is
// false) and test bit, in that order.
Verdict Accept(const QByteArray &frame, int32_t nodeAdr, bool testAdr);

struct Decoded {
    clsTelegrDataV2 answer;
    bool matches = false;  // answers the telegram in flight
    QString message;       // a decoding note for the message output
};

// Decodes an accepted frame against the telegram in flight (nullptr when
// none was sent). An answer too short for its BLK_ID raises a RuntimeError.
Decoded Parse(const QByteArray &frame, const clsTelegrDataV2 *inFlight, LearntLengths &learnt);

} // namespace TelegramFrame
