#pragma once

#include <cstdint>

class StartSequence;

// The starts of the motor the remote screens offer, without the screens:
// each runs once the screen's mode check (modCANobjects::CheckOpMode) passed,
// as steps of start, and ends at the first step that fails or at the start's
// cancellation.
namespace RemoteStarts {

// The homing operation start of the controlword: a run starts on its
// rising edge.
inline constexpr int32_t HomingOperationStart = 0x10;
// The new set-point must stay on the drive's controlword for a while before
// the word without it follows.
inline constexpr int32_t SetPointHoldMs = 50;

// Velocity and torque mode: the enable word.
void EnableOperation(StartSequence &start);
// Homing: a start word still standing from the run before is taken back
// first (enable word), then the start word.
void Homing(StartSequence &start);
// Profile positioning: the target, the word with the new set-point, and a
// moment later the same word without it (it keeps operation enabled, so it
// never follows a Stop given in between). A target the drive did not take
// beeps, unless the start was cancelled.
void Position(StartSequence &start, int32_t target, int16_t controlword);

} // namespace RemoteStarts
