/*
 * Computes the geometry of the two I2T protection charts: the trip-time curve on logarithmic axes,
 * the cooling line, their colour, and when a redraw is due. TripChart joins the points of
 * TripCurve into lines. TripCurve samples TripTime with the time that ClassTime gives for the
 * class. CoolingChart wraps CoolingCurve, and both charts take their colour from CurveColor. A
 * protection function or class that is not known gives no curve.
 */
#include "motorcfg/MotorProtectionCurves.h"

#include <cmath>

namespace MotorProtectionCurves {

namespace {

float chartLog(double value)
{
    // Chart units are 100 x log10, so a current of 4.0 maps to about 60.2 and 10 s maps to 100.
    return static_cast<float>(100.0 * std::log10(value));
}

} // namespace

float XMax()
{
    return chartLog(4.0);
}

float ClassTime(int32_t iClass)
{
    return 5.0f * static_cast<float>(iClass + 1);
}

float TripTime(double I, float T)
{
    // Dividing by the value at I = 6 makes the ratio 1 there, so t(6) = T. It is computed once
    // because ContinuousCurrent is constant.
    static const double atSixTimes = std::log(1.0 - std::pow(ContinuousCurrent / 6.0, 2));
    return static_cast<float>(T * std::log(1.0 - std::pow(ContinuousCurrent / I, 2)) / atSixTimes);
}

QVector<QPointF> TripCurve(int32_t iClass)
{
    const float T = ClassTime(iClass);
    QVector<QPointF> points;
    // At ContinuousCurrent the log term reaches log(0) and the time is unbounded, so the curve
    // starts at the top edge, y = 400.
    points.append(QPointF(chartLog(ContinuousCurrent), 400));
    const auto add = [&](double I) { points.append(QPointF(chartLog(I), chartLog(TripTime(I, T)))); };
    for (int k = 113; k <= 200; ++k)
        add(k / 100.0);
    for (int k = 5; k <= 8; ++k)
        add(k / 2.0);
    return points;
}

QColor CurveColor(int32_t iProtection)
{
    return iProtection > 0 ? QColor(0xFF, 0, 0) : QColor(0x80, 0x80, 0x80);
}

QVector<QLineF> CoolingCurve(int32_t iProtection)
{
    const double atStandstill = iProtection < 2 ? 60 : 100;
    return {QLineF(50, 100, 102, 100), QLineF(0, atStandstill, 50, 100)};
}

std::optional<ChartCurve> TripChart(std::optional<int32_t> iProtection, std::optional<int32_t> iClass)
{
    if (!iProtection || !iClass)
        return std::nullopt;
    const QVector<QPointF> points = TripCurve(*iClass);
    ChartCurve curve{{}, CurveColor(*iProtection)};
    for (qsizetype i = 1; i < points.size(); ++i)
        curve.lines.append(QLineF(points[i - 1], points[i]));
    return curve;
}

std::optional<ChartCurve> CoolingChart(std::optional<int32_t> iProtection)
{
    if (!iProtection)
        return std::nullopt;
    return ChartCurve{CoolingCurve(*iProtection), CurveColor(*iProtection)};
}

bool ChangesTripChart(std::optional<int32_t> oldProtection, int32_t newProtection)
{
    if (!oldProtection)
        return true;
    return (newProtection > 0 && *oldProtection == 0) || (newProtection == 0 && *oldProtection > 0);
}

} // namespace MotorProtectionCurves
