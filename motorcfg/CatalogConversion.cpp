#include "motorcfg/CatalogConversion.h"

#include "comm/DriveObject.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace CatalogConversion {

namespace {

[[noreturn]] void fail(int number)
{
    throw RuntimeError(number, platformErrorText(number));
}

const clsParamTag &param(const Drive &drive, int par)
{
    return *drive.params.item(QString::number(DriveObject::Param(par)));
}

int16_t digits(const Drive &drive, int par)
{
    return param(drive, par).iDigits();
}

double pow10(int n)
{
    return std::pow(10.0, n);
}

// Raw value -> quantity. Dividing by the power of ten keeps a value with
// that many decimals exact (30300 with one decimal is 3030, not
// 3030.0000000000005).
double realOf(double raw, int16_t decimals)
{
    return decimals >= 0 ? raw / pow10(decimals) : raw * pow10(-decimals);
}

int32_t rawOf(double real, int16_t decimals)
{
    if (!std::isfinite(real))
        fail(ErrNo::Overflow);
    return modParamSet::RoundToRaw(decimals >= 0 ? real * pow10(decimals) : real / pow10(-decimals));
}

int32_t rawOf(const Drive &drive, int par, double real)
{
    return rawOf(real, digits(drive, par));
}

// Single-precision arithmetic that stops where the numbers stop: a result
// beyond single precision is an overflow, a zero divisor a division by
// zero. An operation on two singles, made in double and rounded once to
// single, gives exactly the single-precision result.
float single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        fail(ErrNo::Overflow);
    return static_cast<float>(value);
}

float times(float a, float b)
{
    return single(static_cast<double>(a) * static_cast<double>(b));
}

float over(float a, float b)
{
    if (b == 0)
        fail(ErrNo::DivisionByZero);
    return single(static_cast<double>(a) / static_cast<double>(b));
}

int16_t toInt16(double value)
{
    const double rounded = modDUtil::RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
        fail(ErrNo::Overflow);
    return static_cast<int16_t>(rounded);
}

void requireFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            fail(ErrNo::Overflow);
    }
}

bool isWhole(float value)
{
    return value == std::nearbyint(value);
}

struct CurrentAndPeak {
    int32_t currentRaw;
    int32_t peakRaw;
};

// A raw value in other decimals, never above it: the drive's current as the
// motor's rated current must not exceed the drive's.
int32_t inDecimalsNotAbove(int32_t raw, int16_t from, int16_t to)
{
    if (to >= from)
        return modParamSet::RoundToRaw(raw * pow10(to - from));
    return modParamSet::RoundToRaw(std::floor(raw / pow10(from - to)));
}

// The motor's continuous current against the drive's nominal current P248,
// as real values: P103 and P248 may count in different decimals. A motor
// above the drive gets the drive's current with a peak of 150 %. Otherwise
// the peak is 150 % when the motor's peak current reaches 1.5 times the
// drive's nominal current, else the motor's peak in per cent of its
// continuous current.
std::optional<CurrentAndPeak> currentAndPeak(const Drive &drive, int32_t currentRaw, float contCurrent,
                                             float peakCurrent, const CurrentQuestion &ask)
{
    constexpr float FullPeak = 150;
    const clsParamTag &nominal = param(drive, 248);
    const int16_t motorDigits = digits(drive, 103);
    const int16_t driveDigits = nominal.iDigits();
    const bool above = motorDigits == driveDigits
        ? currentRaw > nominal.iValue()
        : realOf(currentRaw, motorDigits) > realOf(nominal.iValue(), driveDigits);

    float peak = FullPeak;
    if (above) {
        if (!ask())
            return std::nullopt;
        currentRaw = inDecimalsNotAbove(nominal.iValue(), driveDigits, motorDigits);
    } else if (static_cast<double>(peakCurrent) < 1.5 * static_cast<double>(nominal.ValueReal())) {
        peak = times(over(peakCurrent, contCurrent), 100);
    }
    return CurrentAndPeak{currentRaw, rawOf(drive, 3, peak)};
}

} // namespace

std::optional<int16_t> PolePairs(float poleCount)
{
    const float half = over(poleCount, 2);
    const int16_t pairs = toInt16(half);
    if (pairs != half)
        return std::nullopt;
    return pairs;
}

