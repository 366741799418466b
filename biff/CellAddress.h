#pragma once

#include "biff/Model.h"

#include <QString>

#include <optional>

namespace quorvel::workbook {

// Reads an A1 address ("B6", "$A3:$A3", "A1:T25"; "$" marks allowed anywhere they may stand)
// as a range with its corners in order; nullopt when it is not a cell or range of the sheet.
std::optional<SheetRange> ParseA1Range(const QString& address);

} // namespace quorvel::workbook
