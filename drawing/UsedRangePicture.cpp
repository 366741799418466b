/*
 * Turns a range of a sheet into a SheetLayout for drawing. Row and column pixel sizes come first,
 * and a range with too many cells or too large a picture is refused before any cell is laid out.
 * Each cell then gets a shared style through StyleTable, plus its formatted text, and General
 * numbers also get narrower forms. Merges touching the range are copied in range-relative
 * coordinates. DrawUsedRange and RenderUsedRange wrap the used range's layout as a SheetDrawing or
 * an image.
 */
#include "UsedRangePicture.h"

#include "ScreenFonts.h"
#include "SheetPicture.h"
#include "biff/SheetUnits.h"

#include "platform/ErrorReport.h"
#include "biff/Model.h"
#include "cells/numfmt/NumberFormat.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace quorvel::workbook {

namespace {

// Each indent level moves text by 10 points.
constexpr int kIndentPixelsPerLevel = 13;

CellFont FontOf(const Workbook& book, const Font& font)
{
    CellFont f;
    f.family = font.name;
    // Height is in twentieths of a point: 240 gives 12.0.
    f.pointSize = font.height / 20.0;
    f.bold = font.bold();
    f.italic = font.italic;
    f.underline = font.underline != 0;
    f.strikeOut = font.strikeout;
    f.color = book.colour(font.colour);
    return f;
}

BorderLine Border(const Workbook& book, int style, int colour)
{
    // Style values above 13 become 13, so the enum never holds a value past its last style.
    return BorderLine{BorderStyle(std::clamp(style, 0, 13)), book.colour(std::uint16_t(colour))};
}

CellStyle StyleOf(const Workbook& book, const CellFormat& xf)
{
    CellStyle s;
    s.font = FontOf(book, book.font(xf.fontIndex()));
    // The pattern is kept within 0-18 in the same way.
    s.fill.pattern = std::uint8_t(std::clamp(xf.fillPattern(), 0, 18));
    s.fill.foreground = book.colour(std::uint16_t(xf.patternColour()));
    s.fill.background = book.colour(std::uint16_t(xf.patternBackgroundColour()));
    s.left = Border(book, xf.leftBorder(), xf.leftBorderColour());
    s.right = Border(book, xf.rightBorder(), xf.rightBorderColour());
    s.top = Border(book, xf.topBorder(), xf.topBorderColour());
    s.bottom = Border(book, xf.bottomBorder(), xf.bottomBorderColour());
    s.horizontal = HorizontalAlignment(xf.horizontal());
    // Vertical alignment values above 4 become 4.
    s.vertical = VerticalAlignment(std::min(xf.vertical(), 4));
    s.wrap = xf.wrap();
    s.shrinkToFit = xf.shrinkToFit();
    // Turned text: 1-90 counterclockwise, 91-180 clockwise by the value less 90, 255 stacked.
    const int turn = xf.rotation();
    s.stacked = turn == 255;
    // For example, 45 stays 45, 135 becomes -45 (clockwise) and 255 is stacked with rotation 0;
    // 181-254 give 0.
    s.rotation = turn <= 90 ? turn : turn <= 180 ? 90 - turn : 0;
    // Level 2 gives 26 pixels.
    s.indentPixels = xf.indent() * kIndentPixelsPerLevel;
    return s;
}

// The forms a General number takes in a column too narrow for it: fewer decimals while the
// whole part fits, then scientific notation with fewer digits.
std::vector<QString> NarrowerGeneralForms(double value, const QString& shown, QLocale locale)
{
    // With no group separator, 1234567 has 7 characters, not 9, so more forms are shorter than the
    // shown text.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    std::vector<QString> forms;
    const auto add = [&](QString form) {
        // Only forms shorter than the shown text are kept, without duplicates and in the order
        // tried, so the widest come first; for 1234.5678 the list begins 1234.568, 1234.57,
        // 1234.6, 1235.
        if (form.size() < shown.size() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    const QString point = locale.decimalPoint();
    for (int decimals = 9; decimals >= 0; --decimals) {
        QString form = locale.toString(value, 'f', decimals);
        if (form.contains(point)) {
            // Trailing zeros are trimmed only after a decimal point, so 1200 keeps its zeros.
            while (form.endsWith(locale.zeroDigit()))
                form.chop(1);
            if (form.endsWith(point))
                form.chop(point.size());
        }
        // A nonzero value that rounds to plain 0, such as 0.0004 at 0 decimals, is skipped.
        if (form != locale.toString(0.0, 'f', 0) || value == 0)
            add(form);
    }
    // Scientific forms follow, with 5 down to 0 digits after the point.
    for (int digits = 5; digits >= 0; --digits)
        add(locale.toString(value, 'E', digits));
    return forms;
}

// Styles of the layout by cell format, made once per format.
class StyleTable {
public:
    StyleTable(const Workbook& book, SheetLayout& layout) : mBook(book), mLayout(layout) {}
    // Each distinct format is added to the layout once; later cells with that format reuse the
    // same style index.
    int styleOf(int format)
    {
        auto it = mStyles.find(format);
        if (it == mStyles.end())
            it = mStyles.emplace(format, mLayout.addStyle(StyleOf(mBook, mBook.cellFormat(std::uint16_t(format))))).first;
        return it->second;
    }

private:
    const Workbook& mBook;
    SheetLayout& mLayout;
    std::unordered_map<int, int> mStyles;
};

} // namespace

int ColumnUnitPixels(const Workbook& book)
{
    return MaxDigitWidth(FontOf(book, book.defaultFont()));
}

SheetLayout LayoutUsedRange(const Workbook& book, const Sheet& sheet, const QLocale& locale)
{
    return LayoutSheetRange(book, sheet, sheet.usedRange().value_or(SheetRange{}), locale);
}

SheetLayout LayoutSheetRange(const Workbook& book, const Sheet& sheet, const SheetRange& range, const QLocale& locale)
{
    const int firstRow = range.firstRow;
    const int lastRow = range.lastRow;
    const int firstColumn = range.firstColumn;
    const int lastColumn = range.lastColumn;
    // Bounds are inclusive: rows 3 to 7 give 5 rows.
    const int rows = lastRow - firstRow + 1;
    const int columns = lastColumn - firstColumn + 1;

    // Sizes first, so a used range too large to draw is refused before its cells are laid out.
    if ((long long)rows * columns > kMaxPictureCells)
        throw UserFacingError(QStringLiteral("The used range of sheet \"%1\" has too many cells for a picture (%2 rows "
                                             "by %3 columns; at most %4 million cells are drawn).")
                                  .arg(sheet.name)
                                  .arg(rows)
                                  .arg(columns)
                                  .arg(kMaxPictureCells / 1'000'000));
    // The column width unit is the widest digit of the workbook's default font.
    const int digit = ColumnUnitPixels(book);
    std::vector<int> widths(columns), heights(rows);
    std::vector<bool> hiddenColumns(columns), hiddenRows(rows);
    long long width = 0, height = 0;
    for (int c = 0; c < columns; ++c) {
        const ColumnInfo* info = sheet.column(firstColumn + c);
        widths[c] = ColumnPixels(sheet, firstColumn + c, digit);
        // A zero-width column counts as hidden, as a zero-height row does below; hidden ones keep
        // their slots but add nothing to the totals.
        hiddenColumns[c] = (info && info->hidden()) || widths[c] == 0;
        width += hiddenColumns[c] ? 0 : widths[c];
    }
    for (int r = 0; r < rows; ++r) {
        heights[r] = RowHeightPixels(sheet.rowHeight(firstRow + r));
        hiddenRows[r] = sheet.rowHidden(firstRow + r) || heights[r] == 0;
        height += hiddenRows[r] ? 0 : heights[r];
    }
    // Each total is checked with one more pixel; 1999 x 15999 becomes 2000 x 16000 = 32 million,
    // exactly the area limit, which still passes.
    if (width >= kMaxPictureSide || height >= kMaxPictureSide || (width + 1) * (height + 1) > kMaxPictureArea)
        throw UserFacingError(PictureTooLarge(sheet.name, width + 1, height + 1));

    SheetLayout layout(rows, columns);
    layout.showGridLines = sheet.showGridLines();
    if (const std::optional<std::uint16_t> grid = sheet.gridColour())
        layout.gridColor = book.colour(*grid);
    layout.columnWidths = std::move(widths);
    layout.rowHeights = std::move(heights);
    layout.hiddenColumns = std::move(hiddenColumns);
    layout.hiddenRows = std::move(hiddenRows);

    StyleTable styles(book, layout);
    for (int r = 0; r < rows; ++r) {
        const auto rowInfo = sheet.rows.find(firstRow + r);
        // An empty cell takes the row's format only when the row is marked formatted, otherwise
        // its column's.
        const bool rowFormatted = rowInfo != sheet.rows.end() && rowInfo->second.formatted();
        for (int c = 0; c < columns; ++c) {
            LayoutCell& cell = layout.cell(r, c);
            const Cell* stored = sheet.cell(firstRow + r, firstColumn + c);
            const int format = stored ? stored->format
                : rowFormatted        ? rowInfo->second.format
                                      : sheet.columnFormat(firstColumn + c);
            cell.style = styles.styleOf(format);
            // A cell with no stored record keeps its style but shows no text.
            if (!stored)
                continue;
            const CellValue value = sheet.value(book, firstRow + r, firstColumn + c);
            if (value.kind == CellValue::Kind::Empty)
                continue;
            // The number format comes from the stored cell's own format.
            const QString code = book.numberFormatCode(book.cellFormat(stored->format).numberFormat());
            const FormattedText shown = FormatCellValue(value, code, locale, book.dateMode1904);
            cell.text = shown.text;
            cell.kind = value.kind;
            // Narrower forms are made only under the General format, matched without regard to
            // case.
            if (value.kind == CellValue::Kind::Number && code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                cell.narrower = NarrowerGeneralForms(value.number, shown.text, locale);
            if (shown.color)
                cell.textColor = QColor::fromRgb(QRgb(*shown.color));
        }
    }

    for (const auto& m : sheet.merged) {
        // Merges wholly outside the range are skipped; those only partly inside are shifted as
        // they are, so their bounds can fall below 0 or past the last row or column.
        if (m.lastRow < firstRow || m.firstRow > lastRow || m.lastColumn < firstColumn || m.firstColumn > lastColumn)
            continue;
        layout.merges.push_back(CellRange{m.firstRow - firstRow, m.lastRow - firstRow, m.firstColumn - firstColumn,
                                          m.lastColumn - firstColumn});
    }
    return layout;
}

std::shared_ptr<const SheetDrawing> DrawUsedRange(const Workbook& book, const Sheet& sheet, const QLocale& locale)
{
    // The drawing is handed out as a shared pointer to const.
    return std::make_shared<const SheetDrawing>(LayoutUsedRange(book, sheet, locale));
}

QImage RenderUsedRange(const Workbook& book, const Sheet& sheet, const QLocale& locale)
{
    return RenderSheetPicture(*DrawUsedRange(book, sheet, locale));
}

} // namespace quorvel::workbook
