#pragma once

#include <cstdint>

// The drive's internal 16-bit units of current and voltage and amperes and
// volts. The inputs are values the program already holds: the current
// scaling P321 and the software version P243 as cached in gParamSet (read
// afresh at each call), and the last monitor value of sub-index 21 of object
// 0x2407 (gP1031Values). Nothing is trapped: a missing parameter, one the
// drive has not given, a zero divisor and a result outside 16 bits are
// run-time errors of the caller.
namespace modNormalization {

// raw x P321 / 32767 x 0.001 / 1.414 in single precision, x 16 from software
// version 1038 on.
float CurrRawToReal(int16_t raw);
// 6.781684 / 100000 x 1500 x raw / P321, divided by 1.414214 when rms is
// non-zero.
float CurrRawToRealNew(int16_t raw, int16_t rms);
// The inverse of CurrRawToReal, rounded down: Int(real / n x 32767 / 0.001
// x 1.414) with n = P321, x 16 from software version 1038 on.
int16_t CurrRealToRaw(float real);
// Int(real / m x 32768 / 1.7321), m the monitor's voltage reference.
int16_t VoltRealToRaw(float real);

// Int(x) as a signed 16-bit value: the largest whole number not above x; a
// value beyond 16 bits (or no number at all) is an overflow error.
int16_t IntToRaw(double x);
// A raw value that must fit 16 bits (halves to even); overflow error else.
int16_t RoundToRaw16(double x);

} // namespace modNormalization
