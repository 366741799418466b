#pragma once

#include "SheetLayout.h"

#include <QColor>
#include <QPainter>

namespace quorvel::workbook {

// Thickness in pixels of a border line as the screen draws it at 100 %.
int BorderThickness(BorderStyle style);

// Draws one border line along a cell edge. `position` is the grid line's x (vertical edge) or
// y (horizontal edge); the line runs from `from` to `to` inclusive along the edge. `gap` is
// the colour between the two strokes of a double line. `extent` is the picture's size across
// the line: a line on the picture's edge moves inwards so all of it shows.
void PaintBorderLine(QPainter& painter, const BorderLine& line, bool vertical, int position, int from, int to,
                     const QColor& gap, int extent);

} // namespace quorvel::workbook
