#pragma once

#include <cstdint>

// A millisecond tick count: a monotonic 32-bit counter that wraps around
// after about 49.7 days. Differences taken with TickElapsed stay correct
// across the wrap.
namespace TickCount {

uint32_t Now();
// Milliseconds from since to now.
uint32_t Elapsed(uint32_t since);

} // namespace TickCount
