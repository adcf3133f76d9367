// Raw values of a bit width as text and back.

#include "numkit/numkit.h"

#include "numkit/NumkitCore.h"

#include <bit>

using namespace numkit;

namespace {

// Letters a-f and A-F count only in base 16.
bool isDigit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

} // namespace

extern "C" {

char *NQ_NumToStr(int32_t *value, int16_t type, int16_t bits)
{
    const std::uint32_t v = value ? static_cast<std::uint32_t>(*value) : 0;
    const BitWidth width(bits);
    TextBuffer out;
    switch (type) {
    case NUM_TYPE_UNSIGNED:
        appendUnsigned(out, width.masked(v));
        break;
    case NUM_TYPE_SIGNED:
        // Masked, then extended: bits 8 and 0xFF give "-1" where the unsigned type gives "255".
        appendSigned(out, width.signExtended(width.masked(v)));
        break;
    case NUM_TYPE_HEX:
        appendHex(out, width.masked(v), bits);
        break;
    default:
        appendSingle(out, std::bit_cast<float>(v));
        break;
    }
    return out.release();
}

double NQ_NumToFloat(int32_t value, int16_t type, int16_t bits)
{
    const BitWidth width(bits);
    const std::uint32_t r = width.masked(static_cast<std::uint32_t>(value));
    switch (type) {
    case NUM_TYPE_UNSIGNED:
    case NUM_TYPE_HEX:
        return r;
    case NUM_TYPE_SIGNED:
        return width.signExtended(r);
    // The single-precision type gives 0.0 here, not the number its bits hold.
    default:
        return 0.0;
    }
}

// Bits 16 gives 65535; bits 0 or 32 give -1.
int32_t NQ_MaxValue(int16_t bits)
{
    return static_cast<int32_t>(BitWidth(bits).mask());
}

NumStatus NQ_StrToNum(const char *text, int32_t *value, int16_t type, int16_t bits)
{
    if (!value)
        return NUM_SYNTAX_ERROR;
    if (!text)
        text = "";
    // Bits play no part, and a text without a number stores 0 and is still accepted.
    if (type != NUM_TYPE_UNSIGNED && type != NUM_TYPE_SIGNED && type != NUM_TYPE_HEX) {
        *value = std::bit_cast<int32_t>(toSingle(parseDouble(text)));
        return NUM_ACCEPTED;
    }

    const char *p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // A blank or any other non-digit gives a syntax error and leaves *value untouched; an empty
    // digit run reads as 0.
    for (const char *c = p; *c; ++c) {
        if (!isDigit(*c, base))
            return NUM_SYNTAX_ERROR;
    }

    const auto magnitude = static_cast<std::int64_t>(parseDigits(p, base));
    const RawValue raw = RawValue::fromInteger(negative ? -magnitude : magnitude);
    const BitWidth width(bits);
    *value = static_cast<int32_t>(width.masked(raw.bits()));
    // E.g. bits 8, signed, "200" stores 0xC8 and is out of range; unsigned "-1" stores 0xFF and is
    // accepted, as -1 >= -128.
    return fitsWidth(raw, width, negative, type == NUM_TYPE_SIGNED) ? NUM_ACCEPTED : NUM_OUT_OF_RANGE;
}

} // extern "C"
