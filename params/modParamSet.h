#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QObject;

// Moving a parameter's value between its record in gParamSet and a window
// control. A control bound to a parameter carries the parameter's ParamKey
// (the decimal text of its object index) in its "Tag" property. The routines
// that fill and read the controls themselves are in ParamControls.h, with
// the windows.
class clsParamTag;

namespace modParamSet {

// The Tag of a control (empty when none is set), and binding a control to a
// parameter by its object index.
QString ControlTag(const QObject *control);
void SetControlTag(QObject *control, const QString &tag);
void BindToParam(QObject *control, int iObjIdx);

// The current value of the parameter with object index iObjIdx in its
// function set's words; "[Err]" when the parameter is not in the set.
QString FunctionTermOf(int16_t iObjIdx);
// The raw value of the parameter with object index iObjIdx while it is the
// drive's; none while it is not read (never read, or its write and read-back
// unanswered). A parameter the set does not hold, or no set, is a run-time
// error.
std::optional<int16_t> ReadValueOf(int16_t iObjIdx);
// The same value for a calculation that cannot go on without it: a value
// the drive has not given (never read, read without data bytes, written and
// left in doubt) is an error of the program's own (ErrNo::Program) that
// names the parameter, so that nothing is shown or written from it.
int16_t GivenValueOf(int16_t iObjIdx);
// The record of the parameter with object index iObjIdx; nullptr without a
// set or where the set does not hold it.
const clsParamTag *FindParam(int16_t iObjIdx);

// 10^-digits in single precision: raw value -> real value.
float Pow10Neg(int16_t digits);
// The number pattern of digits decimals: "0", "0.0", "0.00"...; a negative
// count is a run-time error.
QString DigitsFormat(int16_t digits);
// value formatted with a DigitsFormat pattern: exactly that many decimals,
// rounded, the user's decimal separator, no group separators.
QString FormatNumber(double value, const QString &pattern);
// The drive's rounding from a shown value to a raw value: nearest integer,
// a half to the even neighbour; outside 32 bits is an overflow error.
int32_t RoundToRaw(double value);

// A decimal integer (sign allowed, blanks around it ignored) in [min, max];
// a text that is no such number is a type-mismatch error, one outside the
// range an overflow error.
int32_t ParseInteger(const QString &text, int32_t min, int32_t max);

} // namespace modParamSet
