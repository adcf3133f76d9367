#pragma once

#include <cstdint>

// The controlwords of a profile-position move (mode of operation 1) and the
// status-word bits the positioning screen shows. A move starts on the
// rising edge of the new-set-point bit; the screen sends the word with the
// bit, and a moment later the same word without it, so that the next move
// finds the bit clear.
namespace ProfilePosition {

// Controlword bits: 0 to 3 enable operation, 4 new set-point, 5 change set
// immediately, 6 relative.
inline constexpr int16_t EnableOperation = 0x0F;
inline constexpr int16_t NewSetPoint = 0x10;
inline constexpr int16_t ChangeImmediately = 0x20;
inline constexpr int16_t Relative = 0x40;

// Status-word bits: 10 target reached, 11 internal limit active.
inline constexpr int32_t TargetReached = 0x400;
inline constexpr int32_t InternalLimitActive = 0x800;

// The word a Goto sends first: absolute 0x1F or relative 0x5F, with change
// immediately 0x3F or 0x7F. Rebuilt from the options on every change.
int16_t BuildControlWord(bool relative, bool immediately);
// The word sent after it: the same without the new-set-point bit.
int16_t SetPointCleared(int16_t controlword);

} // namespace ProfilePosition
