#pragma once

#include "params/windows/GraphPicture.h"

#include <QColor>
#include <QImage>

// The pixels of a chart in the red its curves are drawn in: a curve drawn
// leaves many, the grid, the axes and "not read" none.
inline int redPixels(const GraphPicture &pic)
{
    const QImage image = pic.Image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}
