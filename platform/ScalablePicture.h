#pragma once

#include <QRect>
#include <QSize>

class QPainter;

namespace quorvel {

// A picture kept as drawing operations, so it can be drawn again at any scale and onto any
// device (screen, image, printer) as sharp as that device allows.
class ScalablePicture {
public:
    virtual ~ScalablePicture() = default;
    // Its size in pixels at 100 % and 96 dpi.
    virtual QSize size() const = 0;
    // Draws the part inside `area` (pixels at 100 %) through the painter's own transform and clip.
    virtual void paint(QPainter& painter, const QRect& area) const = 0;
    void paint(QPainter& painter) const { paint(painter, QRect(QPoint(0, 0), size())); }
};

} // namespace quorvel
