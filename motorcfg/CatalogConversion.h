#pragma once

#include "params/ParDescription.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

// How a motor's data sheet becomes the drive's motor data: a rotary direct
// drive directly, a linear motor as a rotary motor whose virtual revolution
// spans a whole number of pole pitches and of encoder lines. No widgets and
// no drive access: the window reads the boxes, asks the user and writes the
// result through its apply list.
//
// Every value written is the quantity in its parameter's unit times
// 10^decimals of that parameter, rounded to the nearest whole number with a
// half to the even one; a result beyond 32 bits, or a quantity that is no
// finite number, is an overflow error, a zero divisor a division-by-zero
// error. Nothing is cut to fit its parameter: a rotary drive's value that
// does not fit is left for the apply list and the drive to refuse, a linear
// motor's is found by OutsideLimits before anything is written.
namespace CatalogConversion {

// One parameter value to write, and the data-sheet box it came from (-1: a
// value of the conversion itself).
struct Write {
    int par = 0;
    int32_t raw = 0;
    int box = -1;
    bool operator==(const Write &other) const = default;
};

// The drive the motor is for: the loaded parameter set (decimals, limits,
// the drive's nominal current P248) and the drive's software version P243.
// A parameter the set does not have is a run-time error.
struct Drive {
    const ParamCollection &params;
    int32_t swVersion = 0;
};

// Asked when the motor's continuous current is above the drive's nominal
// current: true goes on with the drive's nominal current and 150 % peak
// current, false ends the conversion without a result.
using CurrentQuestion = std::function<bool()>;

// The software version from which the drive counts encoder lines in two
// parameters, ten thousands (P69) and the rest (P70).
inline constexpr int32_t SplitLineCountVersion = 3100;

// The rows of a rotary direct drive's data sheet.
struct RotaryData {
    float ratedSpeed = 0;      // rpm
    float maxSpeed = 0;        // rpm
    float poleCount = 0;
    float contCurrent = 0;     // A
    float peakCurrent = 0;     // A
    float voltage = 0;         // rated winding voltage, V
    float resistance = 0;      // phase to phase, ohm
    float inductance = 0;      // phase to phase, mH
};

// The pole pairs of a pole count; none when the count is not an even whole
// number. A count beyond 16 bits is an overflow error.
std::optional<int16_t> PolePairs(float poleCount);

// The writes for a rotary direct drive, in the drive's order: P105 (1,
// synchronous), P103, P102, P112, P111 (per phase, in henry), P3 (peak
// current in per cent of the continuous one), P100 and P101 (the rated
// speed as a whole number of revolutions per second), P5 and P8 (110 % of
// the maximum speed). None when the user declined the drive's current. A
// pole count that is not even is an invalid-call error: read it with
// PolePairs first.
std::optional<QVector<Write>> Rotary(const RotaryData &data, const Drive &drive, const CurrentQuestion &ask);

// The rows of a linear motor's data sheet: of the series page (resistance
// and inductance phase to phase) or of the general page (single phase, an
// induction motor with its rotor values and slip).
struct LinearData {
    bool series = false;
    bool induction = false;
    float maxVelocity = 0;        // m/s
    float polePitch = 0;          // mm
    float resolution = 0;         // encoder resolution after quadrature, um
    float voltage = 0;            // V
    float contCurrent = 0;        // A
    float peakCurrent = 0;        // A
    float resistance = 0;         // ohm
    float inductance = 0;         // mH
    float rotorResistance = 0;    // ohm, induction only
    float excitationCurrent = 0;  // A, induction only
    float slip = 0;               // per cent, induction only
};

struct LinearResult {
    // In the drive's order: P3, P105, P100, P101, the line count (P70, or
    // P70 and P69), P5, P8, P102, P103, P112, P111, and for an induction
    // motor P113 and P110.
    QVector<Write> writes;
    // The velocity the encoder input allows (m/s) when it is below the
    // motor's maximum velocity; the speed limits are then set for it.
    std::optional<float> encoderLimit;
};

// The writes for a linear motor. mmPerRev takes the length of the virtual
// revolution as soon as it is found, and keeps it when a later step fails.
// None when the user declined the drive's current.
//
// The virtual revolution is the first k pole pitches that span a whole
// number of encoder lines, not fewer than P70 allows. Wholeness is tested
// on the single-precision quotient, so a decimal pole pitch may need a
// larger k than exact decimal arithmetic would: 2.4 mm at 28 um per line
// gives 21 pitches and 1800 lines, where exact arithmetic stops at 7 and
// 600.
std::optional<LinearResult> Linear(const LinearData &data, const Drive &drive, const CurrentQuestion &ask,
                                   float &mmPerRev);

// The first of the writes whose value lies outside its parameter's limits;
// none when every value fits. A linear motor's values all follow from one
// virtual revolution: a drive that took some and refused the others would
// hold a motor whose data do not belong together, so none is written then.
std::optional<Write> OutsideLimits(const QVector<Write> &writes, const Drive &drive);

// The parameters whose values (not only their descriptions) the
// conversions take and the program does not know: P248, the drive's
// nominal current, while it is not read. It decides the current and the
// peak written, so no conversion is made without it. A linear motor's
// conversion takes the software version P243 as well: it decides whether
// the line count goes to P70 alone or to P69 and P70.
QVector<int> UnreadValues(const Drive &drive, bool linear);
// What the user is told then: the parameters, and that nothing was written.
QString UnreadValuesText(const QVector<int> &pars);

// What the user is told of such a write: the parameter, its value and its
// limits as he reads them (decimals, his decimal separator, the unit), and
// that nothing was written.
QString OutsideLimitsText(const Write &outside, const Drive &drive);

} // namespace CatalogConversion
