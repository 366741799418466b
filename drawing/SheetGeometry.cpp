/*
 * Turns a layout into pixel positions: running sums of column widths and row heights give the x
 * and y of every grid line, and merged areas are clipped, checked and recorded in a table mapping
 * each cell to its merge. The pixel lookups binary-search those sums, and the rectangle helpers
 * read the same sums.
 */
#include "SheetGeometry.h"

#include <algorithm>

namespace quorvel::workbook {

SheetGeometry::SheetGeometry(const SheetLayout& layout)
    : mColumns(layout.columnCount())
    , mMergeOf(std::size_t(layout.rowCount()) * layout.columnCount(), -1)
{
    // mLefts ends up with columnCount() + 1 entries from 0; widths 64, 0 and 64 give 0, 64, 64 and
    // 128, for a picture 129 pixels wide.
    mLefts.reserve(layout.columnCount() + 1);
    mLefts.push_back(0);
    for (int c = 0; c < layout.columnCount(); ++c)
        mLefts.push_back(mLefts.back() + std::max(0, layout.columnWidth(c)));
    mTops.reserve(layout.rowCount() + 1);
    mTops.push_back(0);
    for (int r = 0; r < layout.rowCount(); ++r)
        mTops.push_back(mTops.back() + std::max(0, layout.rowHeight(r)));

    // Each merge is taken by value and clipped, leaving the layout's own list untouched. A merge
    // overlapping one accepted earlier is dropped, so the earlier one in the list wins.
    for (CellRange m : layout.merges) {
        m.firstRow = std::max(m.firstRow, 0);
        m.firstColumn = std::max(m.firstColumn, 0);
        m.lastRow = std::min(m.lastRow, layout.rowCount() - 1);
        m.lastColumn = std::min(m.lastColumn, layout.columnCount() - 1);
        if (m.firstRow > m.lastRow || m.firstColumn > m.lastColumn)
            continue;
        if (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn)
            continue; // one cell: nothing to merge
        bool overlaps = false;
        for (int r = m.firstRow; r <= m.lastRow && !overlaps; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn && !overlaps; ++c)
                overlaps = mergeAt(r, c) >= 0;
        if (overlaps)
            continue;
        const int index = int(mMerges.size());
        mMerges.push_back(m);
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                mMergeOf[std::size_t(r) * mColumns + c] = index;
    }
}

namespace {
int SpanAt(const std::vector<int>& starts, int at)
{
    // One more start than there are spans: the last is the far edge.
    const int spans = int(starts.size()) - 1;
    if (spans <= 0)
        return -1;
    // upper_bound finds the first start past the pixel; one before it is the span holding it. With
    // starts 0, 64, 64 and 128, x = 64 gives column 2, skipping the hidden column 1. The clamp
    // maps pixels before 0 to the first span and pixels from the far edge on to the last span.
    const auto it = std::upper_bound(starts.begin(), starts.end(), at);
    return std::clamp(int(it - starts.begin()) - 1, 0, spans - 1);
}
} // namespace

int SheetGeometry::rowAt(int y) const
{
    return SpanAt(mTops, y);
}

int SheetGeometry::columnAt(int x) const
{
    return SpanAt(mLefts, x);
}

bool SheetGeometry::isCovered(int row, int column) const
{
    const int m = mergeAt(row, column);
    return m >= 0 && (mMerges[m].firstRow != row || mMerges[m].firstColumn != column);
}

CellRange SheetGeometry::areaOf(int row, int column) const
{
    const int m = mergeAt(row, column);
    return m >= 0 ? mMerges[m] : CellRange{row, row, column, column};
}

QRect SheetGeometry::interior(const CellRange& range) const
{
    // The interior starts one pixel past the top-left grid lines and stops before the far ones;
    // column 0 of width 64 gives x 1 to 63.
    const int left = mLefts[range.firstColumn] + 1;
    const int top = mTops[range.firstRow] + 1;
    return QRect(left, top, mLefts[range.lastColumn + 1] - left, mTops[range.lastRow + 1] - top);
}

QRect SheetGeometry::outline(const CellRange& range) const
{
    // The outline takes in both grid lines; column 0 of width 64 gives x 0 to 64.
    const int left = mLefts[range.firstColumn];
    const int top = mTops[range.firstRow];
    return QRect(left, top, mLefts[range.lastColumn + 1] - left + 1, mTops[range.lastRow + 1] - top + 1);
}

} // namespace quorvel::workbook
