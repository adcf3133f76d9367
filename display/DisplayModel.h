#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

// The drive's front panel as data: which elements its eight display bytes
// light, where each element stands on the panel, the LED lamps and the status
// colours of the strip below. The display window draws what this gives.
namespace DisplayModel {

// Panel size in pixels (a picture box of 2800 x 1060 twips).
inline constexpr int PanelWidth = 187;
inline constexpr int PanelHeight = 71;
inline constexpr int ByteCount = 8;
inline constexpr int LegendCount = 24;
inline constexpr int DigitCount = 4;

using DisplayBytes = std::array<int16_t, ByteCount>;

// One lit element of the panel. Digit 0 is the leftmost digit; segments are
// 1 top, 2 upper left, 3 upper right, 4 middle, 5 lower left, 6 lower right,
// 7 bottom; decimal point n follows digit n; bar mark 0 is the bottom mark.
struct PanelElement {
    enum Kind { Legend, BarMark, Segment, DecimalPoint, Minus };
    Kind kind;
    int number = 0;   // legend, bar mark, segment or decimal point number
    int digit = 0;    // segments only

    bool operator==(const PanelElement &) const = default;
};

struct LegendDef {
    const char *text;
    int x;
    int y;
    int pointSize;
    int frameWidth;   // 0: no frame
};
// The legends by number, their text's top-left corner in panel pixels.
const std::array<LegendDef, LegendCount> &Legends();

// The elements the bytes light, in the order the panel draws them.
QVector<PanelElement> LitElements(const DisplayBytes &bytes);

// The one-pixel black lines of an element, each as a rectangle one pixel
// wide or high. A legend gives the lines of its frame (none for the
// unframed ones); its text stands at its LegendDef position.
QVector<QRect> ElementLines(const PanelElement &element);

// The eight bytes and what the panel last drew. A drawing is due when any of
// the eight differs from the last drawing, or when it is forced. A byte the
// drive did not give (none) keeps the one held; while one is not given the
// panel shows "not read", and the bytes given again are drawn anew.
class PanelBytes {
public:
    // An index outside 0 to 7 is a run-time error.
    void SetByte(int16_t index, std::optional<int16_t> value);
    int16_t Byte(int16_t index) const;
    const DisplayBytes &Bytes() const { return m_bytes; }
    // Every byte given.
    bool Given() const { return m_given.all(); }

    // True when the panel is to be drawn now: its bytes, or "not read"
    // while a byte is not given; that then counts as drawn.
    bool TakeDrawing(bool force);

private:
    DisplayBytes m_bytes{};
    std::bitset<ByteCount> m_given = std::bitset<ByteCount>().set();
    // The bytes last drawn; none: the panel shows "not read".
    std::optional<DisplayBytes> m_drawn = DisplayBytes{};
};

enum class StatusLevel { Normal, Warning, Alarm };

// The status colours: light grey for normal or not available, yellow for a
// warning, red for an alarm.
QColor StatusColor(StatusLevel level);

// The drive status (P247) by its class, the value divided by 1000 truncated
// toward zero: classes 0 and 1 warn, class 7 is an alarm, every other class
// (negative ones included) is normal.
StatusLevel StatusLevelOf(int16_t status);

// A temperature or DC-bus voltage against its warning (lower) and alarm
// (upper) threshold, raw against raw: below the lower one normal, from the
// upper one on an alarm, in between a warning. A threshold the drive's
// description does not hold, or the drive has not given, never raises its
// level: without the lower one nothing below the upper one warns, without
// the upper one nothing alarms.
StatusLevel ThresholdLevel(int16_t value, std::optional<int16_t> lower, std::optional<int16_t> upper);

// The panel's LED byte is active low: bit 4 clear lights "operate", bit 6
// clear lights "error"; otherwise the lamp stays dark. A byte the drive has
// not given (none) leaves both lamps grey, neither lit nor dark.
QColor OperateLampColor(std::optional<int16_t> ledByte);
QColor ErrorLampColor(std::optional<int16_t> ledByte);

} // namespace DisplayModel
