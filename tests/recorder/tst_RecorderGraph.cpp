/*
 * Checks the recorder graph's axis scaling and drawing. ScaleAxis turns a value range into a scale
 * and offset so that five steps of the scale cover the range. IncludeZero widens a range to reach
 * zero. Axes applies both to the two channels of a recording and decides whether they share one
 * scale. Draw then renders a recording into a GraphPicture, whose pixels are read back through
 * graph coordinates.
 */
#include "RecorderFixture.h"

#include "params/windows/GraphPicture.h"
#include "recorder/windows/RecorderGraph.h"

#include <cmath>

namespace {

using namespace RecorderGraph;

class RecorderScale : public RecorderFixture {};

TEST_F(RecorderScale, ScaleAxisOfTheWorkedRanges)
{
    struct Case {
        float minimum, maximum, scale, offset;
    };
    // Each row is {minimum, maximum, expected scale, expected offset}. For example, 0.3..7.9 gets
    // a scale of 2 from offset 0, so the five steps reach 10. A flat range such as 5..5 still gets
    // a scale of 1, from offset 3 up to 8.
    const Case cases[] = {
        {0.3f, 7.9f, 2, 0},
        {-3, 3, 2, -4},
        {5, 5, 1, 3},
        {-0.5f, -0.5f, 1, -3},
        {200, 300, 20, 200},
        {0, 300, 60, 0},
        {-32768, 32767, 20000, -40000},
        {-1e-3f, 1e-3f, 5e-4f, -1e-3f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        float scale = 0, offset = 0;
        ScaleAxis(c.minimum, c.maximum, scale, offset);
        EXPECT_FLOAT_EQ(scale, c.scale);
        // The offset is compared with a tolerance relative to the scale, because the tiny ranges
        // would fail an absolute one.
        EXPECT_NEAR(offset, c.offset, std::abs(c.scale) * 1e-5);
    }
}

TEST_F(RecorderScale, ScaleCoversEveryRangeWithARoundStep)
{
    const std::pair<float, float> ranges[] = {
        {0, 1}, {-1, 0}, {0.1f, 0.10001f}, {-32768, -32767}, {32766, 32767}, {-1e5f, 3e5f},
        {1e-6f, 9e-6f}, {-4634.5f, 0}, {2.5f, 2.6f}, {-33333, 33333}, {0, 0.0001f},
    };
    for (const auto &[lo, hi] : ranges) {
        SCOPED_TRACE(testing::Message() << lo << ".." << hi);
        float scale = 0, offset = 0;
        ScaleAxis(lo, hi, scale, offset);
        ASSERT_GT(scale, 0);
        // The two bounds together state the rule the cases above keep: the offset is at or below
        // the range, and five scale steps end at or above it.
        EXPECT_LE(offset, lo);
        EXPECT_GE(offset + 5 * scale, hi);
        // k is the scale's leading digit: 2000 divided by 10^3 gives 2. The 1e-9 keeps log10 of an
        // exact power of ten from landing just below its integer and shifting k by a factor of
        // ten.
        const double k = scale / std::pow(10.0, std::floor(std::log10(static_cast<double>(scale)) + 1e-9));
        EXPECT_NEAR(k, std::round(k), 1e-4);
    }
}

TEST_F(RecorderScale, IncludeZeroMovesTheNearEnd)
{
    float lo = 200, hi = 300;
    // IncludeZero moves only the end nearer to zero and returns true. A range that already
    // contains or touches zero is left alone and returns false.
    EXPECT_TRUE(IncludeZero(lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 300);
    lo = -5, hi = -1;
    EXPECT_TRUE(IncludeZero(lo, hi));
    EXPECT_EQ(hi, 0);
    lo = -1, hi = 1;
    EXPECT_FALSE(IncludeZero(lo, hi));
    lo = 0, hi = 3;
    EXPECT_FALSE(IncludeZero(lo, hi));
}

// Channel 1 rises by 1 per sample from 200, and channel 2 falls by 0.1 per sample from 0. The two
// source numbers choose the units.
RecorderRecording twoChannels(int16_t source1, int16_t source2)
{
    RecorderRecording rec;
    rec.iSource1 = source1;
    rec.iSource2 = source2;
    for (size_t i = 0; i < RecorderState::Samples; ++i) {
        rec.rRecReal1[i] = 200 + static_cast<float>(i);
        rec.rRecReal2[i] = -static_cast<float>(i) / 10;
    }
    return rec;
}

TEST_F(RecorderScale, ChannelsShareAScaleOnlyInOneUnit)
{
    // Both in rpm: one scale over both ranges.
    ChannelAxes axes = Axes(twoChannels(2, 3), false);
    EXPECT_TRUE(axes.shared);
    EXPECT_EQ(axes.channel1.scale, axes.channel2.scale);
    // The shared scale must reach down to channel 2's lowest sample as well as up to channel 1's
    // range.
    EXPECT_LE(axes.channel1.offset, -9.9f);
    // rpm and A: each its own.
    axes = Axes(twoChannels(2, 7), false);
    EXPECT_FALSE(axes.shared);
    // On its own, channel 1's range of 200..299 gets the same scale and offset as the 200..300
    // case of the worked ranges.
    EXPECT_FLOAT_EQ(axes.channel1.scale, 20);
    EXPECT_FLOAT_EQ(axes.channel1.offset, 200);
    // Two unitless sources never share.
    EXPECT_FALSE(Axes(twoChannels(21, 22), false).shared);
    // Show Zero brings channel 1's lower end down to 0.
    axes = Axes(twoChannels(2, 7), true);
    EXPECT_FLOAT_EQ(axes.channel1.offset, 0);
    EXPECT_GE(axes.channel1.offset + axes.channel1.Span(), 299);
}

class RecorderDrawing : public RecorderFixture {
protected:
    // Converts a point in graph coordinates to a pixel of the picture's image and returns that
    // pixel's colour.
    static QColor at(const GraphPicture &pic, float x, float y)
    {
        return pic.Image().pixelColor(pic.ToPixel(x, y).toPoint());
    }
};

TEST_F(RecorderDrawing, FlatChannelLiesAtFourHundredAndTriggerLineAtItsLevel)
{
    GraphPicture pic;
    pic.resize(610, 650);
    RecorderRecording rec;
    rec.iSource1 = 21;
    rec.iPretrigger = 25;
    rec.rRecReal1.fill(5);
    rec.trigLevel = 6;   // offset 3, span 5: y = 600
    Draw(pic, rec, false);
    EXPECT_EQ(pic.ScaleLeft(), Left);
    EXPECT_EQ(pic.ScaleTop(), Top);
    // The flat value 5 lies 2 of 5 units above offset 3, that is 0.4 of the height, or y = 400.
    // Channel 1 is drawn in red there, and the trigger in magenta at its level and at x = 25, the
    // pretrigger.
    EXPECT_EQ(at(pic, 57.5f, 400), QColor(255, 0, 0));
    EXPECT_EQ(at(pic, 62.5f, 600), QColor(255, 0, 255));
    EXPECT_EQ(at(pic, 25, 900), QColor(255, 0, 255));
    EXPECT_EQ(at(pic, 90, 1000), QColor(0, 0, 0));
    // Channel 2 is off: no blue anywhere.
    const QImage &image = pic.Image();
    bool blue = false;
    // Scans every pixel, stopping at the first blue one.
    for (int y = 0; y < image.height() && !blue; ++y)
        for (int x = 0; x < image.width() && !blue; ++x)
            blue = image.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_FALSE(blue);
}

TEST_F(RecorderDrawing, ChannelTwoOnItsOwnScale)
{
    GraphPicture pic;
    pic.resize(610, 650);
    RecorderRecording rec = twoChannels(0, 17);
    rec.rRecReal2.fill(-50);   // flat: offset -52, y = 400
    Draw(pic, rec, false);
    // Channel 1 is off, so channel 2 is drawn in blue on its own scale. Just above the trace the
    // background stays white.
    EXPECT_EQ(at(pic, 42.5f, 400), QColor(0, 0, 255));
    EXPECT_EQ(at(pic, 42.5f, 300), QColor(255, 255, 255));
}

} // namespace
