#pragma once

#include <cstdint>

// The drive's serial rate as it stores it in P201: a code 0 to 4 for
// 2400, 4800, 9600, 19200 and 38400 baud.
namespace modParamSet {

// The code of baud; any rate the drive does not know gives 0.
int32_t BaudToCode(int32_t baud);
// 2400 x 2^code, rounded (ties to even); a rate outside 32 bits is an
// overflow error.
int32_t CodeToBaud(int16_t code);

} // namespace modParamSet
