/*
 * Recomputes a sheet's formula cells in dependency order. Each formula's tokens are decoded to
 * find the formula cells its references and areas cover, giving a graph from each formula to its
 * precedents; an iterative Tarjan search groups that graph into strongly connected components,
 * emitted precedents first. Components are then evaluated in that order against RecalculatedCells,
 * an overlay that answers fresh results for cells already computed and the sheet's stored values
 * otherwise.
 */
#include "Recalculation.h"

#include "FormulaEvaluator.h"
#include "FormulaTokens.h"
#include "TokenDecoder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace quorvel::workbook {

namespace {

// Packs a position into one key, row above the low 8 bits and column in them: row 3 column 2 gives
// (3 << 8) | 2 = 770; keys stay distinct for columns 0-255.
std::uint32_t cellKey(int row, int column) { return (std::uint32_t(row) << 8) | std::uint32_t(column & 0xFF); }

// The formula cells of the sheet by position, to find those an area reads.
class FormulaIndex {
public:
    // A hash for single positions and a column-then-row ordered map for scanning areas; for a
    // repeated position emplace keeps the first index.
    explicit FormulaIndex(const std::vector<FormulaSheet::FormulaCell>& cells)
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            mByKey.emplace(cellKey(cells[i].row, cells[i].column), i);
            mByColumn[cells[i].column].emplace(cells[i].row, i);
        }
    }

    // Appends, without clearing out, the indices of formula cells inside the inclusive box; the
    // caller passes row1 <= row2 and column1 <= column2. For rows 2-4 of column 1 with formulas at
    // rows 3 and 5, only row 3 is added.
    void inside(int row1, int column1, int row2, int column2, std::vector<std::size_t>& out) const
    {
        if (row1 == row2 && column1 == column2) {
            const auto it = mByKey.find(cellKey(row1, column1));
            if (it != mByKey.end())
                out.push_back(it->second);
            return;
        }
        for (auto column = mByColumn.lower_bound(column1); column != mByColumn.end() && column->first <= column2; ++column)
            for (auto cell = column->second.lower_bound(row1); cell != column->second.end() && cell->first <= row2; ++cell)
                out.push_back(cell->second);
    }

private:
    std::unordered_map<std::uint32_t, std::size_t> mByKey;
    std::map<int, std::map<int, std::size_t>> mByColumn;
};

// Plain cells from the sheet, formula cells with the results computed so far.
class RecalculatedCells final : public CellSource {
public:
    explicit RecalculatedCells(const FormulaSheet& sheet) : mSheet(sheet) {}
    // A result computed in this pass wins over the stored one; cells not yet computed fall back to
    // the sheet.
    CellValue valueAt(int row, int column) const override
    {
        const auto it = mResults.find(cellKey(row, column));
        return it != mResults.end() ? it->second : mSheet.valueAt(row, column);
    }
    void set(int row, int column, const CellValue& value) { mResults[cellKey(row, column)] = value; }

private:
    const FormulaSheet& mSheet;
    std::unordered_map<std::uint32_t, CellValue> mResults;
};

// The formula cells each formula reads (its precedents).
std::vector<std::vector<std::size_t>> precedents(const std::vector<FormulaSheet::FormulaCell>& cells)
{
    const FormulaIndex index(cells);
    std::vector<std::vector<std::size_t>> edges(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto tokens = DecodeTokens(cells[i].rgce, cells[i].row, cells[i].column);
        // A formula whose tokens cannot be decoded gets no precedents and is ordered as if it read
        // no formula cells.
        if (!tokens)
            continue;
        for (const DecodedToken& t : *tokens) {
            // Only these four token kinds add edges; other tokens, such as 3d references and
            // names, do not order the evaluation.
            if (t.base == ptg::kRef || t.base == ptg::kRefN || t.base == ptg::kArea || t.base == ptg::kAreaN)
                index.inside(std::min(t.row1, t.row2), std::min(t.column1, t.column2), std::max(t.row1, t.row2),
                             std::max(t.column1, t.column2), edges[i]);
        }
        // Sorted and made unique so RecalculateSheet can binary_search it for a self-reference.
        std::sort(edges[i].begin(), edges[i].end());
        edges[i].erase(std::unique(edges[i].begin(), edges[i].end()), edges[i].end());
    }
    return edges;
}

// Strongly connected components (Tarjan, without recursion), each emitted after every component
// it reads: the order to compute them in.
std::vector<std::vector<std::size_t>> evaluationOrder(const std::vector<std::vector<std::size_t>>& edges)
{
    // order holds discovery numbers, low the smallest discovery number reachable while still on
    // the stack; work holds, per pending node, the next edge to follow, in place of recursion.
    constexpr std::size_t kUnvisited = std::size_t(-1);
    const std::size_t n = edges.size();
    std::vector<std::size_t> order(n, kUnvisited), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> work; // node, next edge
    std::vector<std::vector<std::size_t>> components;
    std::size_t counter = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (order[start] != kUnvisited)
            continue;
        work.emplace_back(start, 0);
        while (!work.empty()) {
            auto& [node, next] = work.back();
            if (next == 0 && order[node] == kUnvisited) {
                order[node] = low[node] = counter++;
                stack.push_back(node);
                onStack[node] = true;
            }
            if (next < edges[node].size()) {
                const std::size_t target = edges[node][next++];
                if (order[target] == kUnvisited)
                    work.emplace_back(target, 0);
                else if (onStack[target])
                    low[node] = std::min(low[node], order[target]);
                continue;
            }
            // A node whose low equals its own number roots a component made of it and everything
            // above it on the stack; as edges point at precedents, every component it reads was
            // emitted before it.
            if (low[node] == order[node]) {
                std::vector<std::size_t> component;
                std::size_t member = 0;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    component.push_back(member);
                } while (member != node);
                components.push_back(std::move(component));
            }
            // Copied before pop_back, which ends the life of the node reference bound into work.
            const std::size_t finished = node;
            work.pop_back();
            // Passes the child's low up to its parent, the step recursion would take on return.
            if (!work.empty())
                low[work.back().first] = std::min(low[work.back().first], low[finished]);
        }
    }
    return components;
}

} // namespace

void RecalculateSheet(FormulaSheet& sheet, const WorkbookCells* book, const VolatileInputs* volatiles)
{
    const std::vector<FormulaSheet::FormulaCell> cells = sheet.formulaCells();
    const auto edges = precedents(cells);
    RecalculatedCells values(sheet);
    for (const std::vector<std::size_t>& component : evaluationOrder(edges)) {
        const std::size_t first = component.front();
        // A lone cell counts as a cycle only when it reads itself, e.g. a formula at row 1 column
        // 1 whose area covers row 1 column 1.
        const bool cycle = component.size() > 1
            || std::binary_search(edges[first].begin(), edges[first].end(), first);
        for (const std::size_t i : component) {
            const FormulaSheet::FormulaCell& cell = cells[i];
            std::optional<CellValue> result;
            if (cycle)
                result = CellValue::Error(error_code::kValue);
            else
                result = EvaluateFormula(cell.rgce, cell.row, cell.column, values, book, volatiles, cell.extra);
            // nullopt leaves no overlay entry, so later formulas read the stored value.
            if (!result)
                continue; // not computable here: the stored result stays
            // Put in the overlay before later components run, so they read this result.
            values.set(cell.row, cell.column, *result);
            sheet.storeResult(cell.row, cell.column, *result);
        }
    }
}

} // namespace quorvel::workbook
