#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Reads what a picture shows in a region: where text ink is and what colour pixels have.
namespace picture_probe {

// Text is drawn in this colour by the tests, so its pixels stand apart from grid lines
// (grey), borders (black) and fills.
inline const QColor kInk(0, 0, 255);

inline bool IsInk(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60;
}

// The smallest rectangle holding all ink pixels inside `region`; empty when there are none.
inline QRect InkBounds(const QImage& image, QRect region)
{
    region = region.intersected(image.rect());
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline bool HasInk(const QImage& image, const QRect& region)
{
    return !InkBounds(image, region).isEmpty();
}

inline QColor At(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace picture_probe
