#pragma once

#include "recorder/RecorderTimeBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The recorder's settings as last gathered for the drive (P401 to P404,
// P407) and the raw samples last read (P405, P406). All zero until the
// user's settings have been gathered.
struct RecorderState {
    static constexpr int Samples = 100;

    int16_t iTimeBase = 0;     // sample period (code + 1) / base rate
    int16_t iCtrlWord = 0;     // bits 0-7 time base, 8 falling edge, 9 trigger on channel 2
    int16_t iPretrigger = 0;   // samples before the trigger, 0 to 99
    int16_t iSource1 = 0;      // source of channel 1, 0 = off
    int16_t iSource2 = 0;      // source of channel 2, 0 = off
    int16_t iTrigValue = 0;    // raw, in the units of the trigger channel's source
    std::array<int16_t, Samples> iRecRaw1{};
    std::array<int16_t, Samples> iRecRaw2{};
};

// One converted read-out with the settings it was recorded with, so the
// graph and the list keep describing it whatever is gathered later.
struct RecorderRecording {
    int16_t iCtrlWord = 0;
    int16_t iPretrigger = 0;
    int16_t iSource1 = 0;
    int16_t iSource2 = 0;
    // Samples per second of time-base code 0 on the drive recorded from.
    int baseRate = RecorderTimeBase::CurrentSetRate;
    std::array<float, RecorderState::Samples> rRecReal1{};
    std::array<float, RecorderState::Samples> rRecReal2{};
    // The trigger level in the trigger channel's unit; none when it could not
    // be converted.
    std::optional<float> trigLevel;

    // Channel 2 is the trigger channel when bit 9 of the control word is set.
    bool TriggerOnChannel2() const { return (iCtrlWord & 0x200) != 0; }
    int16_t TimeBaseCode() const { return static_cast<int16_t>(iCtrlWord & 0xFF); }
};

// One 2-byte write at sub-index 0 of a recorder object; True when it was
// taken.
using RecorderWriter = std::function<bool(int16_t object, int32_t value)>;

// Writes the settings in the drive's order: P401 control word, P402 trigger
// level, P403 and P404 the sources, P407 pretrigger. All five are sent even
// after a failure; True only when all five were taken.
bool WriteRecSettings(const RecorderState &state, const RecorderWriter &write);
