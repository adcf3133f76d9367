#pragma once

#include "recorder/RecorderState.h"

#include <QString>
#include <cstdint>
#include <optional>

// The recorder settings between the window's controls and the recorder
// state: gathering what the user set for a start, with the checks that
// refuse it, and the edge shown for stored settings.
namespace RecorderSettings {

inline constexpr int32_t MaxPretrigger = 99;
inline constexpr int16_t FallingEdgeBit = 0x100;
inline constexpr int16_t Channel2Bit = 0x200;
inline constexpr int16_t TimeBaseMask = 0xFF;

// What the user set in the window.
struct Entries {
    int32_t pretrigger = 0;     // the number read from the pretrigger box
    bool fallingEdge = false;
    bool triggerOnChannel2 = false;
    int16_t source1 = 0;        // the entries chosen in the source lists
    int16_t source2 = 0;
    QString triggerLevel;       // the trigger level box: real units, no unit
};

// The box a refusal sends the user back to, with its warning.
enum class Field { Pretrigger, TriggerLevel };
struct Refusal {
    Field field;
    QString message;
    QString title;
};

// Gathers entries into state in this order: pretrigger, control word (edge,
// trigger channel, the time base of state), sources, raw trigger level. A
// refused entry ends the gathering; what was gathered before it stays. None
// when every entry was taken.
//
// A trigger level that cannot be brought into the raw units of the trigger
// channel's source (a voltage source before the drive's voltage reference
// was read, a current scaling P321 of 0, a level beyond 16 bits) is refused
// like a level that is no number: nothing of it could reach the drive.
std::optional<Refusal> Gather(const Entries &entries, RecorderState &state);

// The source of the trigger channel of a control word.
int16_t TriggerSource(int16_t ctrlWord, int16_t source1, int16_t source2);

// The user's edge choice behind a stored control word: the drive compares
// raw values, and the analog input (source 1) runs against its volts, so
// the bit that reaches the drive is the choice inverted for that source.
bool ChosenFallingEdge(int16_t ctrlWord, int16_t source1, int16_t source2);

} // namespace RecorderSettings
