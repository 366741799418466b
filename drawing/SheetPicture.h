#pragma once

#include "SheetDrawing.h"
#include "SheetLayout.h"

#include <QImage>

namespace quorvel::workbook {

// The largest picture drawn, in pixels along either side.
inline constexpr int kMaxPictureSide = 32767;
// The largest picture drawn, in pixels in all: 128 MB as drawn, the most Qt's image reader
// loads back (the preview loads it from its file), and a run stays well under 500 MB.
inline constexpr long long kMaxPictureArea = 32'000'000;
// The most cells of a used range laid out for a picture (hidden rows and columns count too).
inline constexpr long long kMaxPictureCells = 2'000'000;

// The cells drawn into an image at 100 % (see SheetDrawing). Throws UserFacingError when the
// picture would be larger than kMaxPictureSide along a side or than kMaxPictureArea in all.
QImage RenderSheetPicture(const SheetDrawing& drawing);
QImage RenderSheetPicture(const SheetLayout& layout);

// The refusal of a picture of width x height pixels (sheetName may be empty).
QString PictureTooLarge(const QString& sheetName, long long width, long long height);

} // namespace quorvel::workbook
