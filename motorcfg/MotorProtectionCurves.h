#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QVector>
#include <cstdint>
#include <optional>

// The two characteristics of the drive's I2T motor protection, in the
// coordinates of their charts. Protection function P120: 0 off, 1 a
// self-ventilated motor (less cooling at low speed), 2 a forced-ventilated
// one. Trip class P121: 0 to 7.
namespace MotorProtectionCurves {

inline constexpr int16_t Protections = 3;
inline constexpr int16_t Classes = 8;

// The trip-time chart: x = 100 x log10(I / Ir), y = 100 x log10(t / 1 s), so
// the grid runs from I = Ir (x = 0) to 4 x Ir (x = XMax()) and from 10 s
// (y = 100) to 10000 s (y = 400).
inline constexpr float TimesLeft = -12;
inline constexpr float TimesTop = 450;
inline constexpr float TimesBottom = 50;
float XMax();

// The current multiple below which the motor never trips.
inline constexpr double ContinuousCurrent = 1.125;

// The class's trip time at six times the rated current: 5 s for class 0,
// 5 s more for each class up to 40 s.
float ClassTime(int32_t iClass);
// The trip time in seconds at the current multiple I (above
// ContinuousCurrent) for the class time T; t(6) = T.
float TripTime(double I, float T);
// The trip curve as a polyline: from the top edge of the grid at
// ContinuousCurrent through I = 1.13 to 2.00 in steps of 0.01 and 2.5, 3.0,
// 3.5, 4.0.
QVector<QPointF> TripCurve(int32_t iClass);

// Both curves are red while the protection is on, grey while it is off.
QColor CurveColor(int32_t iProtection);

// The cooling chart: x = 100 x f/fr, y in per cent of the rated cooling.
// A self-ventilated motor cools with 60 % at standstill, rising to 100 % at
// half the rated frequency; a forced-ventilated one always with 100 %.
QVector<QLineF> CoolingCurve(int32_t iProtection);

// A curve as its chart draws it: lines in the chart's scale, in one colour.
struct ChartCurve {
    QVector<QLineF> lines;
    QColor color;
};
// The curves of the function and class the window shows (none: not read).
// A curve made of a value the program does not know is not drawn: the trip
// curve takes its shape from the class and its colour from the function,
// the cooling curve both from the function.
std::optional<ChartCurve> TripChart(std::optional<int32_t> iProtection, std::optional<int32_t> iClass);
std::optional<ChartCurve> CoolingChart(std::optional<int32_t> iProtection);

// A change of the protection function redraws the trip chart only when it
// switches the protection on or off (the chart's colour), or when the
// function was not read before (the chart had no curve).
bool ChangesTripChart(std::optional<int32_t> oldProtection, int32_t newProtection);

} // namespace MotorProtectionCurves
