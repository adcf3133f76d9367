#pragma once

#include <QPointF>
#include <QVector>
#include <cstdint>
#include <optional>

// The motor's magnetisation characteristic of P114 to P116: the
// magnetizing current over the flux, f(u) = a x u + (1 - a) x u^b, with the
// linear share a (P114), the exponent b (P115) and the flux c (P116) at the
// end of the plotted range.
namespace BHCharacteristic {

// The plot's user scale; the curve runs from (0, 0) to (100, 100).
inline constexpr float Left = -20, Top = 120, Right = 120, Bottom = -20;
// The marker's radius, in scale units.
inline constexpr float MarkerRadius = 2;
// A range so large that its steps would outnumber the plot's pixels many
// times over is drawn with at most this many segments.
inline constexpr int32_t MaxSegments = 2000;

double Value(double a, int32_t b, double u);

// Steps per unit of flux: finer for a short range, so that every range is
// drawn with about 200 steps.
int32_t StepDivisor(float c);
// Steps from 0 to c: c x StepDivisor(c), to the nearest whole number (a
// half to the even one); 0 for a c that is no positive number.
double StepCount(float c);

// The exponent as the box gives it: the nearest whole number (a half to the
// even one); none when that does not fit 16 bits.
std::optional<int16_t> Exponent(float value);

struct Plot {
    // The polyline in the plot's scale, from (0, 0); the horizontal
    // coordinate is f(u), the vertical one u, each 100 at u = c. Empty when
    // the values give no curve to draw.
    QVector<QPointF> points;
    // The middle of the first segment that ends above c x 100 on the
    // vertical axis.
    std::optional<QPointF> marker;
};

// The curve of a, b and c. No curve for a c that is not above 0, a curve
// value of 0 at c, or any point that is no finite number or lies far
// outside the plot (0 to a negative power, a range beyond single
// precision).
Plot Curve(float a, int16_t b, float c);

} // namespace BHCharacteristic
