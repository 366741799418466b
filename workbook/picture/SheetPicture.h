#pragma once

#include "SheetDrawing.h"
#include "SheetLayout.h"

#include <QImage>

namespace quorvel::workbook {

// The largest picture drawn, in pixels along either side.
inline constexpr int kMaxPictureSide = 32767;

// The cells drawn into an image at 100 % (see SheetDrawing). Throws UserFacingError when the
// picture would be larger than kMaxPictureSide along a side.
QImage RenderSheetPicture(const SheetDrawing& drawing);
QImage RenderSheetPicture(const SheetLayout& layout);

} // namespace quorvel::workbook
