#pragma once

#include "SheetLayout.h"

#include <QImage>

namespace quorvel::workbook {

// The largest picture drawn, in pixels along either side.
inline constexpr int kMaxPictureSide = 32767;
// The largest picture drawn, in pixels in all: 160 MB as drawn, so that a run stays well under
// 500 MB with the picture's file and the preview's copy beside it.
inline constexpr long long kMaxPictureArea = 40'000'000;
// The most cells of a used range laid out for a picture (hidden rows and columns count too).
inline constexpr long long kMaxPictureCells = 2'000'000;

// Draws the cells as a spreadsheet shows them on screen at 100 %: grid lines where the sheet
// shows them, fills, text (spilling into empty neighbours, wrapped, clipped), merged areas
// drawn once, borders over the grid. Throws UserFacingError when the picture would be larger
// than kMaxPictureSide along a side or than kMaxPictureArea in all.
QImage RenderSheetPicture(const SheetLayout& layout);

// The refusal of a picture of width x height pixels (sheetName may be empty).
QString PictureTooLarge(const QString& sheetName, long long width, long long height);

} // namespace quorvel::workbook
