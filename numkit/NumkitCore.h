#pragma once

// Building blocks shared by the routines of libnumkit.so: the bit-width rule,
// the bounded result text, C-locale number formatting and parsing, and the
// range rule of the parsing routines.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numkit {

inline constexpr std::size_t kMaxText = 255;

// The library's bit-width rule: counts wrap modulo 32 and 0 means 32, so any
// 16-bit count gives a width of 1 to 32 bits.
class BitWidth {
public:
    explicit BitWidth(int bits);

    std::uint32_t mask() const { return mask_; }
    std::uint32_t masked(std::uint32_t v) const { return v & mask_; }
    // All bits above the width set when the width's sign bit is set; the
    // other bits are left as they are (v need not be masked).
    std::int32_t signExtended(std::uint32_t v) const;
    std::int64_t minSigned() const { return -(std::int64_t(1) << (width_ - 1)); }
    std::uint32_t maxSigned() const { return mask_ >> 1; }

private:
    unsigned width_;
    std::uint32_t mask_;
};

// At most kMaxText characters; what goes beyond is cut off.
class TextBuffer {
public:
    void append(std::string_view s);
    void append(char c) { append(std::string_view(&c, 1)); }
    std::string_view view() const { return {data_, size_}; }
    // The text as a newly allocated length-prefixed string for the caller.
    char *release() const;

private:
    char data_[kMaxText];
    std::size_t size_ = 0;
};

void appendUnsigned(TextBuffer &out, std::uint32_t v);
void appendSigned(TextBuffer &out, std::int32_t v);
// "0x" and lower-case digits, at least (bits - 1) / 4 + 1 of them (bits as
// given, the division truncating), never fewer than 1 nor more than 8.
void appendHex(TextBuffer &out, std::uint32_t v, int bits);
// Fixed point with decimals (a negative count as 0), as the C library's
// "%.<decimals>lf" writes it, cut to the text limit; explicitSign puts '+'
// before a number without a minus sign.
void appendFixed(TextBuffer &out, double v, int decimals, bool explicitSign);
void appendSingle(TextBuffer &out, float v);

// The C library's strtod in the C locale.
double parseDouble(const char *text);
// Beyond the single-precision range: infinity of that sign.
float toSingle(double v);
// Decimal or hexadecimal digits from p on, stopping at the first other
// character; a magnitude beyond 32 bits reads as 2^32.
std::uint64_t parseDigits(const char *p, int base);

// A raw value found by a parsing routine, before the width's range check.
// Values outside [-2^31, 2^32 - 1] cannot be stored: they are clamped to the
// nearer end and count as out of range whatever the width.
struct RawValue {
    std::int64_t value = 0;
    bool overflow = false;

    static RawValue fromInteger(std::int64_t v);
    // trunc(v + 0.5) for v >= 0 and trunc(v - 0.5) below: halves round away
    // from zero alike on both sides.
    static RawValue rounded(double v);
    std::uint32_t bits() const { return static_cast<std::uint32_t>(value); }
};

// The parsing routines' range rule: a text with a minus sign must fit the
// width's signed range from below; a value of a signed reading must not
// exceed the signed maximum (compared as unsigned); any other value must not
// exceed the mask. A width of 32 accepts every value that did not overflow.
bool fitsWidth(const RawValue &raw, const BitWidth &width, bool negativeText, bool signedReading);

} // namespace numkit
