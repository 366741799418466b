/*
 * Draws a picture inside a one-pixel grey frame and reports mouse press, move and release to
 * optional callbacks, with positions measured inside that frame. showPicture hands the image,
 * drawing and sizes to mShown and schedules a repaint. paintEvent draws through mShown only the
 * part that needs painting, while inside() renders the whole inside into an off-screen image at a
 * chosen pixel ratio.
 */
#include "PictureBox.h"


#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kFrame = 1;

// A click on the frame's inner corner at (1,1) is reported as (0,0).
QPointF InsidePosition(const QMouseEvent& event)
{
    return event.position() - QPointF(kFrame, kFrame);
}
} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every pixel itself, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::showPicture(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing, QSize sourceSize,
                             QSize drawnSize)
{
    mShown.setSource(picture, std::move(drawing));
    mShown.setSizes(sourceSize, drawnSize);
    update();
}

QRect PictureBox::insideArea() const
{
    return rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

QImage PictureBox::inside(qreal devicePixelRatio) const
{
    const QRect area = insideArea();
    if (!area.isValid())
        return {};
    // The image holds device pixels: an inside of 300x200 at ratio 1.5 gives a 450x300 image.
    QImage image((QSizeF(area.size()) * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    mShown.paint(painter, QRect(QPoint(0, 0), area.size()), devicePixelRatio);
    return image;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // Only the part in view is drawn: a zoomed picture is mostly outside the viewport.
    const QRect area = insideArea().intersected(event->rect());
    if (area.isValid()) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.translate(insideArea().topLeft());
        // The area is passed in inside coordinates, matching the translation above.
        mShown.paint(painter, area.translated(-insideArea().topLeft()), devicePixelRatioF());
        painter.restore();
    }
    painter.setPen(QColor(0x64, 0x64, 0x64));
    // The frame is drawn last, over the picture's edge; the -1 keeps the one-pixel pen within the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown)
        onMouseDown(InsidePosition(*event));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    // The flag tells the form whether any button is held, which it needs to tell a drag from a
    // plain move.
    if (onMouseMove)
        onMouseMove(InsidePosition(*event), event->buttons() != Qt::NoButton);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    if (onMouseUp)
        onMouseUp();
}

} // namespace quorvel
