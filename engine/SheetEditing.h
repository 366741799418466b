#pragma once

#include "biff/Model.h"
#include "engine/WorkbookRecalculation.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace quorvel::workbook {

// Puts text into a cell as if typed there: empty text empties the cell (its format stays),
// numbers, amounts and percentages become numbers (a cell formatted General takes the number
// format the typing implies), "=..." is an R1C1 formula, anything else text.
// A formula naming what does not exist computes to #NAME?; a text that is no formula stays text.
// Throws SpreadsheetError for a text too long for a cell.
// A date typed without a year falls in today's year.
void TypeIntoCell(Workbook& book, Sheet& sheet, int row, int column, const QString& text, const QLocale& locale,
                  const QDate& today = QDate());

// Gives the cell the number format, changing nothing else of its format; formats are shared.
void SetCellNumberFormat(Workbook& book, Cell& cell, const QString& code);

// Merges the range the way the application's Merge does: a single cell stays as it is; areas
// it overlaps are taken into it; the top-left value is kept and the other cells are emptied.
void MergeCells(Sheet& sheet, const SheetRange& range);

// Switches wrapping on or off for every cell of the range, changing nothing else of their
// formats; formats are shared, a new one is added only when no identical one exists.
void SetWrapText(Workbook& book, Sheet& sheet, const SheetRange& range, bool wrap);

// Gives one column the width (in 1/256 of the default font's widest digit); the columns that
// shared its setting keep theirs.
void SetColumnWidth(Sheet& sheet, int column, int width256);

} // namespace quorvel::workbook
