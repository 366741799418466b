#pragma once

#include "cells/CellValue.h"
#include "cells/formula/WorkbookCells.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvel::workbook {

// BIFF error codes.
namespace error_code {
inline constexpr std::uint8_t kNull = 0x00;
inline constexpr std::uint8_t kDiv0 = 0x07;
inline constexpr std::uint8_t kValue = 0x0F;
inline constexpr std::uint8_t kRef = 0x17;
inline constexpr std::uint8_t kName = 0x1D;
inline constexpr std::uint8_t kNum = 0x24;
inline constexpr std::uint8_t kNA = 0x2A;
} // namespace error_code

// "#DIV/0!" and the others; empty for an unknown code.
QString ErrorText(std::uint8_t code);

// Evaluates BIFF8 tokens for the cell at row, column (0-based) over the cells of its sheet.
// Relative-to-cell tokens (ptgRefN, ptgAreaN) are taken relative to that cell, so shared-formula
// tokens can be passed as they stand. Other sheets and defined names are reached through book,
// the volatile functions take their values from volatiles. Empty result: the formula uses
// something this evaluator cannot compute (without book: names and other sheets; without
// volatiles: the volatile functions; array constants without their data in extra, the bytes
// stored after the tokens; other workbooks, malformed tokens); keep the value the file holds
// then. A function this evaluator does not compute gives #NAME?, never a number.
std::optional<CellValue> EvaluateFormula(std::span<const std::uint8_t> rgce, int row, int column,
                                         const CellSource& cells, const WorkbookCells* book = nullptr,
                                         const VolatileInputs* volatiles = nullptr,
                                         std::span<const std::uint8_t> extra = {});

} // namespace quorvel::workbook
