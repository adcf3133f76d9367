/*
 * Converts between the drive's raw 16-bit current and voltage units and amperes or volts. The
 * current scaling P321 and the software version are read from the parameter set at each call, and
 * the voltage reference comes from the monitor values. The two local helpers turn a zero divisor
 * and a result outside 16 bits into RuntimeError exceptions for the caller.
 */
#include "recorder/modNormalization.h"

#include "comm/DriveObject.h"
#include "params/modParamSet.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"

#include <cmath>
#include <limits>

namespace modNormalization {

namespace {

// From this software version on the drive scales its currents by 16.
constexpr int32_t Version16 = 1038;
// Position of the voltage reference in gP1031Values.
constexpr size_t MonitorVoltageRef = 21;

void requireDivisor(double divisor)
{
    if (divisor == 0)
        throw RuntimeError(ErrNo::DivisionByZero, platformErrorText(ErrNo::DivisionByZero));
}

[[noreturn]] void overflow()
{
    throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
}

} // namespace

int16_t IntToRaw(double x)
{
    const double whole = std::floor(x);
    // The range test is written negated so that a NaN, which fails every comparison, also ends as
    // an overflow.
    if (!(whole >= std::numeric_limits<int16_t>::min() && whole <= std::numeric_limits<int16_t>::max()))
        overflow();
    return static_cast<int16_t>(whole);
}

int16_t RoundToRaw16(double x)
{
    // With halves going to even, 2.5 gives 2 and 3.5 gives 4.
    const double whole = modDUtil::RoundHalfEven(x);
    if (!(whole >= std::numeric_limits<int16_t>::min() && whole <= std::numeric_limits<int16_t>::max()))
        overflow();
    return static_cast<int16_t>(whole);
}

float CurrRawToReal(int16_t raw)
{
    const float p321 = static_cast<float>(modParamSet::GivenValueOf(DriveObject::CurrentRange));
    // Example: raw 32767 with a P321 of 1000 gives 1000 x 0.001 / 1.414, about 0.707 A, or about
    // 11.3 A from version 1038 on.
    float r = static_cast<float>(raw) * p321 / 32767.0f * 0.001f / 1.414f;
    if (modParamSet::GivenValueOf(DriveObject::SoftwareVersion) >= Version16)
        r *= 16.0f;
    return r;
}

float CurrRawToRealNew(int16_t raw, int16_t rms)
{
    const double p321 = modParamSet::GivenValueOf(DriveObject::CurrentRange);
    // Here P321 is a divisor, so a zero is refused before the division.
    requireDivisor(p321);
    float r = static_cast<float>(6.781684 / 100000.0 * 1500.0 * raw / p321);
    if (rms != 0)
        r = static_cast<float>(r / 1.414214);
    return r;
}

int16_t CurrRealToRaw(float real)
{
    float n = static_cast<float>(modParamSet::GivenValueOf(DriveObject::CurrentRange));
    if (modParamSet::GivenValueOf(DriveObject::SoftwareVersion) >= Version16)
        n *= 16.0f;
    requireDivisor(n);
    // The x 16 factor joins n before the divisor check, so n is zero only when P321 is.
    return IntToRaw(static_cast<double>(real) / n * 32767.0 / 0.001 * 1.414);
}

int16_t VoltRealToRaw(float real)
{
    const float m = static_cast<float>(gP1031Values[MonitorVoltageRef]);
    requireDivisor(m);
    return IntToRaw(static_cast<double>(real) / m * 32768.0 / 1.7321);
}

} // namespace modNormalization
