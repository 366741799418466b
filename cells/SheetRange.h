/*
 * A cell rectangle with inclusive bounds. intersects holds when both the rows and the columns
 * overlap, so two ranges that share only a single corner cell still intersect.
 */
#pragma once

namespace quorvel::workbook {

// A rectangle of cells, both ends included.
struct SheetRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool intersects(const SheetRange& o) const
    {
        return firstRow <= o.lastRow && o.firstRow <= lastRow && firstColumn <= o.lastColumn
            && o.firstColumn <= lastColumn;
    }
    bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool operator==(const SheetRange&) const = default;
};

} // namespace quorvel::workbook
