/*
 * Decodes a formula's tokens and collects the rectangles of its plain cell and area references.
 * Any other kind of token turns up a nullopt for the whole formula.
 */
#include "SummedCells.h"

#include "FormulaTokens.h"
#include "TokenDecoder.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

constexpr int kSumFunction = 4;

bool isSumCall(const DecodedToken& t)
{
    return (t.base == ptg::kFunc || t.base == ptg::kFuncVar) && t.function == kSumFunction;
}

// Layout tokens (spaces, the single-argument SUM) and the operators that keep an amount an amount.
bool keepsAnAmount(const DecodedToken& t)
{
    switch (t.base) {
    case ptg::kAdd: case ptg::kSub: case ptg::kUplus: case ptg::kUminus: case ptg::kParen: case ptg::kUnion:
        return true;
    case ptg::kAttr:
        // Only sum and space attributes pass. A code with any other bit set, such as a jump or the
        // volatile mark, means the formula is not a plain sum.
        return (t.code & ~(ptg::attr::kSum | ptg::attr::kSpace)) == 0;
    default:
        return isSumCall(t);
    }
}

} // namespace

std::optional<std::vector<SummedArea>> SummedCells(std::span<const std::uint8_t> rgce, int row, int column)
{
    const std::optional<std::vector<DecodedToken>> tokens = DecodeTokens(rgce, row, column);
    if (!tokens || tokens->empty())
        return std::nullopt;
    std::vector<SummedArea> areas;
    for (const DecodedToken& t : *tokens) {
        switch (t.base) {
        case ptg::kRef: case ptg::kRefN: case ptg::kArea: case ptg::kAreaN:
            // Corners are put in order, so an area stored as B5:A1 becomes rows 0 to 4 and columns
            // 0 to 1.
            areas.push_back({std::min(t.row1, t.row2), std::max(t.row1, t.row2), std::min(t.column1, t.column2),
                             std::max(t.column1, t.column2)});
            break;
        default:
            if (!keepsAnAmount(t))
                return std::nullopt;
        }
    }
    // A formula with no reference at all, such as SUM() alone, is not a sum of cells.
    if (areas.empty())
        return std::nullopt;
    return areas;
}

} // namespace quorvel::workbook
