// The default set's places in child areas of several sizes, from the sizes
// the windows took: side by side where the area holds them, otherwise with
// the display and the terminal whole and only the control scheme covered.
#include "shell/DefaultSetLayout.h"

#include <QRegion>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what;
    QSize area;
    QSize scheme;
    QRect display, terminal, scheme_, list;
};

// A display, a terminal and a list as wide as they come out in German.
DefaultSetLayout::Sizes sizesWith(const QSize &scheme)
{
    return {QSize(283, 220), QSize(259, 330), scheme, QSize(543, 328), QSize(390, 170)};
}

TEST(DefaultSetLayout, WindowsGoSideBySideWhereTheyFitElseTheSchemeGivesWay)
{
    const Case cases[] = {
        {"room for all: the list beside the terminal, the scheme below both", QSize(1400, 900), QSize(636, 277),
         QRect(0, 0, 283, 220), QRect(283, 0, 259, 330), QRect(0, 330, 636, 277), QRect(542, 0, 543, 328)},
        {"room beside the terminal narrower than the list's columns", QSize(960, 700), QSize(636, 277),
         QRect(0, 0, 283, 220), QRect(283, 0, 259, 330), QRect(0, 330, 636, 277), QRect(542, 0, 418, 328)},
        {"the main window's first size: the scheme rises under the terminal, the list lies over its right part",
         QSize(800, 552), QSize(636, 277), QRect(0, 0, 283, 220), QRect(283, 0, 259, 330), QRect(0, 275, 636, 277),
         QRect(257, 330, 543, 222)},
        {"a narrow scheme leaves the list the room beside it", QSize(800, 552), QSize(300, 277),
         QRect(0, 0, 283, 220), QRect(283, 0, 259, 330), QRect(0, 275, 300, 277), QRect(300, 330, 500, 222)},
        {"lower than the terminal and the list: the list shows whole over the terminal", QSize(800, 400),
         QSize(636, 277), QRect(0, 0, 283, 220), QRect(283, 0, 259, 330), QRect(0, 220, 636, 277),
         QRect(257, 230, 543, 170)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DefaultSetLayout::Placement placed = DefaultSetLayout::Arrange(c.area, sizesWith(c.scheme));
        EXPECT_EQ(placed.display, c.display);
        EXPECT_EQ(placed.terminal, c.terminal);
        EXPECT_EQ(placed.scheme, c.scheme_);
        EXPECT_EQ(placed.list, c.list);
    }
}

// Whatever the sizes, where the area is as high as the terminal and the
// list together, the display and the terminal are covered by nothing and
// the list lies whole in the area.
TEST(DefaultSetLayout, TheDisplayAndTheTerminalStayUncoveredAndTheListWhole)
{
    for (int width : {500, 640, 800, 1024, 1600}) {
        for (int schemeWidth : {200, 636, 900}) {
            SCOPED_TRACE(QStringLiteral("area width %1, scheme width %2").arg(width).arg(schemeWidth).toStdString());
            const QSize area(width, 330 + 170);
            const DefaultSetLayout::Placement placed =
                DefaultSetLayout::Arrange(area, sizesWith(QSize(schemeWidth, 277)));
            EXPECT_FALSE(placed.list.intersects(placed.display));
            EXPECT_FALSE(placed.list.intersects(placed.terminal));
            EXPECT_FALSE(placed.scheme.intersects(placed.display));
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(placed.list)) << width;
        }
    }
}

} // namespace