std::optional<QVector<Write>> Rotary(const RotaryData &data, const Drive &drive, const CurrentQuestion &ask)
{
    requireFinite({data.ratedSpeed, data.maxSpeed, data.poleCount, data.contCurrent, data.peakCurrent,
                   data.voltage, data.resistance, data.inductance});
    enum Box { RatedSpeed = 12, MaxSpeed, PoleCount, ContCurrent, PeakCurrent, Voltage, Resistance, Inductance };

    const int32_t speedRaw = rawOf(drive, 101, data.ratedSpeed);
    const int32_t maxRaw = rawOf(drive, 5, data.maxSpeed);
    const std::optional<int16_t> pairs = PolePairs(data.poleCount);
    if (!pairs)
        fail(ErrNo::InvalidCall);
    const int32_t currentRaw = rawOf(drive, 103, data.contCurrent);
    const int32_t voltageRaw = rawOf(drive, 102, data.voltage);
    const int32_t resistanceRaw = rawOf(drive, 112, over(data.resistance, 2));
    const int32_t inductanceRaw = rawOf(drive, 111, over(data.inductance, 2000));

    const std::optional<CurrentAndPeak> current =
        currentAndPeak(drive, currentRaw, data.contCurrent, data.peakCurrent, ask);
    if (!current)
        return std::nullopt;

    // The rated speed as written, rounded to whole revolutions per second:
    // the rated frequency is then a whole multiple of the pole pairs.
    const int32_t perSecond = modParamSet::RoundToRaw(realOf(speedRaw, digits(drive, 101)) / 60);
    const double frequency = static_cast<double>(perSecond) * *pairs;
    const double speed = static_cast<double>(perSecond) * 60;
    const int16_t maxDigits = digits(drive, 5);
    const int32_t overspeedRaw = modParamSet::RoundToRaw(maxRaw * 1.1 * pow10(digits(drive, 8) - maxDigits));

    return QVector<Write>{
        {105, 1, -1},
        {103, current->currentRaw, ContCurrent},
        {102, voltageRaw, Voltage},
        {112, resistanceRaw, Resistance},
        {111, inductanceRaw, Inductance},
        {3, current->peakRaw, -1},
        {100, rawOf(drive, 100, frequency), PoleCount},
        {101, rawOf(drive, 101, speed), RatedSpeed},
        {5, maxRaw, MaxSpeed},
        {8, overspeedRaw, MaxSpeed},
    };
}

