/*
 * Reads the steady clock in milliseconds as a wrapping 32-bit count.
 */
#include "platform/TickCount.h"

#include <chrono>

namespace TickCount {

uint32_t Now()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

uint32_t Elapsed(uint32_t since)
{
    // Unsigned subtraction wraps: since 4294967290 and now 6 give 12.
    return Now() - since;
}

} // namespace TickCount
