#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::workbook {

// A rectangle of cells on the formula's own sheet, corners in order (0-based).
struct SummedArea {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

// The cells a formula adds up when it is nothing but a sum of cells of its own sheet: SUM of
// references and areas, references added or subtracted, in brackets or not. Nullopt for any other
// formula (other functions, numbers, names, other sheets), whose result need not be an amount.
std::optional<std::vector<SummedArea>> SummedCells(std::span<const std::uint8_t> rgce, int row, int column);

} // namespace quorvel::workbook
