#pragma once

#include <QString>

#include <vector>

namespace quorvel::workbook {

// A cell whose value libxlsxwriter writes only as text: a formula's TRUE or FALSE, a formula's
// error value, or an error value typed into the cell (written as a formula of that error).
struct XlsxTypedCell {
    enum class Kind { BooleanResult, ErrorResult, ErrorValue };
    int worksheet = 1; // the worksheet's file number, from 1
    int row = 0;
    int column = 0;
    Kind kind = Kind::ErrorValue;
};

// Gives those cells of the .xlsx at path their own type ("b" or "e"); throws UserFacingError
// when the file cannot be read back or written.
void GiveXlsxCellsTheirTypes(const QString& path, std::vector<XlsxTypedCell> cells);

} // namespace quorvel::workbook
