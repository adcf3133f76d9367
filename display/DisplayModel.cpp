/*
 * Turns the drive's eight display bytes into the panel elements they light, and each element into
 * one-pixel black rectangles at fixed panel positions. LitElements walks a bit table built once,
 * so its order is the drawing order, and ElementLines hands each element to a geometry helper
 * chosen by its kind. PanelBytes holds the bytes with a given flag for each and the last drawing,
 * so a caller can redraw only on a change. The rest maps raw values to status levels, strip
 * colours and LED lamp colours.
 */
#include "display/DisplayModel.h"

#include "platform/RuntimeError.h"

namespace DisplayModel {

namespace {

using Kind = PanelElement::Kind;

// Mid grey for a lamp whose LED byte the drive has not given: neither the bright lit colour nor
// the dark unlit one.
const QColor NotGivenLamp(128, 128, 128);

// Indexed by legend number, the number the bit table and PanelElement use. A frame starts one
// pixel left of the text; for example "P1" at x 4 with frameWidth 13 is framed from x 3 to x 15.
const std::array<LegendDef, LegendCount> LegendTable{{
    {"OV", 52, 1, 6, 0},
    {"OC", 72, 1, 6, 0},
    {"TEMP", 92, 1, 6, 0},
    {"ERR", 126, 1, 6, 0},
    {"A", 166, 13, 6, 0},
    {"V", 174, 13, 6, 0},
    {"Hz", 168, 23, 6, 0},
    {"%", 166, 33, 6, 0},
    {"s", 176, 33, 6, 0},
    {"rpm", 164, 42, 6, 0},
    {"T+", 55, 55, 6, 0},
    {"T-", 73, 55, 6, 0},
    {"IMAX", 90, 55, 6, 0},
    {"N MIN", 119, 55, 6, 0},
    {"N MAX", 148, 55, 6, 0},
    {"PARA", 154, 1, 6, 0},
    {"P1", 4, 1, 5, 13},
    {"P2", 19, 1, 5, 15},
    {"R", 36, 1, 5, 9},
    {"5", 4, 55, 5, 8},
    {"6", 14, 55, 5, 8},
    {"7", 24, 55, 5, 8},
    {"8", 34, 55, 5, 8},
    {"9", 44, 55, 5, 8},
}};

// Which bit of which byte lights which element, in the panel's drawing
// order. The segment bits of a digit byte light segments 1 to 7 except that
// bit 5 lights segment 6 and bit 6 segment 5, as the drive sends them.
struct BitRow {
    // Index into DisplayBytes, 0 to 7.
    int byte;
    // Tested as 1 << bit, so 0 to 7.
    int bit;
    PanelElement element;
};

// The rows cover each of the 64 bits exactly once: all eight bits of bytes 7, 6, 1 and 0, bits 1
// to 7 of bytes 5 to 2 as digit segments, and bit 0 of those bytes as legends 0 to 3.
QVector<BitRow> BuildBitTable()
{
    QVector<BitRow> rows{
        {7, 7, {Kind::Legend, 23}}, {7, 5, {Kind::Legend, 22}}, {7, 4, {Kind::Legend, 21}},
        {7, 3, {Kind::Legend, 19}}, {7, 2, {Kind::Legend, 20}}, {7, 1, {Kind::Legend, 16}},
        {7, 0, {Kind::Legend, 17}}, {7, 6, {Kind::Legend, 10}},
        {6, 0, {Kind::BarMark, 7}}, {6, 1, {Kind::BarMark, 6}}, {6, 2, {Kind::BarMark, 0}},
        {6, 3, {Kind::BarMark, 1}}, {6, 4, {Kind::BarMark, 4}}, {6, 5, {Kind::BarMark, 5}},
        {6, 6, {Kind::BarMark, 3}}, {6, 7, {Kind::BarMark, 2}},
    };
    // Indexed by bit; entry 0 is never read because digit bits run from 1 to 7.
    constexpr std::array<int, 8> segmentOfBit{0, 1, 2, 3, 4, 6, 5, 7};
    // Digit d comes from byte 5 - d, so digit 0 is byte 5 and digit 3 is byte 2. For example, bit
    // 3 of byte 4 lights segment 3 of digit 1.
    for (int digit = 0; digit < DigitCount; ++digit) {
        for (int bit = 1; bit <= 7; ++bit)
            rows.append({5 - digit, bit, {Kind::Segment, segmentOfBit[static_cast<size_t>(bit)], digit}});
    }
    rows += QVector<BitRow>{
        {5, 0, {Kind::Legend, 0}}, {4, 0, {Kind::Legend, 1}}, {3, 0, {Kind::Legend, 2}},
        {2, 0, {Kind::Legend, 3}},
        {1, 7, {Kind::Minus}}, {1, 6, {Kind::Legend, 18}}, {1, 5, {Kind::Legend, 4}},
        {1, 4, {Kind::Legend, 15}}, {1, 3, {Kind::Legend, 5}}, {1, 2, {Kind::Legend, 6}},
        {1, 1, {Kind::Legend, 8}}, {1, 0, {Kind::Legend, 7}},
        {0, 7, {Kind::Legend, 14}}, {0, 6, {Kind::Legend, 9}}, {0, 5, {Kind::Legend, 13}},
        {0, 4, {Kind::DecimalPoint, 2}}, {0, 3, {Kind::Legend, 12}}, {0, 2, {Kind::DecimalPoint, 1}},
        {0, 1, {Kind::Legend, 11}}, {0, 0, {Kind::DecimalPoint, 0}},
    };
    return rows;
}

const QVector<BitRow> &BitTable()
{
    // Built on the first call only; C++ runs this static initialisation once, even when called
    // from several threads.
    static const QVector<BitRow> table = BuildBitTable();
    return table;
}

// A run of one-pixel lines: horizontal ones at a fixed y from x `from` to
// `to`, vertical ones at a fixed x from y `from` to `to`, both ends included.
struct Stroke {
    bool horizontal;
    int at;
    int from;
    int to;
};

QRect StrokeRect(const Stroke &s)
{
    // Both ends are included, hence the + 1: {true, 15, 5, 20} gives QRect(5, 15, 16, 1).
    return s.horizontal ? QRect(s.from, s.at, s.to - s.from + 1, 1) : QRect(s.at, s.from, 1, s.to - s.from + 1);
}

// The slanted segments of a digit whose base x is 0: the x of horizontal
// strokes and of vertical strokes is relative to the digit, y is absolute.
const std::array<QVector<Stroke>, 7> SegmentStrokes{{
    {{true, 15, 5, 20}, {true, 16, 6, 19}, {true, 17, 7, 18}},
    {{false, 2, 29, 32}, {false, 3, 22, 31}, {false, 4, 16, 30}, {false, 5, 17, 29}, {false, 6, 18, 25}},
    {{false, 19, 23, 31}, {false, 20, 17, 32}, {false, 21, 16, 30}, {false, 22, 16, 26}, {false, 23, 17, 19}},
    {{true, 32, 4, 18}, {true, 33, 3, 19}, {true, 34, 4, 18}},
    {{false, 0, 43, 50}, {false, 1, 36, 50}, {false, 2, 34, 49}, {false, 3, 35, 46}, {false, 4, 36, 39}},
    {{false, 16, 44, 48}, {false, 17, 37, 49}, {false, 18, 36, 50}, {false, 19, 35, 47}, {false, 20, 34, 40}},
    {{true, 49, 4, 15}, {true, 50, 3, 16}, {true, 51, 2, 17}},
}};

QVector<QRect> SegmentLines(int segment, int digit)
{
    // Digits stand 26 pixels apart from x 58, so digit 3 starts at x 136. The segment must be 1 to
    // 7, since it indexes the seven stroke lists as segment - 1.
    const int base = 26 * digit + 58;
    QVector<QRect> lines;
    for (Stroke s : SegmentStrokes[static_cast<size_t>(segment - 1)]) {
        if (s.horizontal) {
            s.from += base;
            s.to += base;
        } else {
            s.at += base;
        }
        lines.append(StrokeRect(s));
    }
    return lines;
}

QVector<QRect> DecimalPointLines(int n)
{
    // The dot spans x c + 19 to c + 23 and y 47 to 51, with shorter top and bottom rows to round
    // it; point 0 covers x 78 to 82.
    const int c = 26 * n + 59;
    return {StrokeRect({true, 47, c + 20, c + 22}), StrokeRect({true, 48, c + 19, c + 23}),
            StrokeRect({true, 49, c + 19, c + 23}), StrokeRect({true, 50, c + 19, c + 23}),
            StrokeRect({true, 51, c + 20, c + 22})};
}

QVector<QRect> MinusLines()
{
    // Three rows on y 32 to 34, the rows of a digit's middle segment, left of digit 0.
    return {StrokeRect({true, 32, 48, 56}), StrokeRect({true, 33, 48, 56}), StrokeRect({true, 34, 48, 56})};
}

// The column of bar marks: the bottom mark points down, the top one up.
QVector<QRect> BarMarkLines(int n)
{
    // Marks step 5 pixels upward with one extra pixel above mark 5: mark 0 covers y 49 to 52, mark
    // 5 y 24 to 27, mark 6 y 18 to 21 and mark 7 y 13 to 16.
    const int top = 49 - 5 * n - (n >= 6 ? 1 : 0);
    using Row = std::pair<int, int>;
    std::array<Row, 4> rows{Row{12, 32}, Row{12, 32}, Row{12, 32}, Row{12, 32}};
    // The end marks narrow toward their tip: the bottom mark's last two rows shrink to 16..28 and
    // 20..24, the top mark's first two rows likewise.
    if (n == 0)
        rows = {Row{12, 32}, Row{12, 32}, Row{16, 28}, Row{20, 24}};
    else if (n == 7)
        rows = {Row{20, 24}, Row{16, 28}, Row{12, 32}, Row{12, 32}};
    QVector<QRect> lines;
    for (int i = 0; i < 4; ++i)
        lines.append(StrokeRect({true, top + i, rows[static_cast<size_t>(i)].first, rows[static_cast<size_t>(i)].second}));
    return lines;
}

QVector<QRect> LegendFrameLines(int i)
{
    const LegendDef &legend = LegendTable[static_cast<size_t>(i)];
    if (legend.frameWidth == 0)
        return {};
    const int left = legend.x - 1;
    const int right = left + legend.frameWidth - 1;
    const int top = legend.y;
    // A frame is 12 rows high, from the text's y to y + 11.
    const int bottom = top + 11;
    return {StrokeRect({true, top, left, right}), StrokeRect({true, bottom, left, right}),
            StrokeRect({false, left, top, bottom}), StrokeRect({false, right, top, bottom})};
}

void CheckIndex(int16_t index)
{
    // Keeps SetByte and Byte from indexing outside the eight bytes; the caller gets the platform's
    // subscript-range error instead.
    if (index < 0 || index >= ByteCount)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
}

} // namespace

const std::array<LegendDef, LegendCount> &Legends()
{
    return LegendTable;
}

QVector<PanelElement> LitElements(const DisplayBytes &bytes)
{
    QVector<PanelElement> lit;
    for (const BitRow &row : BitTable()) {
        // Only bits 0 to 7 are tested, so the high byte of the int16_t never lights anything.
        // Example: byte 0 = 0x05 lights decimal points 0 and 1, from bits 0 and 2.
        if (bytes[static_cast<size_t>(row.byte)] & (1 << row.bit))
            lit.append(row.element);
    }
    return lit;
}

QVector<QRect> ElementLines(const PanelElement &element)
{
    switch (element.kind) {
    case Kind::Legend: return LegendFrameLines(element.number);
    case Kind::BarMark: return BarMarkLines(element.number);
    case Kind::Segment: return SegmentLines(element.number, element.digit);
    case Kind::DecimalPoint: return DecimalPointLines(element.number);
    case Kind::Minus: return MinusLines();
    }
    // Reached only for a kind the switch does not list; such an element draws nothing.
    return {};
}

void PanelBytes::SetByte(int16_t index, std::optional<int16_t> value)
{
    CheckIndex(index);
    const auto i = static_cast<size_t>(index);
    // No value keeps the byte held and only clears its given flag, so the old byte is drawn again
    // once all bytes are given.
    if (value)
        m_bytes[i] = *value;
    m_given.set(i, value.has_value());
}

int16_t PanelBytes::Byte(int16_t index) const
{
    CheckIndex(index);
    return m_bytes[static_cast<size_t>(index)];
}

bool PanelBytes::TakeDrawing(bool force)
{
    // While any byte is not given, "now" is none, which stands for the "not read" drawing. Because
    // m_drawn starts as all-zero bytes with every byte given, all-zero bytes are first drawn only
    // when forced.
    const std::optional<DisplayBytes> now = Given() ? std::optional(m_bytes) : std::nullopt;
    if (now == m_drawn && !force)
        return false;
    m_drawn = now;
    return true;
}

QColor StatusColor(StatusLevel level)
{
    switch (level) {
    case StatusLevel::Warning: return {255, 255, 0};
    case StatusLevel::Alarm: return {255, 0, 0};
    case StatusLevel::Normal: break;
    }
    // Normal and any level not listed fall through to the light grey.
    return {224, 224, 224};
}

StatusLevel StatusLevelOf(int16_t status)
{
    // Integer division truncates: 1234 gives class 1 (warning), 7005 class 7 (alarm), 2000 class 2
    // (normal).
    switch (status / 1000) {
    case 0:
    case 1: return StatusLevel::Warning;
    case 7: return StatusLevel::Alarm;
    default: return StatusLevel::Normal;
    }
}

StatusLevel ThresholdLevel(int16_t value, std::optional<int16_t> lower, std::optional<int16_t> upper)
{
    // The lower test comes first, so a value below the lower threshold is normal even if it also
    // reaches the upper one. With lower 70 and upper 85: 60 is normal, 75 a warning, 85 an alarm.
    if (lower && value < *lower)
        return StatusLevel::Normal;
    if (upper && value >= *upper)
        return StatusLevel::Alarm;
    return lower ? StatusLevel::Warning : StatusLevel::Normal;
}

QColor OperateLampColor(std::optional<int16_t> ledByte)
{
    if (!ledByte)
        return NotGivenLamp;
    // Bit 4 clear gives bright green, set gives dark green.
    return (*ledByte & 0x10) == 0 ? QColor(0, 255, 0) : QColor(0, 128, 0);
}

QColor ErrorLampColor(std::optional<int16_t> ledByte)
{
    if (!ledByte)
        return NotGivenLamp;
    // Bit 6 clear gives bright red, set gives dark red.
    return (*ledByte & 0x40) == 0 ? QColor(255, 0, 0) : QColor(128, 0, 0);
}

} // namespace DisplayModel
