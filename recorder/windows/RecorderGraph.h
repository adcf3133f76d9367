#pragma once

#include "recorder/RecorderState.h"

#include <QString>
#include <cstdint>

class GraphPicture;

// The recorder's graph: 100 samples across x 0 to 100, five vertical
// divisions across y 0 to 1000, each channel on a scale of its own unless
// both share a unit.
namespace RecorderGraph {

// The user scale of the picture: x from -20 (left) to 102 (right), y from
// 1100 (top) down to -200 (bottom); the margins hold the labels.
inline constexpr float Left = -20, Top = 1100, Right = 102, Bottom = -200;
inline constexpr float PlotHeight = 1000;
inline constexpr int Divisions = 5;

// A scale per division and an offset such that five divisions from the
// offset cover minimum to maximum; scales are k x 10^e with k from 1 to 10.
// A flat range gets scale 1 and an offset two below it.
void ScaleAxis(float minimum, float maximum, float &scale, float &offset);
// Moves the end nearer to zero onto zero when both lie on one side of it;
// True when one was moved.
bool IncludeZero(float &minimum, float &maximum);

// The vertical scale of one channel.
struct Axis {
    float scale = 1;
    float offset = 0;
    float Span() const { return Divisions * scale; }
    // y of a value in the plotting area (0 at the offset, 1000 at its top).
    double Y(double value) const { return (value - offset) / Span() * PlotHeight; }
};

struct ChannelAxes {
    Axis channel1;
    Axis channel2;
    bool shared = false;
};
// The channels share one scale when their unit classes are equal and not
// none; showZero stretches each scale to include 0.
ChannelAxes Axes(const RecorderRecording &rec, bool showZero);

// Draws the recording: grid, value labels of both channels, the time caption,
// the pretrigger and trigger lines and the two curves of the channels that
// are on. An element whose position is no number is left out.
void Draw(GraphPicture &pic, const RecorderRecording &rec, bool showZero);

} // namespace RecorderGraph
