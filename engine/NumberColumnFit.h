#pragma once

#include "biff/Model.h"

#include <QLocale>

namespace quorvel::workbook {

// Widens each column of the range in which a number of the range would show as "###" in the
// sheet's picture, to the width its whole text needs there (measured as the picture measures
// it); a column whose numbers all show keeps its width. Numbers in areas merged across columns,
// and cells that wrap, turn or shrink their text, are left as they are. True when a width changed.
bool WidenColumnsForNumbers(const Workbook& book, Sheet& sheet, const SheetRange& range, const QLocale& locale);

// The width, in 1/256 of the widest digit, that gives a column at least `pixels` on screen.
int ColumnWidthForPixels(int pixels, int maxDigitWidth);

} // namespace quorvel::workbook
