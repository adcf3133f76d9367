#pragma once

#include "params/windows/GraphPicture.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

// The pixels of the red the graph windows draw their curves and handles in,
// inside area of the graph's user coordinates (corners in any order): what
// the picture shows there of a curve.
inline int RedPixelsIn(const GraphPicture &pic, const QRectF &area)
{
    const QImage &image = pic.Image();
    const QRect pixels = QRectF(pic.ToPixel(area.left(), area.top()), pic.ToPixel(area.right(), area.bottom()))
                             .normalized()
                             .toRect()
                             .intersected(image.rect());
    int count = 0;
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    }
    return count;
}
