#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace quorvel::test {

// Contrast ratio of two colours as the accessibility guidelines define it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// In the area of a rendered image: the most common colour (the background, gradients included)
// and the contrast of the colour that stands out most from it there (the text).
struct AreaContrast {
    QColor background;
    QColor text;
    double ratio = 1;
};
AreaContrast TextContrastIn(const QImage& image, const QRect& area);

} // namespace quorvel::test
