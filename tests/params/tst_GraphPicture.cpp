// The graph picture and the drawing helpers: the user scale with y upwards,
// the persistent and the temporary layer, dotted lines, the hit test, the axes, markers and anchored texts.
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A 400 x 200 picture scaled from (-20, 15) top left to (120, -15) bottom
// right: 2.857 pixels per unit in x, 6.667 in y, y upwards.
class GraphTest : public testing::Test {
protected:
    void SetUp() override
    {
        pic.resize(400, 200);
        pic.Scale(-20, 15, 120, -15);
        pic.Cls();
    }

    bool inked(double x, double y) const
    {
        const QPoint p = pic.ToPixel(x, y).toPoint();
        return inkedPixel(p.x(), p.y());
    }
    bool inkedPixel(int px, int py) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint q(px + dx, py + dy);
                if (pic.Image().rect().contains(q) && pic.Image().pixelColor(q) != QColor(Qt::white))
                    return true;
            }
        return false;
    }
    // The box around every pixel that is not white.
    QRect inkBox() const
    {
        const QImage &img = pic.Image();
        int left = img.width(), top = img.height(), right = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    GraphPicture pic;
};

TEST_F(GraphTest, UserScaleRunsUpwardsAndMapsBothWays)
{
    EXPECT_FLOAT_EQ(pic.ScaleLeft(), -20);
    EXPECT_FLOAT_EQ(pic.ScaleTop(), 15);
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 140);
    EXPECT_FLOAT_EQ(pic.ScaleHeight(), -30);
    EXPECT_EQ(pic.ToPixel(-20, 15), QPointF(0, 0));
    EXPECT_EQ(pic.ToPixel(120, -15), QPointF(400, 200));
    const QPointF origin = pic.ToPixel(0, 0);
    EXPECT_DOUBLE_EQ(origin.x(), 400.0 * 20 / 140);
    EXPECT_DOUBLE_EQ(origin.y(), 100.0);
    // Larger y is higher on the screen.
    EXPECT_LT(pic.ToPixel(0, 10).y(), origin.y());
    const QPointF back = pic.ToUser(pic.ToPixel(37.5, -4.25));
    EXPECT_NEAR(back.x(), 37.5, 1e-4);
    EXPECT_NEAR(back.y(), -4.25, 1e-4);
    // Text heights carry the sign of the scale.
    EXPECT_LT(pic.TextHeight(QStringLiteral("Hz")), 0);
    EXPECT_GT(pic.TextWidth(QStringLiteral("Hz")), 0);

    EXPECT_THROW(pic.Scale(0, 1, 0, 2), RuntimeError);
    pic.ScalePixels();
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 400);
    EXPECT_FLOAT_EQ(pic.ScaleHeight(), 200);
}

TEST_F(GraphTest, InScaleIsStrictlyInside)
{
    pic.Scale(0, 100, 100, 0);
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {50, 50, true}, {0, 50, false}, {50, 100, false}, {100, 50, false}, {50, 0, false},
        {0.01f, 99.99f, true}, {-1, 50, false}, {50, 101, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modWinUtil::InScale(c.x, c.y, pic), c.inside) << c.x << ", " << c.y;
    // The same answers in a downward scale.
    pic.Scale(0, 0, 100, 100);
    EXPECT_TRUE(modWinUtil::InScale(50, 50, pic));
    EXPECT_FALSE(modWinUtil::InScale(50, 100, pic));
}

TEST_F(GraphTest, MouseEventsArriveInUserUnits)
{
    pic.Scale(0, 100, 100, 0);
    QSignalSpy down(&pic, &GraphPicture::MouseDown);
    QTest::mousePress(&pic, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_NEAR(down[0][2].toFloat(), 25, 1e-3);
    EXPECT_NEAR(down[0][3].toFloat(), 75, 1e-3);
    EXPECT_TRUE(modWinUtil::InScale(down[0][2].toFloat(), down[0][3].toFloat(), pic));
}

TEST_F(GraphTest, AxesLinesOfTheExampleRange)
{
    const QVector<QLineF> lines = modWinUtil::AxesLines({0, 100, -10, 10}, 4, 4);
    ASSERT_EQ(lines.size(), 6 + 4 + 4);
    // x axis half a division beyond both ends, y axis likewise.
    EXPECT_EQ(lines[0], QLineF(-12.5, 0, 112.5, 0));
    EXPECT_EQ(lines[1], QLineF(112.5, 0, 106.25, 0.625));
    EXPECT_EQ(lines[2], QLineF(112.5, 0, 106.25, -0.625));
    EXPECT_EQ(lines[3], QLineF(0, -12.5, 0, 12.5));
    EXPECT_EQ(lines[4], QLineF(0, 12.5, 3.125, 11.25));
    EXPECT_EQ(lines[5], QLineF(0, 12.5, -3.125, 11.25));
    const double xTicks[] = {25, 50, 75, 100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[6 + i], QLineF(xTicks[i], 1.25, xTicks[i], -1.25));
    const double yTicks[] = {5, 10, -5, -10};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[10 + i], QLineF(6.25, yTicks[i], -6.25, yTicks[i]));
}

TEST_F(GraphTest, AxesWithoutDivisionsOrWithAnEmptyRangeEnd)
{
    // No ticks, and arrows as for one division.
    const QVector<QLineF> none = modWinUtil::AxesLines({0, 100, 0, 10}, 0, 0);
    ASSERT_EQ(none.size(), 6);
    EXPECT_EQ(none[0], QLineF(-50, 0, 150, 0));
    // A reversed or empty range draws its axes and no ticks, and ends.
    EXPECT_EQ(modWinUtil::AxesLines({100, 0, 0, 0}, 4, 4).size(), 6);
    // A range beside 0 still puts the axis at 0.
    const QVector<QLineF> beside = modWinUtil::AxesLines({10, 20, 10, 20}, 2, 2);
    EXPECT_EQ(beside[0].y1(), 0);
    EXPECT_EQ(beside[3].x1(), 0);
}

