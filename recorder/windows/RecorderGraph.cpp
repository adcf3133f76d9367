/*
 * Draws a recording into a GraphPicture. Axes first finds each channel's minimum and maximum,
 * merges them when both channels share a non-None unit class, and lets ScaleAxis turn each range
 * into a scale per division and an offset. Draw then clears the picture and paints the grid, the
 * value labels, the time caption, the pretrigger and trigger lines and the curves. Every line goes
 * through a helper that drops segments whose coordinates are not finite.
 */
#include "recorder/windows/RecorderGraph.h"

#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecorderTimeBase.h"
#include "services/modVBLM_RTR.h"

#include <algorithm>
#include <cmath>

namespace RecorderGraph {

namespace {

const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Magenta(255, 0, 255);

constexpr int FirstTryDivisions = 6;
constexpr float LabelX = -2;
constexpr float CaptionY = -20;

struct Range {
    float minimum;
    float maximum;
};

Range rangeOf(const std::array<float, RecorderState::Samples> &samples)
{
    // The array always holds 100 elements, so both iterators point at a sample.
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    return {*lo, *hi};
}

Axis axisOf(Range range, bool showZero)
{
    // Zero is added before scaling, so the chosen scale and offset already cover it.
    if (showZero)
        IncludeZero(range.minimum, range.maximum);
    Axis axis;
    ScaleAxis(range.minimum, range.maximum, axis.scale, axis.offset);
    return axis;
}

bool finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A coordinate that is not finite, for example the y of an infinite sample, drops the whole
// segment.
void line(GraphPicture &pic, double x1, double y1, double x2, double y2, const QColor &color)
{
    if (finite(x1, y1, x2, y2))
        pic.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), color);
}

void printAt(GraphPicture &pic, const QString &text, float y, int align, const QColor &color)
{
    pic.setForeColor(color);
    modWinUtil::PrintAt(pic, text, LabelX, y, align);
    // Black is restored so that later text, such as the caption, is not drawn in a channel colour.
    pic.setForeColor(Black);
}

void curve(GraphPicture &pic, const std::array<float, RecorderState::Samples> &samples, const Axis &axis,
           const QColor &color)
{
    // Draws 99 segments, each joining sample i - 1 at x = i - 1 to sample i at x = i.
    for (int i = 1; i < RecorderState::Samples; ++i)
        line(pic, i - 1, axis.Y(samples[static_cast<size_t>(i - 1)]), i, axis.Y(samples[static_cast<size_t>(i)]),
             color);
}

} // namespace

void ScaleAxis(float minimum, float maximum, float &scale, float &offset)
{
    if (maximum == minimum) {
        scale = 1;
        // Example: a flat 3.4 gives offset 1 and a span of 1 to 6, which holds the value.
        offset = std::floor(minimum) - 2;
        return;
    }
    // Fewer divisions give a coarser scale; one division always covers the
    // range, so the search ends by then.
    for (int n = FirstTryDivisions; n >= 1; --n) {
        const float step = (maximum - minimum) / static_cast<float>(n);
        // Example: 0 to 7 at n = 6 gives a step of 1.17, e = 0, m = 2, so scale 2 and offset 0; 0
        // + 5 x 2 = 10 reaches 7, and the search stops.
        const double e = std::floor(std::log10(static_cast<double>(step)));
        const double m = std::ceil(step / std::pow(10.0, e));
        scale = static_cast<float>(std::pow(10.0, e) * m);
        offset = static_cast<float>(std::floor(minimum / scale) * scale);
        if (offset + Divisions * scale >= maximum)
            return;
    }
}

bool IncludeZero(float &minimum, float &maximum)
{
    if (minimum > 0 && maximum > 0) {
        minimum = 0;
        return true;
    }
    if (minimum < 0 && maximum < 0) {
        maximum = 0;
        return true;
    }
    return false;
}

ChannelAxes Axes(const RecorderRecording &rec, bool showZero)
{
    const Range range1 = rangeOf(rec.rRecReal1);
    const Range range2 = rangeOf(rec.rRecReal2);
    const int16_t class1 = RecorderSources::UnitClass(rec.iSource1);
    ChannelAxes axes;
    // Two Volt channels share one axis. Two None channels, or channels of different classes, get
    // an axis each.
    axes.shared = class1 == RecorderSources::UnitClass(rec.iSource2) && class1 != RecorderSources::None;
    if (axes.shared) {
        // The shared axis spans the lowest and the highest sample of both channels.
        const Range both{std::min(range1.minimum, range2.minimum), std::max(range1.maximum, range2.maximum)};
        axes.channel1 = axisOf(both, showZero);
        axes.channel2 = axes.channel1;
    } else {
        axes.channel1 = axisOf(range1, showZero);
        axes.channel2 = axisOf(range2, showZero);
    }
    return axes;
}

void Draw(GraphPicture &pic, const RecorderRecording &rec, bool showZero)
{
    using namespace modWinUtil;
    const ChannelAxes axes = Axes(rec, showZero);
    pic.Cls();
    pic.Scale(Left, Top, Right, Bottom);
    pic.setForeColor(Black);

    // Eleven vertical lines, one every 10 samples.
    for (int i = 0; i <= 10; ++i)
        line(pic, 10 * i, 0, 10 * i, PlotHeight, Black);
    for (int i = 0; i <= Divisions; ++i) {
        // Each division is 200 high, so y runs 0, 200 and so on up to 1000.
        const float y = PlotHeight / Divisions * i;
        line(pic, 0, y, 100, y, Black);
        const QString text1 = RecorderSources::FormatRecValue(
            static_cast<float>(i * axes.channel1.scale + axes.channel1.offset), rec.iSource1);
        const QString text2 = RecorderSources::FormatRecValue(
            static_cast<float>(i * axes.channel2.scale + axes.channel2.offset), rec.iSource2);
        // One black label is enough when both texts agree or channel 2 is off. Otherwise channel
        // 1's label sits red above the grid line and channel 2's sits blue below it.
        if (text1 == text2 || rec.iSource2 == 0) {
            printAt(pic, text1, y, AlignRight | AlignMiddle, Black);
        } else if (rec.iSource1 == 0) {
            printAt(pic, text2, y, AlignRight | AlignMiddle, Black);
        } else {
            printAt(pic, text1, y, AlignRight | AlignBottom, Red);
            printAt(pic, text2, y, AlignRight | AlignTop, Blue);
        }
    }

    PrintAt(pic, modVBLM_RTR::GetText(TextId::TimeDivLead) + RecorderTimeBase::TimeDivText(rec.TimeBaseCode(), rec.baseRate), 50,
            CaptionY, AlignCenter | AlignTop);

    // The pretrigger is a sample count, so it is also the x of the trigger moment.
    line(pic, rec.iPretrigger, 0, rec.iPretrigger, PlotHeight, Magenta);
    if (rec.trigLevel) {
        // The trigger level is in the trigger channel's unit, so it is placed on that channel's
        // axis.
        const Axis &trigAxis = rec.TriggerOnChannel2() ? axes.channel2 : axes.channel1;
        const double y = trigAxis.Y(*rec.trigLevel);
        line(pic, 0, y, 100, y, Magenta);
    }

    if (rec.iSource1 != 0)
        curve(pic, rec.rRecReal1, axes.channel1, Red);
    if (rec.iSource2 != 0)
        curve(pic, rec.rRecReal2, axes.channel2, Blue);
}

} // namespace RecorderGraph
