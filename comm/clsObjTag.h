#pragma once

#include <QString>
#include <cstdint>

// One cached drive-profile object.
class clsObjTag {
public:
    int16_t iObjIdx = 0;
    int16_t iSubIdx = 0;
    int16_t iLength = 0;     // data length in bytes on the wire
    QString sName;
    int32_t iValue = 0;      // last value read, written or polled
    // iValue is the drive's: it came with data bytes from a read, a poll or
    // a write. A read or poll answered without them, or a read of the
    // identification that failed, leaves a value the program does not know.
    bool fKnown = false;
    int32_t iInitValue = 0;
    QString sConfigWin;
};
