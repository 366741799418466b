#pragma once

#include "SheetDrawing.h"
#include "SheetLayout.h"

#include "platform/NumberText.h"

#include <QImage>
#include <QLocale>

#include <memory>

namespace quorvel::workbook {

class Workbook;
class Sheet;
struct SheetRange;

// The layout of a sheet's used range as the spreadsheet application shows it: column widths
// measured in the digits of the workbook's default font, row heights, every cell's displayed
// text through its number format, fonts, fills, borders, alignment and merged areas. A sheet
// without cells gives the layout of cell A1.
SheetLayout LayoutUsedRange(const Workbook& book, const Sheet& sheet, const QLocale& locale = UserLocale());
// The same for any rectangle of the sheet (a print area).
SheetLayout LayoutSheetRange(const Workbook& book, const Sheet& sheet, const SheetRange& range,
                             const QLocale& locale = UserLocale());

// The pixels of one unit of column width: the widest digit of the workbook's default font.
int ColumnUnitPixels(const Workbook& book);

// The sheet's used range as a drawing that can be drawn again at any scale.
std::shared_ptr<const SheetDrawing> DrawUsedRange(const Workbook& book, const Sheet& sheet,
                                                  const QLocale& locale = UserLocale());

// UsedRange.CopyPicture: the picture of the sheet's used range.
QImage RenderUsedRange(const Workbook& book, const Sheet& sheet, const QLocale& locale = UserLocale());

} // namespace quorvel::workbook
