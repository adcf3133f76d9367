/*
 * Converts between baud rates and the drive's rate codes in both directions; CodeToBaud computes
 * the rate rather than looking it up, so code 3 gives 2400 x 8 = 19200.
 */
#include "comm/modParamSet.h"

#include "platform/RuntimeError.h"

#include <cmath>
#include <limits>

namespace modParamSet {

int32_t BaudToCode(int32_t baud)
{
    switch (baud) {
    case 2400: return 0;
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 3;
    case 38400: return 4;
    default: return 0;
    }
}

int32_t CodeToBaud(int16_t code)
{
    const double baud = std::nearbyint(std::ldexp(2400.0, code));
    if (baud > std::numeric_limits<int32_t>::max())
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int32_t>(baud);
}

} // namespace modParamSet
