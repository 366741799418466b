#pragma once

#include "SheetLayout.h"

#include <QImage>

class QPainter;

namespace quorvel::workbook {

// The largest picture drawn, in pixels along either side.
inline constexpr int kMaxPictureSide = 32767;

// Draws the cells as a spreadsheet shows them on screen at 100 %: grid lines where the sheet
// shows them, fills, text (spilling into empty neighbours, wrapped, clipped), merged areas
// drawn once, borders over the grid. Throws UserFacingError when the picture would be larger
// than kMaxPictureSide along a side.
QImage RenderSheetPicture(const SheetLayout& layout);

// The same drawing into any painter, in the layout's pixels (the painter's transform scales
// them): a picture, a PDF page, a printed page. Text and lines stay text and lines.
void PaintSheetLayout(QPainter& painter, const SheetLayout& layout);

} // namespace quorvel::workbook
