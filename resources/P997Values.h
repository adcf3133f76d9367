#pragma once

#include <cstdint>

// The values of the drive's maintenance and service register P997. The
// drive defines them; this is the one place the program and the virtual
// drive take them from.
namespace P997Values {
inline constexpr int16_t Off = 0;                 // maintenance mode off, internal values closed
inline constexpr int16_t Maintenance = 0x4D54;    // maintenance mode on
inline constexpr int16_t Reset = 0x5253;          // software reset
inline constexpr int16_t Service = 0x5356;        // service mode; the program does not write it (the ADC adjustment runs in maintenance mode)
inline constexpr int16_t InternalValues = 0x4956; // access to internal values for an upload
}
