#pragma once

#include "ZoomedPicture.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel {

// A white picture box with a one-pixel frame. Inside the frame it shows a picture's top-left
// area stretched to a size, clipped to the inside, as sharp as the screen allows. Mouse
// positions are handed on relative to the inside.
class PictureBox final : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the picture's sourceSize area drawn at drawnSize from the inside's top-left corner;
    // `drawing`, when given, is the same picture as drawing operations.
    void showPicture(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing, QSize sourceSize,
                     QSize drawnSize);
    // What the inside shows on a screen of the given pixel ratio, as an image of the inside's
    // size in that screen's pixels.
    QImage inside(qreal devicePixelRatio = 1) const;

    std::function<void(QPointF)> onMouseDown;
    std::function<void(QPointF, bool buttonHeld)> onMouseMove;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect insideArea() const;

    mutable ZoomedPicture mShown;
};

} // namespace quorvel
