/*
 * Converts stored column widths and row heights to pixels; a column's width comes from its
 * COLINFO, else STANDARDWIDTH, else DEFCOLWIDTH.
 */
#include "SheetUnits.h"

#include "biff/Model.h"

#include <algorithm>
#include <cmath>

namespace quorvel::workbook {

int ColumnWidthPixels(int width256, int maxDigitWidth)
{
    const int mdw = std::max(1, maxDigitWidth);
    // 128 / mdw is integer division done first: width 2048 with mdw 7 gives (2048 + 18) * 7 / 256
    // = 56.
    return int((long long)(std::max(0, width256) + 128 / mdw) * mdw / 256);
}

int DefaultColumnWidthPixels(int characters, int maxDigitWidth)
{
    // 8 digits at 7 pixels give 61, rounded up to 64.
    const int pixels = std::max(0, characters) * std::max(1, maxDigitWidth) + 5;
    return (pixels + 7) / 8 * 8;
}

int DefaultColumnPixels(const Sheet& sheet, int maxDigitWidth)
{
    return sheet.standardWidth ? ColumnWidthPixels(*sheet.standardWidth, maxDigitWidth)
                               : DefaultColumnWidthPixels(sheet.defaultWidthDigits, maxDigitWidth);
}

int ColumnPixels(const Sheet& sheet, int column, int maxDigitWidth)
{
    const ColumnInfo* info = sheet.column(column);
    return info ? ColumnWidthPixels(info->width, maxDigitWidth) : DefaultColumnPixels(sheet, maxDigitWidth);
}

int RowHeightPixels(int twips)
{
    return int(std::lround(std::max(0, twips) / 15.0));
}

} // namespace quorvel::workbook
