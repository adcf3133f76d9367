#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What the program knows about the recorder's 26 sources: their unit
// classes, units and display patterns, and the conversions between a raw
// sample (or raw trigger level) and a real value in that unit. The names of
// the sources are the recorder selection texts of the loaded description.
namespace RecorderSources {

// Source indexes with a row in the table: 0 to LastSource.
inline constexpr int16_t LastSource = 25;

// Unit classes: two channels share one vertical scale exactly when their
// class is the same and not None.
enum UnitClasses : int16_t { None = 0, Rpm = 1, Volt = 2, Ampere = 3, VoltSecond = 4, Degree = 5, Hertz = 6 };

// Class None and the empty unit for an index outside the table.
int16_t UnitClass(int16_t source);
QString UnitText(int16_t source);
// The value with the source's pattern in the user's number format, one blank
// and the unit (none for class None); "<err>" outside the table.
QString FormatRecValue(float value, int16_t source);
// The real value of a raw sample. Indexes 21 to 26 and 0 give the raw value
// itself, any other index outside the table 0. Errors of the current and
// voltage scaling (a P321 of 0, a missing parameter) go to the caller.
float RawToReal(int16_t raw, int16_t source);
// The raw trigger level of a real level; 0 for an index outside the table.
// A result beyond 16 bits or a zero divisor is a run-time error.
int16_t TrigRealToRaw(float value, int16_t source);

// The name of source index in the current description language; a source
// the loaded description does not list gets its decimal number.
QString SourceName(int16_t source);
// The entries of a source choice list: "<i>: <name>" for i = 0 to count - 1,
// so an entry's position is its source index. A description whose keys are
// not exactly 0 to count - 1 is refused with a run-time error at the first
// missing key.
QStringList SourceListItems();

} // namespace RecorderSources
