#pragma once

#include <QImage>
#include <QWidget>

#include <algorithm>

namespace quorvel::test {

// How many dark pixel rows (or columns) a window shows right outside a control's visible part,
// on the side that is least dark: the width of the focus frame as a person sees it.
inline int DrawnFocusFrameWidth(QWidget& window, QWidget& control)
{
    const QImage shot = window.grab().toImage();
    const QRect seen = control.visibleRegion().boundingRect();
    const QRect area(control.mapTo(&window, seen.topLeft()), seen.size());
    const auto darkRun = [&](QPoint from, QPoint step) {
        int run = 0;
        for (QPoint at = from; run < 6 && shot.rect().contains(at) && shot.pixelColor(at).lightness() < 80; at += step)
            ++run;
        return run;
    };
    const int middleX = area.center().x();
    const int middleY = area.center().y();
    return std::min({darkRun({middleX, area.top() - 1}, {0, -1}), darkRun({middleX, area.bottom() + 1}, {0, 1}),
                     darkRun({area.left() - 1, middleY}, {-1, 0}), darkRun({area.right() + 1, middleY}, {1, 0})});
}

} // namespace quorvel::test
