#pragma once

#include "cells/CellValue.h"
#include "cells/SheetRange.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace quorvel::workbook {

// Line styles of a cell border; the values are those of the .xls format.
enum class BorderStyle : std::uint8_t {
    None = 0,
    Thin = 1,
    Medium = 2,
    Dashed = 3,
    Dotted = 4,
    Thick = 5,
    Double = 6,
    Hair = 7,
    MediumDashed = 8,
    DashDot = 9,
    MediumDashDot = 10,
    DashDotDot = 11,
    MediumDashDotDot = 12,
    SlantedDashDot = 13,
};

struct BorderLine {
    BorderStyle style = BorderStyle::None;
    QColor color = Qt::black;
    bool operator==(const BorderLine&) const = default;
};

// Horizontal alignment; the values are those of the .xls format.
enum class HorizontalAlignment : std::uint8_t {
    General = 0, // numbers right, text left, booleans and errors centred
    Left = 1,
    Center = 2,
    Right = 3,
    Fill = 4, // the text repeated across the cell
    Justify = 5,
    CenterAcrossSelection = 6,
    Distributed = 7,
};

enum class VerticalAlignment : std::uint8_t {
    Top = 0,
    Center = 1,
    Bottom = 2,
    Justify = 3,
    Distributed = 4,
};

struct CellFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    bool operator==(const CellFont&) const = default;
};

// Fill patterns of the .xls format: 0 none, 1 solid, 2-18 the hatches and greys.
struct CellFill {
    std::uint8_t pattern = 0;
    QColor foreground = Qt::black; // the pattern's colour (the whole fill when solid)
    QColor background = Qt::white;
    bool operator==(const CellFill&) const = default;
};

struct CellStyle {
    CellFont font;
    CellFill fill;
    BorderLine left, top, right, bottom;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrap = false;
    bool shrinkToFit = false;
    int indentPixels = 0;
    int rotation = 0;     // degrees counterclockwise, -90 to 90
    bool stacked = false; // letters one under the other

    bool operator==(const CellStyle&) const = default;
};

// One cell as the picture shows it.
struct LayoutCell {
    QString text; // the displayed text, number format applied
    CellValue::Kind kind = CellValue::Kind::Empty;
    QColor textColor; // from the number format ("[Red]"); invalid: the font's colour
    int style = 0;    // index into SheetLayout::styles
    // Shorter forms of a number in the General format, longest first (fewer decimals, then
    // scientific), for a column too narrow for `text`; a number that fits none shows "###".
    std::vector<QString> narrower;
};

// Cells of the picture: rows and columns counted from its top-left cell.
using CellRange = SheetRange;

// Everything needed to draw a block of cells as a spreadsheet shows it at 100 %.
// Sizes are pixels at 96 dpi; a column's width and a row's height include the grid line
// at its right or bottom edge. The picture adds one pixel on the left and the top for the
// outer grid line, so it is (sum of widths + 1) x (sum of heights + 1) pixels.
class SheetLayout {
public:
    SheetLayout() : styles(1) {}
    SheetLayout(int rows, int columns, int columnWidth = 64, int rowHeight = 17);

    int rowCount() const { return int(rowHeights.size()); }
    int columnCount() const { return int(columnWidths.size()); }

    LayoutCell& cell(int row, int column) { return cells[std::size_t(row) * columnWidths.size() + column]; }
    const LayoutCell& cell(int row, int column) const
    {
        return cells[std::size_t(row) * columnWidths.size() + column];
    }
    const CellStyle& styleOf(int row, int column) const { return styles[cell(row, column).style]; }
    // The index of the style, added when no equal one is there yet.
    int addStyle(const CellStyle& style);

    // Pixel extent of a row or column; 0 when hidden.
    int columnWidth(int column) const { return hiddenColumns[column] ? 0 : columnWidths[column]; }
    int rowHeight(int row) const { return hiddenRows[row] ? 0 : rowHeights[row]; }

    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<bool> hiddenColumns;
    std::vector<bool> hiddenRows;
    std::vector<LayoutCell> cells; // row by row
    std::vector<CellStyle> styles; // styles[0] is the default
    std::vector<CellRange> merges;
    bool showGridLines = true;
    QColor gridColor = QColor(0xC0, 0xC0, 0xC0);
};

} // namespace quorvel::workbook
