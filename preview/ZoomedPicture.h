#pragma once

#include "platform/ScalablePicture.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <unordered_map>

class QPainter;

namespace quorvel {

// The sheet picture as the preview shows it at one zoom step. Reduced, it is scaled down
// smoothly from the picture, so thin lines and small text stay legible. Enlarged, or on a
// high-density screen, it is drawn again from its drawing at the scale the screen needs (or
// scaled smoothly when there is no drawing). What was made is kept for the zoom step on show.
class ZoomedPicture {
public:
    // Drawn pieces are squares of this many device pixels.
    static constexpr int kTileSide = 256;

    // `drawing`, when given, has the picture's size.
    void setSource(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing);
    // The picture's top-left sourceSize area is shown at drawnSize (logical pixels).
    void setSizes(QSize sourceSize, QSize drawnSize);
    // Paints the part of the shown picture inside `area` (logical pixels from its top-left
    // corner) at the painter's origin, for a device of the given pixel ratio.
    void paint(QPainter& painter, const QRect& area, qreal devicePixelRatio);

private:
    void keepFor(qreal devicePixelRatio);
    const QImage& tile(int column, int row);

    QImage mPicture;
    std::shared_ptr<const ScalablePicture> mDrawing;
    QSize mSourceSize;
    QSize mDrawnSize;
    qreal mRatio = 0;           // device pixel ratio of what is kept
    QSize mDeviceSize;          // the shown picture in device pixels
    QImage mReduced;            // the whole picture scaled down, when the step reduces it
    std::unordered_map<long long, QImage> mTiles; // drawn again from the drawing, by position
};

} // namespace quorvel
