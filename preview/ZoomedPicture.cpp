#include "ZoomedPicture.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

// Enough pieces for a viewport at the highest zoom on a 3x screen; beyond this they are made again.
constexpr std::size_t kMaxTiles = 160;

QRectF DeviceRect(const QRect& area, qreal ratio)
{
    return QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
}

} // namespace

void ZoomedPicture::setSource(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing)
{
    if (picture.cacheKey() == mPicture.cacheKey() && drawing == mDrawing)
        return;
    mPicture = picture;
    mDrawing = std::move(drawing);
    mRatio = 0;
}

void ZoomedPicture::setSizes(QSize sourceSize, QSize drawnSize)
{
    if (sourceSize == mSourceSize && drawnSize == mDrawnSize)
        return;
    mSourceSize = sourceSize;
    mDrawnSize = drawnSize;
    mRatio = 0;
}

void ZoomedPicture::keepFor(qreal devicePixelRatio)
{
    if (devicePixelRatio == mRatio)
        return;
    mRatio = devicePixelRatio;
    mDeviceSize = QSize(int(std::ceil(mDrawnSize.width() * mRatio)), int(std::ceil(mDrawnSize.height() * mRatio)));
    mReduced = QImage();
    mTiles.clear();
}

void ZoomedPicture::paint(QPainter& painter, const QRect& area, qreal devicePixelRatio)
{
    if (mPicture.isNull() || mSourceSize.isEmpty() || mDrawnSize.isEmpty() || devicePixelRatio <= 0)
        return;
    const QRect shown = area.intersected(QRect(QPoint(0, 0), mDrawnSize));
    if (shown.isEmpty())
        return;
    keepFor(devicePixelRatio);
    const QRectF target(shown);

    if (mDeviceSize == mSourceSize) {
        // One picture pixel to one screen pixel.
        painter.drawImage(target, mPicture, DeviceRect(shown, mRatio));
        return;
    }
    if (mDeviceSize.width() < mSourceSize.width() || mDeviceSize.height() < mSourceSize.height()) {
        // Every picture pixel counts towards the smaller one, so a thin line fades but stays.
        if (mReduced.isNull())
            mReduced = mPicture.copy(QRect(QPoint(0, 0), mSourceSize))
                           .scaled(mDeviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(target, mReduced, DeviceRect(shown, mRatio));
        return;
    }
    if (!mDrawing) {
        const qreal sx = qreal(mSourceSize.width()) / mDrawnSize.width();
        const qreal sy = qreal(mSourceSize.height()) / mDrawnSize.height();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, mPicture, QRectF(shown.x() * sx, shown.y() * sy, shown.width() * sx, shown.height() * sy));
        painter.restore();
        return;
    }
    const QRect device = DeviceRect(shown, mRatio).toAlignedRect().intersected(QRect(QPoint(0, 0), mDeviceSize));
    for (int row = device.top() / kTileSide; row <= device.bottom() / kTileSide; ++row)
        for (int column = device.left() / kTileSide; column <= device.right() / kTileSide; ++column) {
            const QImage& piece = tile(column, row);
            painter.drawImage(QRectF(column * kTileSide / mRatio, row * kTileSide / mRatio,
                                     piece.width() / mRatio, piece.height() / mRatio),
                              piece);
        }
}

const QImage& ZoomedPicture::tile(int column, int row)
{
    const long long key = (static_cast<long long>(row) << 32) | static_cast<unsigned>(column);
    if (const auto found = mTiles.find(key); found != mTiles.end())
        return found->second;
    if (mTiles.size() >= kMaxTiles)
        mTiles.clear();

    const QRect device =
        QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide).intersected(QRect(QPoint(0, 0), mDeviceSize));
    QImage image(device.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const qreal sx = mDrawnSize.width() * mRatio / mSourceSize.width();
    const qreal sy = mDrawnSize.height() * mRatio / mSourceSize.height();
    QPainter painter(&image);
    painter.translate(-device.x(), -device.y());
    painter.scale(sx, sy);
    const QRect source = QRectF(device.x() / sx, device.y() / sy, device.width() / sx, device.height() / sy)
                             .toAlignedRect()
                             .intersected(QRect(QPoint(0, 0), mSourceSize));
    mDrawing->paint(painter, source);
    painter.end();
    return mTiles.emplace(key, std::move(image)).first->second;
}

} // namespace quorvel
