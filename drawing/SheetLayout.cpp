/*
 * Builds a layout of a given size with one default style and keeps its style list free of
 * duplicates.
 */
#include "SheetLayout.h"

#include <algorithm>

namespace quorvel::workbook {

// Negative counts give an empty layout. Every cell starts at style 0, which the single default
// style makes valid.
SheetLayout::SheetLayout(int rows, int columns, int columnWidth, int rowHeight)
    : columnWidths(std::max(columns, 0), columnWidth)
    , rowHeights(std::max(rows, 0), rowHeight)
    , hiddenColumns(std::max(columns, 0), false)
    , hiddenRows(std::max(rows, 0), false)
    , cells(std::size_t(std::max(rows, 0)) * std::max(columns, 0))
    , styles(1)
{
}

int SheetLayout::addStyle(const CellStyle& style)
{
    // A linear search, so equal styles share one index, and adding the same style twice returns
    // the first index.
    const auto it = std::find(styles.begin(), styles.end(), style);
    if (it != styles.end())
        return int(it - styles.begin());
    styles.push_back(style);
    return int(styles.size()) - 1;
}

} // namespace quorvel::workbook
