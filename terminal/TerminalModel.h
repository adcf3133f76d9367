#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

// The drive's terminal strip as data: which bit of the monitor word lights
// which lamp and in which colour, which lamps a new word recolours, the
// inversion marks, the analog bars with their ranges and texts, and what a
// click on a terminal opens. The terminal and extension-board windows draw
// what this gives.
namespace TerminalModel {

// Digital inputs L5 to L9 (clamps 5 to 9).
inline constexpr int16_t DigInCount = 5;

// The function of input 1 to 5 (L5 to L9): P40 to P44.
int16_t DigInFunctionObject(int16_t input);

// A terminal's function text: the function-set word of its parameter's
// value ("[Err]" where the set does not hold the parameter), or "not read",
// shown greyed, while the drive has not given the value: a terminal is never
// labelled with a function the drive may not have.
struct FunctionText {
    QString text;
    bool notRead;
    bool operator==(const FunctionText &) const = default;
};
FunctionText FunctionTextOf(int16_t object);

// Lamp colours: an input that is on, an output that is on, either when off.
QColor InputOnColor();
QColor OutputOnColor();
QColor LampOffColor();

// A lamp to recolour: its number (1 for the lamp of the first bit) and
// whether its bit is set.
struct LampChange {
    int lamp;
    bool on;
    bool operator==(const LampChange &) const = default;
};
// The lamps of count bits of word from firstBit on whose bit differs from
// the same bit of previous; every one of them when forced. At the poll rate
// only what changed is recoloured.
QVector<LampChange> ChangedLamps(int16_t previous, int16_t word, int firstBit, int count, bool force);

// An inversion mark: none, the terminal inverted, or a mark that says the
// inversion is not known, since no plain terminal and no mark may stand for
// a value the drive has not given.
enum class Mark { None, Inverted, NotRead };
// Mark i (from 1) of count terminals is Inverted exactly when bit i - 1 of
// inversion is set; every mark is NotRead while inversion is not read.
QVector<Mark> InversionMarks(std::optional<int16_t> inversion, int count);

// An analog-input range of P32: the bar's ends, the unit and the decimals
// the value is shown with.
struct AnaInRange {
    double barMin;
    double barMax;
    const char *unit;
    int16_t decimals;
};
// The range of P32 = 0 (0 to 10 V), 1 (4 to 20 mA) or 2 (-10 to +10 V);
// none for any other value.
const AnaInRange *AnaInRangeOf(int16_t mode);
// The range mode of the analog input: P32's, none while P32 is not read, 0
// (0 to 10 V) where the set does not hold P32.
std::optional<int16_t> AnaInMode();
// The bar of the analog input while no range is known.
inline constexpr double AnaInBarMin = 0.0;
inline constexpr double AnaInBarMax = 10.0;
// The range the analog input is shown in once P32 is mode, shown being the
// one it was shown in so far: the mode's own; shown for a value that is
// none of the three; none while P32 is not read, since the unit, the scale
// and the bar's ends are what P32 would tell: the reading then shows as a
// plain number on the bar of AnaInBarMin to AnaInBarMax.
const AnaInRange *AnaInRangeAfter(std::optional<int16_t> mode, const AnaInRange *shown);

// The text beside a bar and the bar's level, already limited to its ends.
struct BarReading {
    QString text;
    double bar;
};
// The analog input (1 unit = 1 mV) in range mode: volts, or twice the volts
// as mA over the 4 to 20 mA input; the bar of the -10 to +10 V range shows
// the value + 10. The text has the format and unit of shown, the last valid
// range (none yet: a plain number without unit), so a range the drive
// reports that is none of the three still shows the volts.
BarReading AnaInReading(int16_t raw, std::optional<int16_t> mode, const AnaInRange *shown, double barMin,
                        double barMax);

// The analog output (1 unit = 10 mV) in volts on a bar of 0 to 10 V; the
// text shows the value before it is limited to the bar.
inline constexpr double AnaOutBarMin = 0.0;
inline constexpr double AnaOutBarMax = 10.0;
BarReading AnaOutReading(float raw);

// The registry keys of the configuration windows the terminals open.
inline constexpr const char *InputWindow = "frmCtrlInpSel";
inline constexpr const char *OutputWindow = "frmListAndVal";
inline constexpr const char *AnaInWindow = "frmAnalogInpGrf";
inline constexpr const char *EditParameter = "frmEditParameter";

// What a click opens: the configuration window of that registry key with
// object, or, without a key, the configuration dispatch for object.
struct ConfigTarget {
    const char *window;
    int16_t object;
    bool operator==(const ConfigTarget &other) const
    {
        return object == other.object && QLatin1String(window) == QLatin1String(other.window);
    }
};

// An input's configuration: input 1 to 5 (L5 to L9) in the input window.
ConfigTarget DigInTarget(int16_t input);

// The analog input configures the reference that the control mode (P23)
// takes from it: the position pair in position control (5), the torque pair
// in the torque modes (3, 4), the speed pair otherwise. While P23 is not
// read (none), which one the drive takes is not known: -1, for which the
// window offers the three.
int16_t AnaInConfigObject(std::optional<int16_t> ctrlMode);

// The click areas over the strip, in twips of the window's inner area. An
// area that stretches takes the inner width less 30 twips as its width.
struct HotSpot {
    QRect area;
    bool stretches;
    ConfigTarget target;
};
inline constexpr int HotSpotCount = 9;
inline constexpr int AnaInHotSpot = 1;
// Hot spot 0: the inversion marks; 1 the analog input; 2 the analog output;
// 3 the relay; 4 to 8 the clamps of L5 to L9. An index outside 0 to 8 is a
// run-time error.
const HotSpot &HotSpotOf(int index);
// What hot spot index opens while the control mode P23 is ctrlMode (none:
// not read).
ConfigTarget HotSpotTarget(int index, std::optional<int16_t> ctrlMode);
// The order in which the areas lie over each other, the last on top.
const QVector<int> &HotSpotStacking();

} // namespace TerminalModel
