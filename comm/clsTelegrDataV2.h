#pragma once

#include <QByteArray>
#include <cstdint>

// The control byte BLK_ID of a telegram.
namespace BlkIdBits {
inline constexpr int16_t SdoRead = 0x01;      // answer: carries SDO data
inline constexpr int16_t SdoWrite = 0x02;
inline constexpr int16_t ErrorAnswer = 0x03;  // both SDO bits in an answer
inline constexpr int16_t PdoRead = 0x04;      // answer: carries process data
inline constexpr int16_t PdoWrite = 0x08;
inline constexpr int16_t TestBit = 0x10;      // set by the drive in every valid answer

// Index and sub-index are in the frame exactly when an SDO bit is set.
inline bool HasIndex(int16_t blkId) { return (blkId & 3) != 0; }
inline bool IsErrorAnswer(int16_t blkId) { return (blkId & 3) == 3; }
}

// One telegram inside the program: the queued request, the telegram in
// flight, the last answer, and every poll-list entry.
class clsTelegrDataV2 {
public:
    int16_t BlkId = 0;
    int16_t Slave = 1;       // 1-127; 0 = broadcast; in an answer ADR And 0x7F
    // Kept as 0-0xFFFF, so a request for an index from 0x8000 up and its
    // answer compare equal.
    uint16_t ObjIdx = 0;
    int16_t SubIndex = 0;    // 0-255 to be encodable
    QByteArray SdoData;      // in an error answer the 4-byte abort code
    QByteArray PdoData;
    int32_t ID = -1;         // poll-list key; in an answer, the ID it answers
};
