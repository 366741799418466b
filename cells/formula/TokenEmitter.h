#pragma once

#include "FormulaParser.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quorvel::workbook {

// Where the workbook keeps an add-in name (for functions newer than the format): its EXTERNSHEET
// index and its 1-based EXTERNNAME index, added to the workbook when missing.
using AddInNames = std::function<std::pair<std::uint16_t, std::uint16_t>(const QString& addInName)>;

// The BIFF8 tokens (rgce) of a formula tree, as Excel writes them: reverse Polish order, each
// operand in the class its consumer wants, IF with its jumps, the volatile mark first. Calls of
// functions newer than the format go through addIns; without it they throw FormulaError (an unknown name).
// The values of array constants, which follow the tokens in a record, go to extra; without it they
// throw FormulaError.
std::vector<std::uint8_t> EmitTokens(const FormulaNode& root, const AddInNames* addIns = nullptr,
                                     std::vector<std::uint8_t>* extra = nullptr);

} // namespace quorvel::workbook
