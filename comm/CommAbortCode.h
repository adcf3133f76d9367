#pragma once

#include <cstdint>

// The 32-bit codes a failed transfer ends with. The first five are SDO
// abort codes of CiA 301; the drive sends its own codes in error answers.
namespace CommAbortCode {
// An answer's start byte or address is wrong; a blocking call ended because
// the link was stopped, cancelled or closed.
inline constexpr int32_t General = 0x08000000;
// A blocking call is refused: port closed or another transfer pending.
inline constexpr int32_t NotReady = 0x08000020;
// A request that never reached the drive because a user's command, a closed
// start screen or the program's end took it back (or, for a step before a
// start, ended it after its attempt): nobody is told of it.
inline constexpr int32_t TakenBack = 0x08000021;
inline constexpr int32_t NoTestBit = 0x05030000;
// No valid answer within all retries.
inline constexpr int32_t TimedOut = 0x05040000;
// An answer's data do not fit its request.
inline constexpr int32_t DataMismatch = 0x06070010;
inline constexpr int32_t BadChecksum = static_cast<int32_t>(0xF5040004u);
inline constexpr int32_t WrongLevel = static_cast<int32_t>(0xF6010000u);
}
