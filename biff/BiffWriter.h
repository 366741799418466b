#pragma once

#include "biff/Model.h"

#include <vector>

namespace quorvel::workbook {

// Writes the model as a BIFF8 "Workbook" stream: sheet offsets, the shared strings and their
// index, DIMENSIONS, row blocks with DBCELL and INDEX are all computed afresh.
std::vector<std::uint8_t> WriteWorkbookStream(const Workbook& book);

} // namespace quorvel::workbook
