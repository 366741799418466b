#pragma once

#include "biff/Model.h"

#include <QString>
#include <QStringList>

namespace quorvel::workbook {

// Writes the workbook as an Office Open XML workbook (.xlsx) at path, through libxlsxwriter:
// the sheets in order with their names and visibility, the active sheet and selection, cell
// values, formulas with their results, formats, merged areas, column widths, row heights,
// defined names and the page setup. `hasMacros`: the file the model came from holds a macro
// project. Returns what the file could not carry over, one line each (empty when nothing was
// left behind). Throws UserFacingError when the file cannot be written. The writer keeps its
// intermediate files in `scratchFolder` (empty: the library's choice); not every failure to
// write them is reported, so the result is to be checked (xlsx/WholeZip.h).
QStringList WriteWorkbookXlsx(const Workbook& book, const QString& path, bool hasMacros = false,
                              const QString& scratchFolder = QString());

// The workbook as .xlsx bytes, written in a private folder and checked whole; `losses` gets what
// the file could not carry over. Throws UserFacingError when it cannot be made whole.
QByteArray WorkbookXlsxBytes(const Workbook& book, bool hasMacros, QStringList& losses);

} // namespace quorvel::workbook
