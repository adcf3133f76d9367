// A stand-in for libnumkit.so with only two of its routines: the binder must
// find these by name and report the others as missing.
#include "numkit/numkit.h"
#include "platform/OleString.h"

extern "C" {

NQ_EXPORT int16_t NQ_GetHIntFromLong(int32_t x)
{
    return static_cast<int16_t>(-7 - x);
}

// A Windows-1252 text: the degree sign is byte 0xB0.
NQ_EXPORT char *NQ_NumToStr(int32_t *value, int16_t, int16_t)
{
    *value = 99;
    return OleString::SysAllocStringByteLen("25\xB0", 3);
}
}
