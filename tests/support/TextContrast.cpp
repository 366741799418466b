/*
 * Measures text contrast in rendered images. Each colour is reduced to a relative luminance, and
 * two luminances give a ratio from 1 to 21. An area of an image is scanned to find its commonest
 * colour and the colour that contrasts with it most.
 */
#include "TextContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quorvel::test {

namespace {

double luminance(const QColor& colour)
{
    // Each channel is linearised from the gamma-encoded value before the channels are weighted.
    // Green counts most and blue least.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both luminances keeps black from dividing by zero: black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

AreaContrast TextContrastIn(const QImage& image, const QRect& area)
{
    // Only the part of the area that lies on the image is scanned.
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    AreaContrast result;
    // An area entirely off the image returns invalid colours and a ratio of 1.
    if (counts.isEmpty())
        return result;
    // The most frequent colour is the background; a tie goes to whichever comes first in hash
    // order.
    const QRgb background = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                             [](auto a, auto b) { return a.second < b.second; })->first;
    result.background = QColor(background);
    result.text = result.background;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        const double ratio = ContrastRatio(QColor(*it), result.background);
        // The ratio starts at 1, so an area of one colour leaves text equal to the background.
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.text = QColor(*it);
        }
    }
    return result;
}

} // namespace quorvel::test
