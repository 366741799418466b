#pragma once

#include <QRect>
#include <QtGlobal>

namespace quorvel {

// The window layouts are given in twips; the screen here has 15 twips to the pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace quorvel
