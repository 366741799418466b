#pragma once

#include <QString>

#include <functional>

namespace quorvel::libreoffice {

// Whether the cell at sheet, row and column (all counted from 0) wraps its text in the document.
using CellWraps = std::function<bool(int sheet, int row, int column)>;

// LibreOffice's .xls export switches wrapping on for every text with a line break, in a cell
// format that cells without one may share. In the Excel 97-2003 file at path, clears the wrap
// flag of every cell format whose cells all do not wrap in the document. Throws
// workbook::CompoundFileError when the file cannot be read or written.
void ClearWrapTheDocumentDoesNotHave(const QString& path, const CellWraps& wraps);

} // namespace quorvel::libreoffice
