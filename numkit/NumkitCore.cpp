/*
 * BitWidth turns a bit count into a width of 1 to 32 bits and a mask. The append helpers format
 * with std::to_chars, which ignores the process locale, into a TextBuffer; the buffer cuts at
 * kMaxText and copies its bytes into a newly allocated string on release. Parsing runs parseDigits
 * or parseDouble, then RawValue::fromInteger or rounded to clamp and flag overflow. Callers store
 * the masked bits and let fitsWidth choose the status.
 */
#include "numkit/NumkitCore.h"

#include "platform/OleString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace numkit {

namespace {

constexpr std::int64_t kRawMin = -(std::int64_t(1) << 31);
constexpr std::int64_t kRawMax = (std::int64_t(1) << 32) - 1;

// Every double is a binary fraction whose decimal expansion ends within
// 1074 decimals: any further decimal is 0 and rounding there never carries,
// so this many decimals give the same leading text as any larger count.
constexpr int kExactDecimals = 1075;
// Sign, the 309 integer digits of the largest double, point and decimals.
constexpr std::size_t kScratch = 1 + 309 + 1 + kExactDecimals;

// Three exponent digits as the program's texts have always shown them
// ("1.000e+003"); the C++ and C libraries write two.
void appendWithLongExponent(TextBuffer &out, std::string_view s)
{
    // E.g. "5.000e-02": the 'e' is at 5, "5.000e-" is copied, then one '0' pads "02" to "002".
    // Text without an exponent, such as "inf", passes unchanged.
    const auto e = s.find('e');
    if (e == std::string_view::npos || e + 2 > s.size()) {
        out.append(s);
        return;
    }
    out.append(s.substr(0, e + 2));
    const std::string_view digits = s.substr(e + 2);
    for (std::size_t n = digits.size(); n < 3; ++n)
        out.append('0');
    out.append(digits);
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

// With unsigned arithmetic 0 and 32 give width 32, 33 gives 1 and -1 gives 31; % 32 keeps the
// shift below 32, so bits 0 shifts by 0 and keeps all 32 bits.
BitWidth::BitWidth(int bits)
    : width_((unsigned(bits) - 1u) % 32u + 1u)
    , mask_(0xFFFFFFFFu >> ((32u - unsigned(bits)) % 32u))
{
}

std::int32_t BitWidth::signExtended(std::uint32_t v) const
{
    // width_ is 1 to 32, so the shift is 0 to 31. E.g. width 8 and 0x80: ORing ~0xFF gives
    // 0xFFFFFF80, which is -128.
    const std::uint32_t signBit = std::uint32_t(1) << (width_ - 1);
    if (v & signBit)
        v |= ~mask_;
    return static_cast<std::int32_t>(v);
}

void TextBuffer::append(std::string_view s)
{
    const std::size_t n = std::min(s.size(), kMaxText - size_);
    std::memcpy(data_ + size_, s.data(), n);
    size_ += n;
}

char *TextBuffer::release() const
{
    return OleString::SysAllocStringByteLen(data_, static_cast<std::uint32_t>(size_));
}

void appendUnsigned(TextBuffer &out, std::uint32_t v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(std::string_view(buf, std::size_t(r.ptr - buf)));
}

void appendSigned(TextBuffer &out, std::int32_t v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    if (v >= 0)
        out.append('+');
    out.append(std::string_view(buf, std::size_t(r.ptr - buf)));
}

void appendHex(TextBuffer &out, std::uint32_t v, int bits)
{
    // Uses the bits given, not the wrapped width: 12 gives 3 digits and 0 gives (-1)/4 + 1 = 1; v
    // 0xF with bits 12 writes "0x00f".
    const int digits = std::clamp((bits - 1) / 4 + 1, 1, 8);
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    out.append("0x");
    for (int n = int(r.ptr - buf); n < digits; ++n)
        out.append('0');
    out.append(std::string_view(buf, std::size_t(r.ptr - buf)));
}

void appendFixed(TextBuffer &out, double v, int decimals, bool explicitSign)
{
    char buf[kScratch];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                                 std::clamp(decimals, 0, kExactDecimals));
    if (explicitSign && !std::signbit(v))
        out.append('+');
    out.append(std::string_view(buf, std::size_t(r.ptr - buf)));
}

void appendSingle(TextBuffer &out, float v)
{
    // Tested first: every comparison with NaN is false, so NaN would reach the scientific branch;
    // this writes "nan" whatever the sign bit.
    if (std::isnan(v)) {
        out.append("nan");
        return;
    }
    const double d = v;
    char buf[kScratch];
    // E.g. 12.345f writes "12.3"; 0 lies outside both ranges and writes "0.000e+000"; 999.96f
    // rounds up to "1000.0".
    if ((d >= 0.1 && d < 1000.0) || (d > -1000.0 && d <= -0.1)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 1);
        out.append(std::string_view(buf, std::size_t(r.ptr - buf)));
        return;
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 3);
    appendWithLongExponent(out, std::string_view(buf, std::size_t(r.ptr - buf)));
}

double parseDouble(const char *text)
{
    // No end pointer: text after the number is ignored, and a text without a number reads as 0.
    return strtod_l(text, nullptr, cLocale());
}

float toSingle(double v)
{
    if (v > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (v < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

std::uint64_t parseDigits(const char *p, int base)
{
    constexpr std::uint64_t kBeyond = std::uint64_t(1) << 32;
    std::uint64_t v = 0;
    for (;; ++p) {
        int digit;
        const char c = *p;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return v;
        // The cap keeps v * 16 + 15 inside 64 bits however many digits follow, and 2^32 is enough
        // for fromInteger to flag overflow.
        v = std::min(v * std::uint64_t(base) + std::uint64_t(digit), kBeyond);
    }
}

RawValue RawValue::fromInteger(std::int64_t v)
{
    RawValue raw;
    raw.overflow = v < kRawMin || v > kRawMax;
    raw.value = std::clamp(v, kRawMin, kRawMax);
    return raw;
}

RawValue RawValue::rounded(double v)
{
    const double r = v < 0 ? -std::trunc(0.5 - v) : std::trunc(v + 0.5);
    RawValue raw;
    // The negated test also sends NaN here, where r < 0 is false, so it clamps to kRawMax.
    if (!(r >= double(kRawMin) && r <= double(kRawMax))) {
        raw.overflow = true;
        raw.value = r < 0 ? kRawMin : kRawMax;
        return raw;
    }
    raw.value = static_cast<std::int64_t>(r);
    return raw;
}

bool fitsWidth(const RawValue &raw, const BitWidth &width, bool negativeText, bool signedReading)
{
    if (raw.overflow)
        return false;
    if (negativeText)
        return raw.value >= width.minSigned();
    if (signedReading)
        return raw.bits() <= width.maxSigned();
    return raw.bits() <= width.mask();
}

} // namespace numkit
