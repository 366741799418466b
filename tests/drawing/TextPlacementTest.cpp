/*
 * Checks how PlaceTexts turns a sheet's cell texts into placements: how far text runs into empty
 * neighbours, when it needs a clip, how numbers that don't fit become shorter forms or hashes, and
 * how wrap, merge, fill, shrink-to-fit and General alignment change the result. Each test builds a
 * SheetLayout in memory, fills cells with Put, then calls Place, which builds a SheetGeometry and
 * StyleFonts from that same layout before placing the texts. Placed.at then finds the one
 * placement for a given cell.
 */
#include "drawing/SheetGeometry.h"
#include "drawing/StyleFonts.h"
#include "drawing/TextPlacement.h"

#include <gtest/gtest.h>

using namespace quorvel::workbook;

namespace {

using Kind = CellValue::Kind;

struct Placed {
    std::vector<TextPlacement> texts;
    // Linear search by row and column; it throws std::out_of_range when no placement exists for
    // the cell, so asking for an empty cell fails the test with an exception.
    const TextPlacement& at(int row, int column) const
    {
        for (const TextPlacement& t : texts)
            if (t.row == row && t.column == column)
                return t;
        throw std::out_of_range("no text placed there");
    }
};

// Geometry and fonts are built from the layout at call time, so changes made to the layout after a
// call are only seen by calling Place again.
Placed Place(const SheetLayout& layout)
{
    const SheetGeometry geometry(layout);
    StyleFonts fonts(layout);
    return Placed{PlaceTexts(layout, geometry, fonts)};
}

// Each call registers a new style through addStyle and stores the returned value in the cell; the
// default CellStyle has General alignment and no wrap.
void Put(SheetLayout& layout, int row, int column, const QString& text, Kind kind, CellStyle style = {})
{
    layout.cell(row, column).text = text;
    layout.cell(row, column).kind = kind;
    layout.cell(row, column).style = layout.addStyle(style);
}

TEST(TextPlacementSpan, ShortTextKeepsToItsCell)
{
    SheetLayout layout(1, 3);
    Put(layout, 0, 1, QStringLiteral("Mom"), Kind::Text);
    EXPECT_EQ(Place(layout).at(0, 1).span, (CellRange{0, 0, 1, 1}));
}

TEST(TextPlacementSpan, LongTextTakesOnlyTheNeighboursItNeeds)
{
    // Six columns, so a lastColumn below 5 shows the text stops once it has room instead of taking
    // every empty column to the row's end.
    SheetLayout layout(1, 6);
    Put(layout, 0, 0, QStringLiteral("Ryka Walking Shoes for the morning"), Kind::Text);
    const CellRange span = Place(layout).at(0, 0).span;
    EXPECT_EQ(span.firstColumn, 0);
    EXPECT_GE(span.lastColumn, 2);
    EXPECT_LT(span.lastColumn, 5);
}

TEST(TextPlacementSpan, StopsAtContentAndAtMergedAreas)
{
    SheetLayout layout(2, 6);
    const QString longText = QStringLiteral("Ryka Walking Shoes for the morning and the evening");
    Put(layout, 0, 0, longText, Kind::Text);
    Put(layout, 0, 2, QStringLiteral("x"), Kind::Text);
    Put(layout, 1, 0, longText, Kind::Text);
    layout.merges.push_back(CellRange{1, 1, 2, 3});
    // Row 0 stops at column 1 because column 2 holds "x"; row 1 stops at column 1 because the
    // merge {1,1,2,3} covers columns 2 and 3 of that row.
    const Placed placed = Place(layout);
    EXPECT_EQ(placed.at(0, 0).span.lastColumn, 1);
    EXPECT_EQ(placed.at(1, 0).span.lastColumn, 1);
}

TEST(TextPlacementClip, OnlyTextThatFitsItsOwnCellGoesWithoutAClip)
{
    SheetLayout layout(4, 6);
    Put(layout, 0, 0, QStringLiteral("Mom"), Kind::Text);
    Put(layout, 1, 0, QStringLiteral("Ryka Walking Shoes for the morning and the evening"), Kind::Text);
    Put(layout, 1, 1, QStringLiteral("x"), Kind::Text); // cuts the long text short
    CellStyle wrapped;
    wrapped.wrap = true;
    Put(layout, 2, 0, QStringLiteral("two words"), Kind::Text, wrapped);
    Put(layout, 3, 0, QStringLiteral("Ryka Walking Shoes"), Kind::Text); // spills: its end is where the clip is
    // Only the short text that fits its own cell is drawn unclipped; text cut short by a
    // neighbour, wrapped text and spilling text all need a clip.
    const Placed placed = Place(layout);
    EXPECT_FALSE(placed.at(0, 0).needsClip);
    EXPECT_TRUE(placed.at(1, 0).needsClip);
    EXPECT_TRUE(placed.at(2, 0).needsClip);
    EXPECT_TRUE(placed.at(3, 0).needsClip);
}

TEST(TextPlacementSpan, NumbersNeverSpillAndShowHashesWhenTooWide)
{
    SheetLayout layout(2, 3);
    layout.columnWidths = {30, 64, 64};
    Put(layout, 0, 0, QStringLiteral("$1,250.50"), Kind::Number);
    Put(layout, 1, 0, QStringLiteral("7"), Kind::Number);
    // Column 0 is 30 pixels, too narrow for "$1,250.50", so it becomes a run of hashes confined to
    // its cell; the single digit "7" fits and is shown unchanged.
    const Placed placed = Place(layout);
    EXPECT_EQ(placed.at(0, 0).span, (CellRange{0, 0, 0, 0}));
    EXPECT_FALSE(placed.at(0, 0).text.isEmpty());
    EXPECT_EQ(placed.at(0, 0).text, QString(placed.at(0, 0).text.size(), QLatin1Char('#')));
    EXPECT_EQ(placed.at(1, 0).text, QStringLiteral("7"));
}

TEST(TextPlacementSpan, WrappedAndMergedTextDoNotSpill)
{
    SheetLayout layout(2, 4);
    CellStyle wrap;
    wrap.wrap = true;
    const QString longText = QStringLiteral("A present for every person on the list");
    Put(layout, 0, 0, longText, Kind::Text, wrap);
    Put(layout, 1, 0, longText, Kind::Text);
    layout.merges.push_back(CellRange{1, 1, 0, 1});
    // The wrapped cell stays in its own cell and carries Qt::TextWordWrap; the merged cell's span
    // is exactly its merge range.
    const Placed placed = Place(layout);
    EXPECT_EQ(placed.at(0, 0).span, (CellRange{0, 0, 0, 0}));
    EXPECT_TRUE(placed.at(0, 0).flags & Qt::TextWordWrap);
    EXPECT_EQ(placed.at(1, 0).span, (CellRange{1, 1, 0, 1}));
}

TEST(TextPlacementSpan, FillRepeatsTheTextAcrossTheCell)
{
    SheetLayout layout(1, 2);
    CellStyle fill;
    fill.horizontal = HorizontalAlignment::Fill;
    Put(layout, 0, 0, QStringLiteral("*"), Kind::Text, fill);
    const TextPlacement t = Place(layout).at(0, 0);
    EXPECT_GT(t.text.size(), 5);
    EXPECT_EQ(t.text, QString(t.text.size(), QLatin1Char('*')));
    EXPECT_EQ(t.span, (CellRange{0, 0, 0, 0}));
}

TEST(TextPlacementAlignment, GeneralDependsOnTheKindOfValue)
{
    const CellStyle general;
    LayoutCell cell;
    cell.kind = Kind::Number;
    EXPECT_EQ(EffectiveAlignment(cell, general), HorizontalAlignment::Right);
    cell.kind = Kind::Text;
    EXPECT_EQ(EffectiveAlignment(cell, general), HorizontalAlignment::Left);
    cell.kind = Kind::Boolean;
    EXPECT_EQ(EffectiveAlignment(cell, general), HorizontalAlignment::Center);
    cell.kind = Kind::Error;
    EXPECT_EQ(EffectiveAlignment(cell, general), HorizontalAlignment::Center);
    CellStyle left;
    left.horizontal = HorizontalAlignment::Left;
    cell.kind = Kind::Number;
    EXPECT_EQ(EffectiveAlignment(cell, left), HorizontalAlignment::Left);
}

} // namespace

