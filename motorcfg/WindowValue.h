#pragma once

#include "params/ParDescription.h"

#include <cstdint>
#include <optional>

// A window's own copy of a value of the drive, where no box holds it (an
// option group, the quantity a chart is drawn from): the drive's value,
// "not read" while the program does not know it (never read, or its write
// and read-back unanswered), or what the user chose since. Only a value
// known or chosen is written. A value lost shows "not read" whatever was
// chosen: the drive may hold anything now. A value read again shows where
// "not read" stood; a choice made meanwhile stays, as in a box.
class WindowValue {
public:
    // The value the set holds of the parameter of object index objIdx; none
    // while the program does not know it. A parameter the set does not have
    // is a run-time error.
    static std::optional<int16_t> Held(const ParamCollection &params, int16_t objIdx);

    // The window opens on what the set holds (none: not read); what was
    // chosen before is dropped.
    void Open(std::optional<int32_t> held);
    // The set's value was lost (none) or read. True when what the window
    // shows changed.
    bool Follow(std::optional<int32_t> held);
    void Choose(int32_t value) { m_value = value; }

    // What the window shows and may write; none: "not read".
    std::optional<int32_t> Value() const { return m_value; }
    bool NotRead() const { return !m_value; }

private:
    std::optional<int32_t> m_value;
};