std::optional<LinearResult> Linear(const LinearData &data, const Drive &drive, const CurrentQuestion &ask,
                                   float &mmPerRev)
{
    requireFinite({data.maxVelocity, data.polePitch, data.resolution, data.voltage, data.contCurrent,
                   data.peakCurrent, data.resistance, data.inductance});
    if (data.induction)
        requireFinite({data.rotorResistance, data.excitationCurrent, data.slip});

    const float pitch = data.polePitch;
    const float linePeriod = times(4, data.resolution);   // um per encoder line
    const int32_t voltageRaw = rawOf(drive, 102, data.voltage);
    const int32_t currentRaw = rawOf(drive, 103, data.contCurrent);
    const float resistance = data.series ? over(data.resistance, 2) : data.resistance;
    const float inductance = over(data.inductance, data.series ? 2000 : 1000);
    int32_t resistanceRaw = rawOf(drive, 112, resistance);
    int32_t inductanceRaw = rawOf(drive, 111, inductance);
    int32_t rotorRaw = 0;
    int32_t excitationRaw = 0;
    if (data.induction) {
        rotorRaw = rawOf(drive, 113, data.rotorResistance);
        excitationRaw = rawOf(drive, 110, data.excitationCurrent);
    }
    // A small winding value that rounds to nothing is still a winding: it
    // gets the smallest step. A negative value is the user's, for the drive
    // to refuse.
    if (inductanceRaw < 1 && inductance >= 0)
        inductanceRaw = 1;
    if (resistanceRaw < 1 && resistance >= 0)
        resistanceRaw = 1;

    const std::optional<CurrentAndPeak> current =
        currentAndPeak(drive, currentRaw, data.contCurrent, data.peakCurrent, ask);
    if (!current)
        return std::nullopt;

    // The virtual revolution: k pole pitches spanning a whole number of
    // lines, at least P70's lower limit.
    const clsParamTag &lineParam = param(drive, 70);
    const double fewestLines = realOf(lineParam.iMinimum(), lineParam.iDigits());
    int16_t k = 1;
    int32_t lines = 0;
    for (;; ++k) {
        const float x = over(times(times(pitch, k), 1000), linePeriod);
        lines = modParamSet::RoundToRaw(x);
        if (isWhole(x) && lines >= fewestLines)
            break;
        if (k == std::numeric_limits<int16_t>::max())
            fail(ErrNo::Overflow);
    }
    mmPerRev = times(pitch, k);

    // The first whole frequency from P100's lower limit on that gives a
    // whole speed of the virtual revolution.
    const clsParamTag &frequencyParam = param(drive, 100);
    const clsParamTag &speedParam = param(drive, 101);
    double frequency = std::ceil(realOf(frequencyParam.iMinimum(), frequencyParam.iDigits()));
    float speed = 0;
    for (;; ++frequency) {
        speed = over(single(frequency * 60), k);
        if (isWhole(speed))
            break;
    }

    // As many times faster as leaves the drive's limits half free.
    const int32_t wholeSpeed = modParamSet::RoundToRaw(speed);
    if (wholeSpeed == 0 || frequency == 0)
        fail(ErrNo::DivisionByZero);
    const double bySpeed = std::trunc(realOf(speedParam.iMaximum(), speedParam.iDigits()) / wholeSpeed);
    const double byFrequency = std::trunc(realOf(frequencyParam.iMaximum(), frequencyParam.iDigits()) / frequency);
    int16_t m = toInt16(std::min(bySpeed, byFrequency) / 2);
    if (m < 1)
        m = 1;
    frequency *= m;
    speed = times(speed, m);
    if (data.induction)
        speed = times(single(1.0 - static_cast<double>(over(data.slip, 100))), speed);

    LinearResult result;
    QVector<Write> &w = result.writes;
    w.append({3, current->peakRaw, -1});
    w.append({105, data.induction ? 0 : 1, -1});
    w.append({100, rawOf(drive, 100, frequency), -1});
    w.append({101, rawOf(drive, 101, speed), -1});
    if (drive.swVersion >= SplitLineCountVersion) {
        w.append({70, rawOf(drive, 70, lines % 10000), -1});
        w.append({69, rawOf(drive, 69, lines / 10000), -1});
    } else {
        w.append({70, rawOf(drive, 70, lines), -1});
    }

    // The encoder input counts up to 150 kHz of lines.
    const float encoderVelocity = over(times(linePeriod, 150000), 1000000);
    float velocity = data.maxVelocity;
    if (encoderVelocity < data.maxVelocity) {
        result.encoderLimit = encoderVelocity;
        velocity = encoderVelocity;
    }
    const float maxSpeed = times(over(over(times(velocity, 1000), pitch), k), 60);
    const int16_t maxDigits = digits(drive, 5);
    const int32_t maxRaw = rawOf(maxSpeed, maxDigits);
    const int32_t overspeedRaw = modParamSet::RoundToRaw(maxRaw * 1.1 * pow10(digits(drive, 8) - maxDigits));
    // The drive's own limits stay the ceiling: a motor that could run faster
    // runs as fast as the drive allows.
    w.append({5, std::min<int32_t>(maxRaw, param(drive, 5).iMaximum()), -1});
    w.append({8, std::min<int32_t>(overspeedRaw, param(drive, 8).iMaximum()), -1});
    w.append({102, voltageRaw, -1});
    w.append({103, current->currentRaw, -1});
    w.append({112, resistanceRaw, -1});
    w.append({111, inductanceRaw, -1});
    if (data.induction) {
        w.append({113, rotorRaw, -1});
        w.append({110, excitationRaw, -1});
    }
    return result;
}

std::optional<Write> OutsideLimits(const QVector<Write> &writes, const Drive &drive)
{
    for (const Write &w : writes) {
        const clsParamTag &p = param(drive, w.par);
        if (w.raw < p.iMinimum() || w.raw > p.iMaximum())
            return w;
    }
    return std::nullopt;
}

QVector<int> UnreadValues(const Drive &drive, bool linear)
{
    QVector<int> unread;
    if (linear && !param(drive, 243).fValueRead())
        unread.append(243);
    if (!param(drive, 248).fValueRead())
        unread.append(248);
    return unread;
}

QString UnreadValuesText(const QVector<int> &pars)
{
    QStringList names;
    for (int par : pars)
        names.append(QStringLiteral("P%1").arg(par));
    return modVBLM_RTR::GetText(TextId::TheConversionNeedsValuesNotRead) + names.join(QStringLiteral(", "))
        + modVBLM_RTR::GetText(TextId::NothingWasWritten);
}

QString OutsideLimitsText(const Write &outside, const Drive &drive)
{
    const clsParamTag &p = param(drive, outside.par);
    const auto shown = [&p](int32_t raw) {
        return modParamSet::FormatNumber(realOf(raw, p.iDigits()), modParamSet::DigitsFormat(p.iDigits()))
            + p.sUnit();
    };
    return modVBLM_RTR::GetText(TextId::TheConversionGives) + QStringLiteral("P%1 = ").arg(outside.par) + shown(outside.raw)
        + modVBLM_RTR::GetText(TextId::OutsideItsLimitsOf) + shown(p.iMinimum()) + modVBLM_RTR::GetText(TextId::RangeTo) + shown(p.iMaximum())
        + modVBLM_RTR::GetText(TextId::NothingWasWritten);
}

} // namespace CatalogConversion
