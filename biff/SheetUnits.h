#pragma once

namespace quorvel::workbook {

class Sheet;

// Screen sizes at 100 % and 96 dpi from the units a workbook stores, the way the spreadsheet
// application converts them.

// A column width in 1/256 of the default font's widest digit, padding included (COLINFO,
// STANDARDWIDTH): truncate(((width256 + truncate(128 / mdw)) / 256) * mdw).
int ColumnWidthPixels(int width256, int maxDigitWidth);

// A default width in whole digits without padding (DEFCOLWIDTH): the digits plus 5 pixels of
// padding and grid line, rounded up to a multiple of 8 pixels.
int DefaultColumnWidthPixels(int characters, int maxDigitWidth);

// The width of the sheet's columns without COLINFO: STANDARDWIDTH, else DEFCOLWIDTH.
int DefaultColumnPixels(const Sheet& sheet, int maxDigitWidth);
// A column's width: its COLINFO's, else the default.
int ColumnPixels(const Sheet& sheet, int column, int maxDigitWidth);

// A row height in twips, 15 twips to the pixel.
int RowHeightPixels(int twips);

} // namespace quorvel::workbook
