// Splitting and joining of 32-bit words, 16-bit words and bytes. No range
// checks: the telegram code wants the bits exactly as they are.

#include "numkit/numkit.h"

#include <bit>
#include <cstdint>

extern "C" {

int16_t NQ_GetHIntFromLong(int32_t x)
{
    return static_cast<int16_t>(static_cast<std::uint32_t>(x) >> 16);
}

int16_t NQ_GetLIntFromLong(int32_t x)
{
    return static_cast<int16_t>(static_cast<std::uint32_t>(x) & 0xFFFFu);
}

int32_t NQ_GetLongFromHLInt(int16_t hi, int16_t lo)
{
    return static_cast<int32_t>((std::uint32_t(std::uint16_t(hi)) << 16) | std::uint16_t(lo));
}

int16_t NQ_GetHByteFromInt(int16_t x)
{
    return static_cast<int16_t>(std::uint16_t(x) >> 8);
}

int16_t NQ_GetLByteFromInt(int16_t x)
{
    return static_cast<int16_t>(std::uint16_t(x) & 0xFFu);
}

int16_t NQ_GetIntFromHLByte(int16_t hi, int16_t lo)
{
    return static_cast<int16_t>(((std::uint16_t(hi) & 0xFFu) << 8) | (std::uint16_t(lo) & 0xFFu));
}

float NQ_GetSingleFromLong(int32_t x)
{
    return std::bit_cast<float>(x);
}

int32_t NQ_GetLongFromSingle(float x)
{
    return std::bit_cast<int32_t>(x);
}

} // extern "C"
