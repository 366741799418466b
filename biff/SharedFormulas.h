#pragma once

#include "biff/Model.h"

namespace quorvel::workbook {

// Gives every cell of a shared formula (ptgExp pointing at a SHRFMLA) its own tokens, with the
// relative references resolved for that cell, and drops the SHRFMLA once no cell needs it.
// Typing over any cell then leaves the others intact. Formulas with tokens this cannot read
// stay shared.
void UnshareFormulas(Sheet& sheet);

// The byte size of each token in rgce, in order; nullopt for tokens it does not know.
std::optional<std::vector<std::size_t>> TokenSizes(std::span<const std::uint8_t> rgce);

} // namespace quorvel::workbook
