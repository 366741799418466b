/*
 * Finds numbers that the sheet's laid-out picture shows as hashes because their column is too
 * narrow, and widens those columns through SetColumnWidth. The layout, geometry and fonts are
 * built once for the range, and PlaceTexts gives the text each cell actually shows. The widest
 * need of each column is gathered before any width is set, so a column changes at most once.
 */
#include "NumberColumnFit.h"

#include "drawing/SheetGeometry.h"
#include "biff/SheetUnits.h"
#include "drawing/StyleFonts.h"
#include "drawing/TextPlacement.h"
#include "drawing/UsedRangePicture.h"

#include "engine/SheetEditing.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

// The widest column a workbook holds: 255 characters.
constexpr int kMaxColumnWidth = 255 * 256;

bool AllHashes(const QString& text)
{
    // Empty text does not count as hashes.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('#'); });
}

bool MergedAcrossColumns(const Sheet& sheet, int row, int column)
{
    return std::any_of(sheet.merged.begin(), sheet.merged.end(), [&](const SheetRange& m) {
        // A merge inside one column does not stop widening; only merges spanning several columns
        // do.
        return m.contains(row, column) && m.firstColumn != m.lastColumn;
    });
}

} // namespace

int ColumnWidthForPixels(int pixels, int maxDigitWidth)
{
    // With mdw at least 1 there is no division by zero. For example, 64 pixels at a 7-pixel digit
    // gives ceil(16384/7) = 2341, less 128/7 = 18, so 2323.
    const int mdw = std::max(1, maxDigitWidth);
    // The smallest width whose pixels (ColumnWidthPixels) reach the wanted ones.
    const int width = int(((long long)pixels * 256 + mdw - 1) / mdw) - 128 / mdw;
    // Few pixels can make the result negative (0 pixels gives -18), and the clamp lifts that to 0.
    return std::clamp(width, 0, kMaxColumnWidth);
}

bool WidenColumnsForNumbers(const Workbook& book, Sheet& sheet, const SheetRange& range, const QLocale& locale)
{
    const SheetLayout layout = LayoutSheetRange(book, sheet, range, locale);
    const SheetGeometry geometry(layout);
    StyleFonts fonts(layout);
    std::vector<int> needed(std::size_t(layout.columnCount()), 0);
    for (const TextPlacement& p : PlaceTexts(layout, geometry, fonts)) {
        const LayoutCell& cell = layout.cell(p.row, p.column);
        // Only numbers cut down to pure hashes are measured; a number shown in full, or shortened
        // some other way, is skipped.
        if (cell.kind != CellValue::Kind::Number || p.text == cell.text || !AllHashes(p.text)
            || MergedAcrossColumns(sheet, range.firstRow + p.row, range.firstColumn + p.column))
            continue;
        const int indent = layout.styles[cell.style].indentPixels;
        // The text, the padding each side of it and the grid line.
        const int pixels = fonts.textWidth(cell.style, cell.text) + 2 * kTextPadding + indent + 1;
        // The widest number in the column decides its width.
        needed[std::size_t(p.column)] = std::max(needed[std::size_t(p.column)], pixels);
    }
    const int digit = ColumnUnitPixels(book);
    bool changed = false;
    for (int c = 0; c < layout.columnCount(); ++c) {
        // Hidden columns, and columns already at least as wide as needed, are left alone.
        if (needed[std::size_t(c)] <= layout.columnWidths[std::size_t(c)] || layout.hiddenColumns[std::size_t(c)])
            continue;
        // The pixel need becomes a width in the book's digit units; c is mapped back to its sheet
        // column.
        SetColumnWidth(sheet, range.firstColumn + c, ColumnWidthForPixels(needed[std::size_t(c)], digit));
        changed = true;
    }
    return changed;
}

} // namespace quorvel::workbook