namespace {

TEST(TextPlacementNarrowNumbers, TakesTheLongestShorterFormThatFits)
{
    // The narrower forms are listed from longest to shortest; at 60 pixels the test expects
    // "1234568", and at 40 pixels none is accepted and hashes are shown.
    SheetLayout layout(1, 1);
    layout.columnWidths = {60};
    LayoutCell& cell = layout.cell(0, 0);
    cell.text = QStringLiteral("1234567.891");
    cell.kind = CellValue::Kind::Number;
    cell.narrower = {QStringLiteral("1234567.89"), QStringLiteral("1234567.9"), QStringLiteral("1234568"),
                     QStringLiteral("1.2E+06")};
    EXPECT_EQ(Place(layout).at(0, 0).text, QStringLiteral("1234568"));
    layout.columnWidths = {40};
    // Place is called again so the geometry is rebuilt from the 40-pixel width.
    const QString shown = Place(layout).at(0, 0).text;
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, QString(shown.size(), QLatin1Char('#')));
}

} // namespace

namespace {

TEST(TextPlacementShrink, TextThatShrinksToFitGetsASmallerFontAndStaysInItsCell)
{
    SheetLayout layout(1, 3);
    CellStyle shrink;
    shrink.shrinkToFit = true;
    Put(layout, 0, 0, QStringLiteral("A present for every person on the list"), Kind::Text, shrink);
    // The long text in a default-width column is drawn at a scale between 0 and 0.5 and does not
    // spill; short text in a 400-pixel column keeps scale 1, so shrinking does not enlarge.
    const TextPlacement t = Place(layout).at(0, 0);
    EXPECT_LT(t.fontScale, 0.5);
    EXPECT_GT(t.fontScale, 0);
    EXPECT_EQ(t.span, (CellRange{0, 0, 0, 0}));

    SheetLayout roomy(1, 1);
    roomy.columnWidths = {400};
    Put(roomy, 0, 0, QStringLiteral("Mom"), Kind::Text, shrink);
    EXPECT_EQ(Place(roomy).at(0, 0).fontScale, 1);
}

} // namespace
