#pragma once

#include "SheetLayout.h"

#include <QFont>
#include <QString>

namespace quorvel::workbook {

// Pixels at 96 dpi for a size in points, rounded as the Windows screen rounds font heights.
int PointsToPixels(double points);

// The installed family that stands in for a workbook's font family: the metric-compatible
// free fonts for Arial, Times New Roman, Courier New and Calibri; the family itself when it
// is installed; Liberation Sans otherwise.
QString ScreenFontFamily(const QString& workbookFamily);

// The font a cell's text is drawn with on a 96 dpi screen.
QFont ScreenFont(const CellFont& font);

// The widest of the digits 0-9 in whole pixels: the unit of column widths.
int MaxDigitWidth(const CellFont& font);

} // namespace quorvel::workbook
