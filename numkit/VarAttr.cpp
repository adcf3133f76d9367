// Raw values described by an attribute record: shown as on/off, signed,
// unsigned, hexadecimal, percent of the maximum, or scaled linearly or
// reciprocally with decimals and a unit; entered texts read back; limits.

#include "numkit/numkit.h"

#include "numkit/NumkitCore.h"
#include "platform/OleString.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

using namespace numkit;

// The checks hold the record to the layout described in numkit.h, so a changed field or alignment
// stops the build.
static_assert(sizeof(VarAttr) == 40 && alignof(VarAttr) == 8);
static_assert(offsetof(VarAttr, Flags) == 4 && offsetof(VarAttr, Decimals) == 6);
static_assert(offsetof(VarAttr, Factor) == 8 && offsetof(VarAttr, Unit) == 16);
static_assert(offsetof(VarAttr, Min) == 24 && offsetof(VarAttr, Max) == 28);
static_assert(offsetof(VarAttr, Offset) == 32 && offsetof(VarAttr, Bits) == 36);

namespace {

// Shown instead of a number for the percent kind with Max 0 and a reciprocal with a zero divisor.
constexpr std::string_view kDivByZero = "<Div by 0>";

// A raw value as the record sees it.
class Reading {
public:
    // The value is masked once here, so r_ has no bits above the width; attr_ is a reference, so
    // the record must outlive the Reading.
    Reading(const VarAttr &attr, int32_t value)
        : attr_(attr)
        , width_(attr.Bits)
        , r_(width_.masked(static_cast<std::uint32_t>(value)))
    {
    }

    int kind() const { return attr_.Flags & VARATTR_KIND_MASK; }
    bool signedRaw() const { return attr_.Flags & VARATTR_SIGNED_RAW; }
    std::uint32_t r() const { return r_; }
    std::int32_t extended() const { return width_.signExtended(r_); }
    // E.g. Bits 8 and raw 0xFF: -1.0 with the signed flag, 255.0 without.
    double rs() const { return signedRaw() ? double(extended()) : double(r_); }
    double maxUnsigned() const { return double(static_cast<std::uint32_t>(attr_.Max)); }

