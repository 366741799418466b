#pragma once

#include "FormulaError.h"
#include "TokenEmitter.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quorvel::workbook {

// Sheet bounds of the Excel 97-2003 format.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// Compiles a formula in R1C1 notation (without the leading "=") for the cell at row, column
// (0-based) into BIFF8 parsed-expression tokens (rgce) as a FORMULA record stores them.
// Throws FormulaError when the formula cannot be read.
std::vector<std::uint8_t> CompileFormulaR1C1(const QString& formula, int row, int column);

// The same for a formula typed into a cell, taken as the application takes it: each name that
// exists nowhere becomes the #NAME? error in its place. Throws FormulaError only for a text that
// cannot be read as a formula at all. Functions newer than the format are stored through addIns;
// without it they are unknown names.
// The values of array constants ({1,"a";2,"b"}), stored after the tokens, go to extra.
std::vector<std::uint8_t> CompileTypedFormulaR1C1(const QString& formula, int row, int column,
                                                  const AddInNames* addIns = nullptr,
                                                  std::vector<std::uint8_t>* extra = nullptr);

} // namespace quorvel::workbook
