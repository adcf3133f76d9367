#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The recorder's time base. Time-base code c (0 to 255, the low byte of the
// control word P401) takes one sample every (c + 1) / base rate seconds; the
// 100 samples of a recording fill the graph's ten divisions, so one division
// is (c + 1) x 10 / base rate seconds.
//
// The base rate belongs to the drive generation, told by the parameter-set
// number: 8000 Hz from set 120 on; the older sets below 120 sample at
// 16000 Hz. Everything that turns a code into a time or a time into a code
// (the Time/Div box and its parser, the graph caption, the list's time
// column and file) takes the rate of one set alike, so a time typed comes
// back as the time the drive records with.
namespace RecorderTimeBase {

inline constexpr int16_t MaxCode = 255;
inline constexpr int CurrentSetRate = 8000;
inline constexpr int OlderSetRate = 16000;
inline constexpr int16_t FirstCurrentSet = 120;

// The base rate of a parameter set.
int BaseRate(int16_t parSetNo);
// The base rate of the loaded parameter set; that of the current sets while
// none is loaded.
int LoadedSetRate();

// One division of code as text: "0.625 ms", "1.25 ms", "10.0 ms", "100 ms",
// "2.00 s", in the user's number format.
QString TimeDivText(int16_t code, int baseRate);

// Reads a typed time per division: a number in seconds, or a number, a blank
// and a unit of milli- ("ms", "msec", "msek") or microseconds ("us", "usec",
// "usek", also with the micro sign), in any case; another unit counts as
// seconds. The text is trimmed in place. True with the code that comes
// nearest below the time (clipped to 0 to 255); False for an empty text or
// one whose number cannot be read.
bool ParseTimeDiv(QString &text, int16_t &code, int baseRate);

// The scroll bar's ladder: its positions 0 to LastLadderPosition give the
// codes of 1.25, 2.5, 5, 10, 20, 40, 100, 200 and 320 ms at 8000 Hz; none
// for another position.
inline constexpr int LastLadderPosition = 8;
std::optional<int16_t> LadderCode(int position);

} // namespace RecorderTimeBase
