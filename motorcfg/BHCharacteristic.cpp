/*
 * Builds the drawable polyline of the magnetisation characteristic. Curve scales f(u) and u so
 * that both reach 100 at u = c. It steps u in StepCount(c) steps of 1/StepDivisor(c), thins them
 * to at most MaxSegments, and returns an empty plot as soon as any point fails drawable.
 */
#include "motorcfg/BHCharacteristic.h"

#include <cmath>

namespace BHCharacteristic {

namespace {

// Farther than this from the plot's origin a point is no longer a drawing.
constexpr double FarOutside = 1e4;

bool drawable(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::abs(point.x()) <= FarOutside
        && std::abs(point.y()) <= FarOutside;
}

} // namespace

double Value(double a, int32_t b, double u)
{
    return a * u + (1.0 - a) * std::pow(u, static_cast<double>(b));
}

int32_t StepDivisor(float c)
{
    // c = 0.5, 0.05 and 0.005 each give 100 steps: 0.5 x 200, 0.05 x 2000 and 0.005 x 20000.
    if (c > 0.1f)
        return 200;
    if (c > 0.01f)
        return 2000;
    return 20000;
}

double StepCount(float c)
{
    // The negated comparison is also true for NaN, so a NaN c gives 0 steps.
    if (!(c > 0) || !std::isfinite(c))
        return 0;
    return std::nearbyint(static_cast<double>(c) * StepDivisor(c));
}

std::optional<int16_t> Exponent(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
    // The negated range test also rejects NaN, which no int16_t cast could hold.
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

Plot Curve(float a, int16_t b, float c)
{
    Plot plot;
    if (!(c > 0) || !std::isfinite(c) || !std::isfinite(a))
        return plot;
    const double atEnd = Value(a, b, c);
    if (atEnd == 0 || !std::isfinite(atEnd))
        return plot;
    const float kx = 100.0f / c;
    const float ky = static_cast<float>(100.0 / atEnd);
    if (!std::isfinite(kx) || !std::isfinite(ky))
        return plot;

    const int32_t n = StepDivisor(c);
    const double m = StepCount(c);
    // With c = 50, m = 10000 steps exceeds 2000, so 2000 segments are drawn. Each k maps to step
    // round(k x 5), and k = 2000 reaches step 10000, which is u = 50.
    const int32_t segments = m < MaxSegments ? static_cast<int32_t>(m) : MaxSegments;
    QPointF previous(0, 0);
    plot.points.append(previous);
    for (int32_t k = 0; k <= segments; ++k) {
        const double i = segments == m ? k : std::nearbyint(k * m / segments);
        const float u = static_cast<float>(i / n);
        const QPointF point(Value(a, b, u) * ky, static_cast<double>(u * kx));
        if (!drawable(point))
            return {};
        // The check runs only while no marker is set, so only the first crossing places it.
        if (!plot.marker && point.y() > static_cast<double>(c) * 100)
            plot.marker = (previous + point) / 2;
        plot.points.append(point);
        previous = point;
    }
    return plot;
}

} // namespace BHCharacteristic