TEST_F(GraphTest, DrawAxesInksTheTicksOnTheLayer)
{
    modWinUtil::DrawAxes(pic, {0, 100, -10, 10}, 4, 4);
    EXPECT_TRUE(inked(25, 1));
    EXPECT_TRUE(inked(100, -1));
    EXPECT_TRUE(inked(0, 7));
    EXPECT_FALSE(inked(-12.5, 5));      // no tick left of 0
    EXPECT_FALSE(inked(37.5, 1));       // between two ticks
    // What is drawn stays when the picture is painted and when it grows.
    pic.resize(500, 260);
    EXPECT_EQ(pic.Image().size(), QSize(500, 260));
    EXPECT_TRUE(inkedPixel(qRound(400.0 * 45 / 140), 100));
    pic.Cls();
    EXPECT_TRUE(inkBox().isNull());
}

TEST_F(GraphTest, MarkerIsFilledOnlyWhenShown)
{
    pic.setFillStyle(GraphPicture::FillSolid);
    modWinUtil::DrawMarker(pic, 50, 0, 300, true, Qt::red);   // radius 3 units, 8.6 pixels
    const QPoint centre = pic.ToPixel(50, 0).toPoint();
    EXPECT_EQ(pic.Image().pixelColor(centre), QColor(Qt::red));
    EXPECT_EQ(pic.FillColor(), QColor(Qt::white));
    modWinUtil::DrawMarker(pic, 20, 0, 300, false, Qt::red);
    const QPoint other = pic.ToPixel(20, 0).toPoint();
    EXPECT_EQ(pic.Image().pixelColor(other), QColor(Qt::white));
    EXPECT_TRUE(inkedPixel(other.x() + qRound(3 * 400.0 / 140), other.y()));
}

TEST_F(GraphTest, PrintAtAnchorsTheText)
{
    const QString text = QStringLiteral("MMMM");
    const QPoint at = pic.ToPixel(50, 0).toPoint();

    modWinUtil::PrintAt(pic, text, 50, 0, modWinUtil::AlignCenter | modWinUtil::AlignMiddle);
    QRect ink = inkBox();
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.center().x(), at.x(), 3);
    EXPECT_TRUE(ink.top() < at.y() && at.y() < ink.bottom());

    pic.Cls();
    modWinUtil::PrintAt(pic, text, 50, 0, modWinUtil::AlignLeft | modWinUtil::AlignTop);
    ink = inkBox();
    EXPECT_GE(ink.left(), at.x() - 1);
    EXPECT_GE(ink.top(), at.y() - 1);

    pic.Cls();
    modWinUtil::PrintAt(pic, text, 50, 0, modWinUtil::AlignRight | modWinUtil::AlignBottom);
    ink = inkBox();
    EXPECT_LE(ink.right(), at.x() + 1);
    EXPECT_LE(ink.bottom(), at.y() + 1);

    // Centred above the point: the axis label of a graph.
    pic.Cls();
    modWinUtil::PrintAt(pic, text, 50, 0, 6);
    ink = inkBox();
    EXPECT_NEAR(ink.center().x(), at.x(), 3);
    EXPECT_LE(ink.bottom(), at.y() + 1);
}

TEST_F(GraphTest, TitleIsCentredAtTheTopOfAClearedPicture)
{
    pic.ScalePixels();
    pic.Line(0, 190, 400, 190);
    modWinUtil::PrintTitle(pic, QStringLiteral("Title"));
    const QRect ink = inkBox();
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.bottom(), 100);                // the line is gone
    EXPECT_NEAR(ink.center().x(), 195, 3);       // (400 - 10) / 2
}

TEST_F(GraphTest, TemporaryLayerIsWipedWithoutTheBackground)
{
    // The background: a line at y = 10.
    pic.Line(0, 10, 100, 10);
    // The curve on the temporary layer, drawn twice as an edit moves it.
    pic.setAutoRedraw(false);
    pic.Line(0, -10, 100, -10);
    EXPECT_TRUE(inked(50, 10));
    EXPECT_TRUE(inked(50, -10));
    pic.Cls();
    EXPECT_TRUE(inked(50, 10));
    EXPECT_FALSE(inked(50, -10));
    pic.Line(0, -5, 100, -5);
    EXPECT_TRUE(inked(50, -5));

    // Both layers keep their drawing where it was when the picture grows.
    const QPoint background = pic.ToPixel(50, 10).toPoint();
    const QPoint curve = pic.ToPixel(50, -5).toPoint();
    pic.resize(500, 260);
    EXPECT_TRUE(inkedPixel(background.x(), background.y()));
    EXPECT_TRUE(inkedPixel(curve.x(), curve.y()));

    // A background drawn anew wipes the curve with it.
    pic.setAutoRedraw(true);
    pic.Cls();
    EXPECT_TRUE(inkBox().isNull());
}

TEST_F(GraphTest, DottedLineLeavesGapsAndSolidComesBack)
{
    pic.ScalePixels();
    const auto gapsAlong = [this](int y) {
        int gaps = 0;
        for (int x = 20; x < 380; ++x)
            gaps += pic.Image().pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return gaps;
    };
    pic.setDrawStyle(GraphPicture::DrawDot);
    pic.Line(0, 50, 400, 50, Qt::black);
    pic.setDrawStyle(GraphPicture::DrawSolid);
    pic.Line(0, 150, 400, 150, Qt::black);
    EXPECT_GT(gapsAlong(50), 100);
    EXPECT_EQ(gapsAlong(150), 0);
}

} // namespace
