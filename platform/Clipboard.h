#pragma once

#include "platform/ScalablePicture.h"

#include <QImage>

#include <memory>

namespace quorvel {

// Where a spreadsheet's CopyPicture puts the sheet picture.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setImage(const QImage& image) = 0;
    virtual QImage image() const = 0; // null when empty
    // The same picture as drawing operations, beside the image, when the copier has them
    // (a spreadsheet's picture of a range is a metafile). Setting an image clears it.
    virtual void setDrawing(std::shared_ptr<const ScalablePicture> drawing) = 0;
    virtual std::shared_ptr<const ScalablePicture> drawing() const = 0; // null when none
};

// The program's own clipboard, so a generation leaves what the user has copied alone.
class PrivateClipboard final : public Clipboard {
public:
    void setImage(const QImage& image) override
    {
        mImage = image;
        mDrawing.reset();
    }
    QImage image() const override { return mImage; }
    void setDrawing(std::shared_ptr<const ScalablePicture> drawing) override { mDrawing = std::move(drawing); }
    std::shared_ptr<const ScalablePicture> drawing() const override { return mDrawing; }

private:
    QImage mImage;
    std::shared_ptr<const ScalablePicture> mDrawing;
};

} // namespace quorvel
