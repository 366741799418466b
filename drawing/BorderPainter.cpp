/*
 * Paints cell border lines as filled pixel rectangles. BorderThickness gives each style's width
 * and DashPattern its drawn and skipped runs. PaintStroke lays those runs along one line, and
 * PaintBorderLine centres the line on its grid position, drawing a double border as two one-pixel
 * lines with a gap-colored line between them.
 */
#include "BorderPainter.h"

#include <QRect>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace quorvel::workbook {

namespace {

// Dash patterns as runs of drawn and skipped pixels; empty means a solid line.
std::vector<int> DashPattern(BorderStyle style)
{
    switch (style) {
    case BorderStyle::Dashed:
        return {3, 1};
    case BorderStyle::Dotted:
    case BorderStyle::Hair:
        return {1, 1};
    case BorderStyle::MediumDashed:
        return {9, 3};
    case BorderStyle::DashDot:
    case BorderStyle::MediumDashDot:
        return {9, 3, 3, 3};
    case BorderStyle::DashDotDot:
    case BorderStyle::MediumDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    case BorderStyle::SlantedDashDot:
        return {11, 1, 5, 1};
    default:
        return {};
    }
}

QRect Stroke(bool vertical, int across, int thickness, int from, int to)
{
    // from and to are inclusive: from 10 to 12 covers three pixels.
    return vertical ? QRect(across, from, thickness, to - from + 1) : QRect(from, across, to - from + 1, thickness);
}

void PaintStroke(QPainter& painter, const QColor& color, const std::vector<int>& dashes, bool vertical, int across,
                 int thickness, int from, int to)
{
    if (dashes.empty()) {
        painter.fillRect(Stroke(vertical, across, thickness, from, to), color);
        return;
    }
    int at = from;
    // Runs at even indices are drawn and odd ones skipped, restarting at from on each call, and
    // the last drawn run is cut at to. Dashed {3, 1} over 0..9 fills 0-2, 4-6 and 8-9.
    for (std::size_t i = 0; at <= to; i = (i + 1) % dashes.size()) {
        const int run = dashes[i];
        if (i % 2 == 0)
            painter.fillRect(Stroke(vertical, across, thickness, at, std::min(to, at + run - 1)), color);
        at += run;
    }
}

} // namespace

int BorderThickness(BorderStyle style)
{
    switch (style) {
    case BorderStyle::None:
        return 0;
    case BorderStyle::Medium:
    case BorderStyle::MediumDashed:
    case BorderStyle::MediumDashDot:
    case BorderStyle::MediumDashDotDot:
    case BorderStyle::SlantedDashDot:
        return 2;
    case BorderStyle::Thick:
    case BorderStyle::Double:
        return 3;
    // Every style not listed above is one pixel wide.
    default:
        return 1;
    }
}

void PaintBorderLine(QPainter& painter, const BorderLine& line, bool vertical, int position, int from, int to,
                     const QColor& gap, int extent)
{
    const int thickness = BorderThickness(line.style);
    if (thickness == 0)
        return;
    // Lines are centred on the grid line; the extra pixel of an even one goes up or left, and
    // both ends reach over the corner so crossing lines join.
    const int first = std::clamp(position - thickness / 2, 0, std::max(0, extent - thickness));
    from -= thickness / 2;
    to += (thickness - 1) / 2;
    const QColor color = line.color.isValid() ? line.color : QColor(Qt::black);
    if (line.style == BorderStyle::Double) {
        PaintStroke(painter, color, {}, vertical, first, 1, from, to);
        // The gap-colored middle stroke is one pixel shorter at each end, so its first and last
        // pixels keep whatever was painted there before.
        PaintStroke(painter, gap, {}, vertical, first + 1, 1, from + 1, to - 1);
        PaintStroke(painter, color, {}, vertical, first + 2, 1, from, to);
        return;
    }
    PaintStroke(painter, color, DashPattern(line.style), vertical, first, thickness, from, to);
}

} // namespace quorvel::workbook
