#pragma once

#include <QString>

#include <functional>

#include <cstdint>
#include <span>

namespace quorvel::workbook {

enum class FormulaNotation { A1, R1C1 };

// The add-in name (ptgNameX) with the EXTERNSHEET index and 1-based EXTERNNAME index; empty when none.
using AddInNameLookup = std::function<QString(int externIndex, int nameIndex)>;

// The formula text (without "=") of BIFF8 tokens held by the cell at row, column.
// Tokens it cannot show become "?"; a malformed token array gives an empty text. Add-in names
// (functions newer than the format) are read through addInName; without it they show as "?". extra
// is the data stored after the tokens (array constants).
QString DecompileFormula(std::span<const std::uint8_t> rgce, int row, int column,
                         FormulaNotation notation = FormulaNotation::A1, const AddInNameLookup& addInName = {},
                         std::span<const std::uint8_t> extra = {});

} // namespace quorvel::workbook
