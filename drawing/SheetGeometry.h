#pragma once

#include "SheetLayout.h"

#include <QRect>

#include <vector>

namespace quorvel::workbook {

// Where the rows, columns and merged areas of a layout lie in the picture.
class SheetGeometry {
public:
    explicit SheetGeometry(const SheetLayout& layout);

    // x of the grid line left of a column; columnLeft(columnCount()) is the right edge's line.
    int columnLeft(int column) const { return mLefts[column]; }
    int rowTop(int row) const { return mTops[row]; }
    int pictureWidth() const { return mLefts.back() + 1; }
    int pictureHeight() const { return mTops.back() + 1; }
    // The row or column whose span holds the pixel, clamped to the layout (-1 when it has none).
    int rowAt(int y) const;
    int columnAt(int x) const;

    // Index into merges() of the merged area holding the cell, or -1.
    int mergeAt(int row, int column) const { return mMergeOf[std::size_t(row) * mColumns + column]; }
    // Merged areas as drawn: clipped to the layout, overlapping ones dropped.
    const std::vector<CellRange>& merges() const { return mMerges; }
    // A cell inside a merged area other than its top-left one: drawn as part of that area.
    bool isCovered(int row, int column) const;
    // The merged area of the cell, or the cell alone.
    CellRange areaOf(int row, int column) const;

    // The pixels inside the grid lines around the cells.
    QRect interior(const CellRange& range) const;
    // The same with the grid lines around it.
    QRect outline(const CellRange& range) const;

private:
    int mColumns = 0;
    std::vector<int> mLefts;
    std::vector<int> mTops;
    std::vector<int> mMergeOf;
    std::vector<CellRange> mMerges;
};

} // namespace quorvel::workbook
