// Splitting and joining words and bytes, negative inputs included.

#include "NumkitLibrary.h"

#include <bit>
#include <cstdint>

namespace {

TEST(Words, SplitLong)
{
    // Expected halves are written unsigned so that words such as 0xFFFF read plainly, and are cast
    // to int16_t before comparing, so 0xFFFF8000 must split into a high word of -1 and a low word
    // of -32768.
    const struct {
        uint32_t x;
        uint16_t hi;
        uint16_t lo;
    } cases[] = {{0x12345678, 0x1234, 0x5678}, {0xFFFFFFFF, 0xFFFF, 0xFFFF},
                 {0x80000000, 0x8000, 0x0000}, {0x0001FFFF, 0x0001, 0xFFFF},
                 {0xFFFF8000, 0xFFFF, 0x8000}, {0, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(NQ(NQ_GetHIntFromLong)(int32_t(c.x)), int16_t(c.hi)) << std::hex << c.x;
        EXPECT_EQ(NQ(NQ_GetLIntFromLong)(int32_t(c.x)), int16_t(c.lo)) << std::hex << c.x;
        // This is a round trip: the signed result is cast back to uint32_t so that it can be
        // compared with the unsigned input.
        EXPECT_EQ(uint32_t(NQ(NQ_GetLongFromHLInt)(int16_t(c.hi), int16_t(c.lo))), c.x) << std::hex << c.x;
    }
}

TEST(Words, SplitInt)
{
    const struct {
        uint16_t x;
        int16_t hi;
        int16_t lo;
    } cases[] = {{0x1234, 0x12, 0x34}, {0xFFFF, 255, 255}, {0x8000, 128, 0},
                 {0xFF00, 255, 0}, {0x00FF, 0, 255}, {0, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(NQ(NQ_GetHByteFromInt)(int16_t(c.x)), c.hi) << std::hex << c.x;
        EXPECT_EQ(NQ(NQ_GetLByteFromInt)(int16_t(c.x)), c.lo) << std::hex << c.x;
        EXPECT_EQ(uint16_t(NQ(NQ_GetIntFromHLByte)(c.hi, c.lo)), c.x) << std::hex << c.x;
    }
}

TEST(Words, JoinTakesOnlyTheLowBytes)
{
    // Only the low 8 bits of each argument are kept: 0x1234 gives 0x34 and 0x56 stays 0x56, giving
    // 0x3456; 0x100 gives 0 and 0x1FF gives 0xFF.
    EXPECT_EQ(NQ(NQ_GetIntFromHLByte)(0x1234, 0x56), 0x3456);
    EXPECT_EQ(NQ(NQ_GetIntFromHLByte)(-1, -1), -1);
    EXPECT_EQ(NQ(NQ_GetIntFromHLByte)(0x100, 0x1FF), 0x00FF);
    EXPECT_EQ(NQ(NQ_GetIntFromHLByte)(-128, 0), int16_t(0x8000));
    EXPECT_EQ(NQ(NQ_GetLongFromHLInt)(0, -1), 0xFFFF) << "the low word is unsigned";
    EXPECT_EQ(NQ(NQ_GetLongFromHLInt)(-1, 0), int32_t(0xFFFF0000));
}

TEST(Words, SingleBitsUnchanged)
{
    // Some patterns, such as 0x7FC12345, are not numbers, so comparing the floats themselves would
    // fail; the bits are compared instead.
    const uint32_t patterns[] = {0x3F800000, 0xC0000000, 0x80000000, 0x7F800000, 0x7FC12345, 0x00000001};
    for (const uint32_t p : patterns) {
        const float f = NQ(NQ_GetSingleFromLong)(int32_t(p));
        EXPECT_EQ(std::bit_cast<uint32_t>(f), p) << std::hex << p;
        EXPECT_EQ(uint32_t(NQ(NQ_GetLongFromSingle)(f)), p) << std::hex << p;
    }
    EXPECT_EQ(NQ(NQ_GetSingleFromLong)(0x3F800000), 1.0f);
    EXPECT_EQ(NQ(NQ_GetLongFromSingle)(-2.0f), int32_t(0xC0000000));
}

} // namespace
