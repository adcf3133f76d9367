#pragma once

#include "comm/Caller.h"

#include <cstdint>

// The drive-communication routines of modMain: the commands that test or
// change the drive's state as a whole and the 16-bit sign rule of drive
// parameters. The value router is in online/modMain.h.
namespace modMain {

// Whether the drive is OFF (not in operation), judged from the cached status
// word after 50 ms of letting polled values arrive. When the status word
// cannot be judged the error is reported and the drive counts as running.
bool IsOff();
// Switches the drive's maintenance mode on or off through P997; gMaintMode
// follows when the drive took the change. True then.
bool SetMaintMode(bool flag);
// Restarts the drive's software through P997 after asking the user (No
// the default). Once the drive took it, or may have, every drive-profile
// value the program held (the status word, the modes of operation, the
// windows' settings and targets) shows not read; once it took it, the
// drive is out of maintenance mode and so is gMaintMode.
void SoftwareReset();
// Acknowledges a drive fault by a fault-reset pulse on the controlword
// (remote mode only; a P22 the program does not know is read from the drive
// first); by: the user's command it runs for.
void QuitError(const Caller &by = {});

// The 16-bit sign rule: 32768 and up reads as value - 65536; a result
// outside 16 bits gives -32768.
int16_t LongToSigned16(int32_t v);
// Applies the sign rule to value for a parameter object (P0 to P1279).
void SignParamValue(int32_t &value, int16_t object);

} // namespace modMain
