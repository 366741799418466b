#include "PreviewFit.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

PreviewFit FitPreviewToScreen(QSize designedInside, QSize smallestViewport, QSize designedViewport,
                              QSize available, QMargins frame)
{
    const auto missing = [](int needed, int room, int most) { return std::clamp(needed - room, 0, most); };
    PreviewFit fit;
    fit.giveUpWidth = missing(designedInside.width() + frame.left() + frame.right(), available.width(),
                              designedViewport.width() - smallestViewport.width());
    fit.giveUpHeight = missing(designedInside.height() + frame.top() + frame.bottom(), available.height(),
                               designedViewport.height() - smallestViewport.height());
    return fit;
}

namespace {

// A coordinate on one axis: before the viewport it stays, past it it moves by what the viewport
// gave up, and within the viewport's span it is squeezed in proportion.
int Squeeze(int coordinate, int spanStart, int spanEnd, int giveUp)
{
    if (giveUp == 0 || coordinate <= spanStart)
        return coordinate;
    if (coordinate >= spanEnd)
        return coordinate - giveUp;
    const double scale = double(spanEnd - spanStart - giveUp) / double(spanEnd - spanStart);
    return spanStart + int(std::lround((coordinate - spanStart) * scale));
}

} // namespace

QRect FittedGeometry(QRect designed, const PreviewFit& fit, QRect designedViewport)
{
    const auto x = [&](int at) {
        return Squeeze(at, designedViewport.left(), designedViewport.left() + designedViewport.width(), fit.giveUpWidth);
    };
    const auto y = [&](int at) {
        return Squeeze(at, designedViewport.top(), designedViewport.top() + designedViewport.height(), fit.giveUpHeight);
    };
    const int left = x(designed.left());
    const int top = y(designed.top());
    return QRect(left, top, x(designed.left() + designed.width()) - left, y(designed.top() + designed.height()) - top);
}

} // namespace quorvel