    // rs + Offset in 32 bits, read as signed for a signed raw value.
    double offsetSum() const
    {
        // The sum wraps modulo 2^32 before the reading: Bits 8, signed, raw 0xFE and Offset 5 give
        // -2 + 5 = 3; unsigned raw 254 with Offset -300 gives 4294967250.
        if (signedRaw())
            return std::int32_t(std::uint32_t(extended()) + std::uint32_t(attr_.Offset));
        return std::uint32_t(r_ + std::uint32_t(attr_.Offset));
    }
    // The masked sum decides, and so does the sign-extended one: when only
    // the latter is 0 the quotient would be infinite all the same.
    bool reciprocalOfZero() const
    {
        // E.g. Bits 8, signed, raw 0x80 and Offset -128: the masked sum wraps to 0, so this is
        // true although offsetSum() is -256.
        return std::uint32_t(r_ + std::uint32_t(attr_.Offset)) == 0 || offsetSum() == 0;
    }
    double linear() const { return offsetSum() * double(attr_.Factor); }
    double reciprocal() const { return double(attr_.Factor) / offsetSum(); }

private:
    const VarAttr &attr_;
    BitWidth width_;
    std::uint32_t r_;
};

// The length comes from the string's prefix; a length of 0 adds nothing, not even the blank, and a
// longer unit is cut at the text limit.
void appendUnit(TextBuffer &out, const char *unit)
{
    const std::uint32_t len = OleString::SysStringByteLen(unit);
    if (len == 0)
        return;
    out.append(' ');
    out.append(std::string_view(unit, std::min<std::size_t>(len, kMaxText)));
}

void appendScaled(TextBuffer &out, const Reading &reading, const VarAttr &attr)
{
    if (reading.kind() == VARATTR_RECIPROCAL && reading.reciprocalOfZero()) {
        out.append(kDivByZero);
        return;
    }
    const double x = reading.kind() == VARATTR_LINEAR ? reading.linear() : reading.reciprocal();
    appendFixed(out, x, attr.Decimals, reading.signedRaw());
    appendUnit(out, attr.Unit);
}

// The entry scanner: state, character class -> next state, and what the
// step learns about the text.
enum class Char { Zero, Digit, E, HexLetter, X, Plus, Minus, Point, Percent, End, Other };
enum Mark : unsigned { None = 0, Negative = 1, Decimal = 2, Hex = 4, Percent = 8 };

struct Transition {
    int from;
    Char c;
    int to;
    unsigned mark;
};

// Only states with an End step can finish, so "", "-", "0x", "1e" and "1e+" are refused; state 1
// has no X step, so "-0x10" is refused too.
constexpr Transition kScan[] = {
    // 0 start
    {0, Char::Zero, 2, None}, {0, Char::Plus, 1, None}, {0, Char::Minus, 1, Negative},
    {0, Char::Digit, 5, None},
    // 1 after a sign
    {1, Char::Zero, 5, None}, {1, Char::Digit, 5, None},
    // 2 after a leading 0
    {2, Char::X, 3, None}, {2, Char::E, 8, None}, {2, Char::Point, 6, Decimal},
    {2, Char::Zero, 5, None}, {2, Char::Digit, 5, None}, {2, Char::End, 5, None},
    // 3 after "0x"
    {3, Char::Zero, 4, Hex}, {3, Char::Digit, 4, Hex}, {3, Char::E, 4, Hex},
    {3, Char::HexLetter, 4, Hex},
    // 4 hexadecimal digits
    {4, Char::Zero, 4, None}, {4, Char::Digit, 4, None}, {4, Char::E, 4, None},
    {4, Char::HexLetter, 4, None}, {4, Char::End, 4, None},
    // 5 integer digits
    {5, Char::E, 8, Decimal}, {5, Char::Point, 6, Decimal}, {5, Char::Percent, 11, Percent},
    {5, Char::Zero, 5, None}, {5, Char::Digit, 5, None}, {5, Char::End, 5, None},
    // 6 after the point
    {6, Char::E, 8, None}, {6, Char::Zero, 7, None}, {6, Char::Digit, 7, None},
    {6, Char::End, 7, None}, {6, Char::Percent, 11, Percent},
    // 7 fraction digits
    {7, Char::E, 8, None}, {7, Char::Zero, 7, None}, {7, Char::Digit, 7, None},
    {7, Char::End, 7, None}, {7, Char::Percent, 11, Percent},
    // 8 after "e"
    {8, Char::Plus, 9, None}, {8, Char::Minus, 9, None}, {8, Char::Zero, 10, None},
    {8, Char::Digit, 10, None},
    // 9 after the exponent sign
    {9, Char::Zero, 10, None}, {9, Char::Digit, 10, None},
    // 10 exponent digits
    {10, Char::Zero, 10, None}, {10, Char::Digit, 10, None}, {10, Char::End, 10, None},
    // 11 after "%"
    {11, Char::End, 11, None},
};

// A blank ends the text like NUL, so "12 V" scans as "12"; 'e' and 'E' win over the hex letters,
// hence the E steps in the hex states.
Char classify(char c)
{
    switch (c) {
    case '0': return Char::Zero;
    case 'e': case 'E': return Char::E;
    case 'x': case 'X': return Char::X;
    case '+': return Char::Plus;
    case '-': return Char::Minus;
    case '.': return Char::Point;
    case '%': return Char::Percent;
    case '\0': case ' ': return Char::End;
    default: break;
    }
    if (c >= '1' && c <= '9')
        return Char::Digit;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        return Char::HexLetter;
    return Char::Other;
}

// The marks of a text that scans, or nothing.
bool scan(const char *text, unsigned &marks)
{
    int state = 0;
    marks = None;
    for (const char *p = text;; ++p) {
        const Char c = classify(*p);
        const auto *step = std::find_if(std::begin(kScan), std::end(kScan), [&](const Transition &t) {
            return t.from == state && t.c == c;
        });
        if (step == std::end(kScan))
            return false;
        marks |= step->mark;
        state = step->to;
        if (c == Char::End)
            return true;
    }
}

// The on/off words of kind 0, in English and German.
bool onOffWord(const char *text, int32_t &value)
{
    // Only ASCII a-z is upper-cased and the whole text must match: "on" and "Ein" give 1, " on"
    // gives nothing; upper relies on the caller's length check.
    static constexpr struct {
        std::string_view word;
        int32_t value;
    } kWords[] = {{"OFF", 0}, {"AUS", 0}, {"FALSE", 0}, {"ON", 1}, {"EIN", 1}, {"TRUE", 1}};
    char upper[kMaxText + 1];
    std::size_t n = 0;
    for (; text[n]; ++n)
        upper[n] = (text[n] >= 'a' && text[n] <= 'z') ? char(text[n] - 'a' + 'A') : text[n];
    for (const auto &w : kWords) {
        if (std::string_view(upper, n) == w.word) {
            value = w.value;
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" {

char *NQ_VarAttrString(int32_t value, const VarAttr *attr)
{
    TextBuffer out;
    if (!attr)
        return out.release();
    const Reading reading(*attr, value);
    const int kind = reading.kind();
    switch (kind) {
    case VARATTR_ONOFF:
        out.append(reading.r() != 0 ? "On" : "Off");
        break;
    case VARATTR_SIGNED_KIND:
        appendSigned(out, reading.extended());
        break;
    case VARATTR_UNSIGNED:
        appendUnsigned(out, reading.r());
        break;
    case VARATTR_HEX:
        appendHex(out, reading.r(), attr->Bits);
        break;
    case VARATTR_PERCENT:
        if (attr->Max == 0) {
            out.append(kDivByZero);
            break;
        }
        // E.g. Bits 16, unsigned, raw 512, Max 1024 and Decimals 1 give "50.0 %".
        appendFixed(out, reading.rs() * 100.0 / reading.maxUnsigned(), attr->Decimals, reading.signedRaw());
        out.append(" %");
        break;
    case VARATTR_LINEAR:
    case VARATTR_RECIPROCAL:
        appendScaled(out, reading, *attr);
        break;
    // Kind 28 writes no number, though the hexadecimal form below may still follow.
    default:
        break;
    }
    if (attr->Flags & VARATTR_SHOW_HEX) {
        // Negative values in the signed forms show all 32 bits: Bits 8, signed kind, raw 0xFE
        // gives "-2 (0xfffffffe)"; the other kinds show the masked raw with the width's digits,
        // "0xfe".
        const bool signedForm = kind == VARATTR_SIGNED_KIND
            || (reading.signedRaw() && kind >= VARATTR_PERCENT && kind <= VARATTR_RECIPROCAL);
        out.append(" (");
        if (signedForm && reading.extended() < 0)
            appendHex(out, static_cast<std::uint32_t>(reading.extended()), 32);
        else
            appendHex(out, reading.r(), attr->Bits);
        out.append(')');
    }
    return out.release();
}

double NQ_VarAttrFloat(int32_t value, const VarAttr *attr)
{
    if (!attr)
        return 0.0;
    const Reading reading(*attr, value);
    switch (reading.kind()) {
    case VARATTR_ONOFF:
    case VARATTR_UNSIGNED:
    case VARATTR_HEX:
        return reading.r();
    case VARATTR_SIGNED_KIND:
        return reading.extended();
    // A fraction rather than a percentage, and Max is read here as signed: raw 512 and Max 1024
    // give 0.5.
    case VARATTR_PERCENT: {
        if (attr->Max == 0)
            return 0.0;
        const auto rs = reading.signedRaw() ? reading.extended() : static_cast<std::int32_t>(reading.r());
        return double(rs) / double(attr->Max);
    }
    case VARATTR_LINEAR:
        return reading.linear();
    case VARATTR_RECIPROCAL:
        return reading.reciprocalOfZero() ? 0.0 : reading.reciprocal();
    default:
        return 0.0;
    }
}

NumStatus NQ_VarAttrLimit(int32_t *value, const VarAttr *attr)
{
    if (!value || !attr)
        return NUM_SYNTAX_ERROR;
    const BitWidth width(attr->Bits);
    bool above;
    bool below;
    // Limits are compared in the raw value's own reading: sign-extended from the width's sign bit
    // with the signed flag, as plain unsigned 32-bit numbers without it.
    if (attr->Flags & VARATTR_SIGNED_RAW) {
        const auto v = width.signExtended(std::uint32_t(*value));
        above = v > width.signExtended(std::uint32_t(attr->Max));
        below = v < width.signExtended(std::uint32_t(attr->Min));
    } else {
        above = std::uint32_t(*value) > std::uint32_t(attr->Max);
        below = std::uint32_t(*value) < std::uint32_t(attr->Min);
    }
    // Above is tested first, so with Min above Max a value between them is set to Max; the stored
    // limit is the record's own, unmasked.
    if (above) {
        *value = attr->Max;
        return NUM_CLIPPED_MAX;
    }
    if (below) {
        *value = attr->Min;
        return NUM_CLIPPED_MIN;
    }
    return NUM_ACCEPTED;
}

NumStatus NQ_VarAttrNum(const char *text, int32_t *value, const VarAttr *attr)
{
    if (!value || !attr)
        return NUM_SYNTAX_ERROR;
    if (!text)
        text = "";
    // This bound comes before onOffWord and strcpy, whose buffers hold kMaxText characters and a
    // NUL.
    if (strnlen(text, kMaxText + 1) > kMaxText)
        return NUM_SYNTAX_ERROR;

    const int kind = attr->Flags & VARATTR_KIND_MASK;
    // Kind 0 also takes plain numbers; an on/off word is stored without any range check.
    if (kind == VARATTR_ONOFF && onOffWord(text, *value))
        return NUM_ACCEPTED;

    // The caller's text stays as it is: the decimal comma becomes a point in
    // a copy of our own.
    char entry[kMaxText + 1];
    std::strcpy(entry, text);
    // Every comma becomes a point: "1,5" reads as 1.5, and "1,000" as 1.0.
    std::replace(entry, entry + std::strlen(entry), ',', '.');

    unsigned marks;
    if (!scan(entry, marks))
        return NUM_SYNTAX_ERROR;
    const bool negative = marks & Negative;
    const bool hex = marks & Hex;

    RawValue raw;
    // A hex text always begins "0x" or "0X" without a sign, since only states 0, 2 and 3 reach the
    // Hex mark; it is taken as raw for every kind, without scaling or Offset.
    if (hex) {
        raw = RawValue::fromInteger(std::int64_t(parseDigits(entry + 2, 16)));
    } else if (kind <= VARATTR_HEX) {
        if (marks & (Decimal | Percent))
            return NUM_SYNTAX_ERROR;
        const auto magnitude = std::int64_t(parseDigits(entry + (entry[0] == '-' || entry[0] == '+'), 10));
        raw = RawValue::fromInteger(negative ? -magnitude : magnitude);
    } else if (kind == VARATTR_INVALID) {
        return NUM_SYNTAX_ERROR;
    } else {
        const double x = parseDouble(entry);
        const double maxUnsigned = double(static_cast<std::uint32_t>(attr->Max));
        double y;
        // A '%' scales Max for every scaling kind, "50%" with Max 1024 giving 512, and the percent
        // kind without '%' takes a fraction, "0.5" giving 512; a zero divisor otherwise gives an
        // infinity that rounded() flags as overflow.
        if (marks & Percent)
            y = maxUnsigned * x * 0.01;
        else if (kind == VARATTR_PERCENT)
            y = maxUnsigned * x;
        else if (kind == VARATTR_LINEAR)
            y = x / double(attr->Factor);
        else
            y = double(attr->Factor) / x;
        // 0 / 0: a factor of 0 meets an entered 0, no number at all.
        if (std::isnan(y))
            return NUM_SYNTAX_ERROR;
        raw = RawValue::rounded(y);
        // Offset comes off only for linear and reciprocal entries without '%', and not after an
        // overflow; e.g. Factor 0.1f, "12.3" and Offset 3 give 123 - 3 = 120.
        if (!raw.overflow && kind != VARATTR_PERCENT && !(marks & Percent))
            raw = RawValue::fromInteger(raw.value - attr->Offset);
    }

    const BitWidth width(attr->Bits);
    *value = static_cast<int32_t>(width.masked(raw.bits()));
    // Hex entries skip the signed maximum: with Bits 8 and the signed flag, "0xFF" is accepted as
    // 255 while "255" is out of range.
    const bool signedReading = (attr->Flags & VARATTR_SIGNED_RAW) && !hex;
    return fitsWidth(raw, width, negative, signedReading) ? NUM_ACCEPTED : NUM_OUT_OF_RANGE;
}

} // extern "C"
