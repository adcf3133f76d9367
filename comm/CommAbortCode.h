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
// The engine's own codes for a request a user's command or a cancelled
// start ended; they lie apart from the drive's abort codes (CiA 301 has
// 0x08000021 and 0x08000022), so a drive's refusal is never taken for one.
// TakenBack: a step or word of a cancelled start, a write of passes the user
// cancelled, or a call the program's end stopped; nobody is told of it.
inline constexpr int32_t TakenBack = static_cast<int32_t>(0xF6010021u);
// NotSent: a write asked before a user's command, still queued when the
// command was given: it never went out, so the drive holds what it held.
inline constexpr int32_t NotSent = static_cast<int32_t>(0xF6010022u);
inline constexpr int32_t NoTestBit = 0x05030000;
// No valid answer within all retries.
inline constexpr int32_t TimedOut = 0x05040000;
// An answer's data do not fit its request.
inline constexpr int32_t DataMismatch = 0x06070010;
inline constexpr int32_t BadChecksum = static_cast<int32_t>(0xF5040004u);
inline constexpr int32_t WrongLevel = static_cast<int32_t>(0xF6010000u);
}
