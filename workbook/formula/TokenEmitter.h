#pragma once

#include "FormulaParser.h"

#include <cstdint>
#include <vector>

namespace quorvel::workbook {

// The BIFF8 tokens (rgce) of a formula tree, as Excel writes them: reverse Polish order, each
// operand in the class its consumer wants, IF with its jumps, the volatile mark first.
std::vector<std::uint8_t> EmitTokens(const FormulaNode& root);

} // namespace quorvel::workbook
