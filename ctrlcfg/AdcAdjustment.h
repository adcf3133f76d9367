#pragma once

#include "comm/Caller.h"
#include "resources/P997Values.h"

#include <QString>
#include <cstdint>

// The drive's ADC adjustment of its analog input: the values P306 (ADC value
// at 0 V) and P307 (at 10 V), which the drive lets the program read and
// write only in its service mode, and the service mode itself, entered and
// left through P997. No widgets: the adjustment dialog shows what this reads.
namespace AdcAdjustment {

// The service mode is the drive's maintenance access: the value that
// Options > Maintenance Mode writes. While the program's maintenance mode is
// on the drive is therefore in this mode already, and leaving it here would
// end the maintenance mode behind the program's back; the drive's separate
// service value would likewise replace the maintenance access and never be
// undone.
inline constexpr int16_t ServiceAccess = P997Values::Maintenance;
inline constexpr int16_t ServiceExit = P997Values::Off;

// A box text as an ADC value: a number in the user's format, a fraction
// rounded half to even. False for no number and for a value outside
// -32768 to 32767.
bool ValueFromText(const QString &text, int16_t &value);

// Writes the access value to P997 without a message of the communication
// object, for by (the passes of Set Values); true when the drive took it.
// unanswered, when given, tells a failure the drive may have carried out
// (clsRS232::WriteValue). Throws when there is no communication object.
bool EnterServiceMode(bool *unanswered = nullptr, const Caller &by = {});

// Unless the program's maintenance mode is on, writes the exit value to P997
// without a message of the communication object. False only when that write
// failed (or could not be made); never throws, as it runs on every way out.
bool LeaveServiceMode();

} // namespace AdcAdjustment
