#pragma once

#include "FormulaFunctions.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::workbook {

// One token of a parsed expression, its operands read and references resolved to sheet positions.
struct DecodedToken {
    std::uint8_t id = 0;   // as stored (with its class)
    std::uint8_t base = 0; // reference-class identifier for classified tokens
    double number = 0;     // ptgInt, ptgNum
    QString text;          // ptgStr
    std::uint8_t code = 0; // ptgErr, ptgBool, ptgAttr kind
    std::uint16_t data = 0; // ptgAttr data, ptgName / ptgExp first field, EXTERNSHEET index
    std::uint16_t externName = 0; // ptgNameX: 1-based EXTERNNAME index
    int argCount = 0;       // ptgFunc, ptgFuncVar, tAttrSum (1)
    int function = -1;      // function index
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0; // ptgRef (row1/column1), ptgArea, and their N forms
    bool rowRel1 = false, columnRel1 = false, rowRel2 = false, columnRel2 = false;
    std::shared_ptr<const ArrayValues> array; // ptgArray: its values; null when the data is missing
};

// Reads BIFF8 tokens of the cell at row, column. Relative-to-cell tokens (ptgRefN, ptgAreaN)
// are resolved against that cell. Empty when the tokens are malformed or unknown. extra is the data
// stored after the tokens (the values of array constants).
std::optional<std::vector<DecodedToken>> DecodeTokens(std::span<const std::uint8_t> rgce, int row, int column,
                                                      std::span<const std::uint8_t> extra = {});

} // namespace quorvel::workbook
