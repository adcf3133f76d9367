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
    if (c > 0.1f)
        return 200;
    if (c > 0.01f)
        return 2000;
    return 20000;
}

int64_t StepCount(float c)
{
    if (!(c > 0) || !std::isfinite(c))
        return 0;
    const double steps = std::nearbyint(static_cast<double>(c * static_cast<float>(StepDivisor(c))));
    return steps > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(steps);
}

std::optional<int16_t> Exponent(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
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
    const int64_t m = StepCount(c);
    const int64_t segments = m < MaxSegments ? m : MaxSegments;
    QPointF previous(0, 0);
    plot.points.append(previous);
    for (int64_t k = 0; k <= segments; ++k) {
        const int64_t i = segments == m ? k : (k * m + segments / 2) / segments;
        const float u = static_cast<float>(static_cast<double>(i) / n);
        const QPointF point(Value(a, b, u) * ky, static_cast<double>(u * kx));
        if (!drawable(point))
            return {};
        if (!plot.marker && point.y() > static_cast<double>(c) * 100)
            plot.marker = (previous + point) / 2;
        plot.points.append(point);
        previous = point;
    }
    return plot;
}

} // namespace BHCharacteristic
