#pragma once

#include <QString>

// A linear motor runs on the drive as a rotary one: one virtual revolution
// is a stretch of mmPerRev millimetres of travel. The catalog values window
// finds that stretch for a linear motor, and the main window's Help command
// shows the same conversion later.
namespace LinRotConversion {

// The conversion in three lines, each ending in CR LF, numbers in the
// user's format:
//   Conversion between linear and rotary units:
//   <mm, 0.0>mm per revolution, <1000 / mm, 0.0> revolution per meter
//   1m/s accords to <60000 / mm, 0.0>rpm, 1000rpm accord to <mm / 60, 0.000>m/s
// Numbers are shown without group separators. A stretch of 0 is a division-by-zero error, one that is not a finite
// number an overflow error: no such number reaches the user.
QString Text(double mmPerRev);

} // namespace LinRotConversion
