/*
 * Checks the bitmap RenderSheetPicture draws from a SheetLayout: its size, grid lines, merged
 * areas, text spilling into neighbours, alignment and borders. Each test probes pixels at computed
 * coordinates. A layout defaults to 64-pixel columns and 17-pixel rows, which every coordinate
 * below relies on: x = 64 is the first vertical grid line and y = 17 the first horizontal one.
 * Text is drawn in the probe's ink colour so InkBounds can tell it apart from grid, border and
 * fill colours. SheetGeometry supplies cell interiors so the probes skip grid lines.
 */
#include "PictureProbe.h"

#include "platform/ErrorReport.h"
#include "drawing/SheetGeometry.h"
#include "drawing/SheetPicture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel::workbook;
using namespace picture_probe;

namespace {

using Kind = CellValue::Kind;

// A default style except for the ink colour, so HasInk finds the text.
CellStyle InkStyle()
{
    CellStyle style;
    style.font.color = kInk;
    return style;
}

// Each call adds the style to the layout and stores the returned index in the cell.
void Put(SheetLayout& layout, int row, int column, const QString& text, Kind kind = Kind::Text,
         const CellStyle& style = InkStyle())
{
    LayoutCell& cell = layout.cell(row, column);
    cell.text = text;
    cell.kind = kind;
    cell.style = layout.addStyle(style);
}

// Styles a cell without giving it text, so it still counts as empty for spilling but draws its
// fill and borders.
void Format(SheetLayout& layout, int row, int column, const CellStyle& style)
{
    layout.cell(row, column).style = layout.addStyle(style);
}

// The light grey of grid lines as the picture draws them.
const QColor kGrid(0xC0, 0xC0, 0xC0);

// ---------------------------------------------------------------------------------------------
// Size and grid

TEST(SheetPictureSize, IsTheSumOfColumnWidthsAndRowHeightsPlusTheOuterGridLine)
{
    SheetLayout layout(3, 4);
    layout.columnWidths = {64, 100, 30, 12};
    layout.rowHeights = {17, 20, 34};
    const QImage image = RenderSheetPicture(layout);
    // 64 + 100 + 30 + 12 = 206, plus the closing line at the right edge, gives 207.
    EXPECT_EQ(image.width(), 64 + 100 + 30 + 12 + 1);
    EXPECT_EQ(image.height(), 17 + 20 + 34 + 1);
}

TEST(SheetPictureSize, LeavesHiddenRowsAndColumnsOut)
{
    SheetLayout layout(3, 3);
    // Indexed by column and by row; hiding one of three columns leaves 2 × 64 + 1 = 129 pixels of
    // width.
    layout.hiddenColumns[1] = true;
    layout.hiddenRows[0] = true;
    const QImage image = RenderSheetPicture(layout);
    EXPECT_EQ(image.width(), 2 * 64 + 1);
    EXPECT_EQ(image.height(), 2 * 17 + 1);
}

TEST(SheetPictureSize, RefusesAPictureTooLargeToDraw)
{
    // The constructor takes rows, then columns: 3000 rows of 17 pixels make 51,001 pixels of
    // height, which is refused with a UserFacingError.
    SheetLayout layout(3000, 2);
    EXPECT_THROW(RenderSheetPicture(layout), quorvel::UserFacingError);
}

TEST(SheetPictureGrid, DrawsLightLinesAtCellEdgesWhenTheSheetShowsThem)
{
    SheetLayout layout(2, 2);
    const QImage image = RenderSheetPicture(layout);
    // Vertical lines at x = 0, 64 and 128 bound both columns; y = 17 is the line under row 0.
    EXPECT_EQ(At(image, 0, 5), kGrid);
    EXPECT_EQ(At(image, 64, 5), kGrid);
    EXPECT_EQ(At(image, 128, 5), kGrid);
    EXPECT_EQ(At(image, 30, 17), kGrid);
    // Inside cell (0,0) the picture is white.
    EXPECT_EQ(At(image, 30, 10), QColor(Qt::white));

    layout.showGridLines = false;
    const QImage plain = RenderSheetPicture(layout);
    EXPECT_EQ(At(plain, 64, 5), QColor(Qt::white));
    EXPECT_EQ(At(plain, 30, 17), QColor(Qt::white));
}

TEST(SheetPictureGrid, FillsCoverTheGridLinesAroundTheirCell)
{
    SheetLayout layout(3, 3);
    CellStyle yellow;
    yellow.fill.pattern = 1;
    yellow.fill.foreground = QColor(255, 255, 0);
    // Cell (1,1) spans x 64..128 and y 17..34, and its fill covers the lines on all four of its
    // sides.
    Format(layout, 1, 1, yellow);
    const QImage image = RenderSheetPicture(layout);
    EXPECT_EQ(At(image, 64 + 30, 17 + 8), QColor(255, 255, 0));
    EXPECT_EQ(At(image, 64, 17 + 8), QColor(255, 255, 0));
    EXPECT_EQ(At(image, 128, 17 + 8), QColor(255, 255, 0));
    EXPECT_EQ(At(image, 64 + 30, 34), QColor(255, 255, 0));
    // y = 42 lies in row 2, which the fill does not reach.
    EXPECT_EQ(At(image, 64 + 30, 17 + 17 + 8), QColor(Qt::white));
}

// ---------------------------------------------------------------------------------------------
// Merged areas

TEST(SheetPictureMerge, DrawsAMergedAreaAsOneCell)
{
    // Two merged 64-pixel columns look exactly like one column of 128 pixels.
    SheetLayout merged(2, 3);
    // CellRange is first row, last row, first column, last column: here row 0, columns 0 and 1.
    merged.merges.push_back(CellRange{0, 0, 0, 1});
    CellStyle centred = InkStyle();
    centred.horizontal = HorizontalAlignment::Center;
    centred.fill.pattern = 1;
    centred.fill.foreground = QColor(200, 230, 200);
    centred.bottom.style = BorderStyle::Thin;
    Put(merged, 0, 0, QStringLiteral("Family"), Kind::Text, centred);
    // Both cells of the merge carry the same style.
    for (int c = 0; c < 2; ++c)
        merged.cell(0, c).style = merged.cell(0, 0).style;

    SheetLayout single(2, 2);
    single.columnWidths = {128, 64};
    Put(single, 0, 0, QStringLiteral("Family"), Kind::Text, centred);

    // The first row only: the second row keeps the grid line between the columns.
    const QRect firstRow(0, 0, 3 * 64 + 1, 18);
    // Both pictures are 193 pixels wide (3 × 64 + 1 and 128 + 64 + 1); 18 pixels take in row 0 and
    // the line under it.
    EXPECT_EQ(RenderSheetPicture(merged).copy(firstRow), RenderSheetPicture(single).copy(firstRow));
}

TEST(SheetPictureMerge, IgnoresTheContentOfCoveredCells)
{
    SheetLayout layout(2, 2);
    // Cell (1,1) lies inside the merge anchored at (0,0), so text put there must change nothing.
    layout.merges.push_back(CellRange{0, 1, 0, 1});
    Put(layout, 0, 0, QStringLiteral("Top"));
    const QImage expected = RenderSheetPicture(layout);
    Put(layout, 1, 1, QStringLiteral("Hidden under the merge"));
    EXPECT_EQ(RenderSheetPicture(layout), expected);
}

TEST(SheetPictureMerge, KeepsTextInsideTheMergedArea)
{
    SheetLayout layout(1, 4);
    layout.merges.push_back(CellRange{0, 0, 1, 2});
    Put(layout, 0, 1, QStringLiteral("A very long title that cannot fit in two columns at all"));
    const QImage image = RenderSheetPicture(layout);
    // The merge covers columns 1 and 2, x 64..192; its interior starts at x = 65 and is 127 pixels
    // wide.
    EXPECT_TRUE(HasInk(image, QRect(65, 1, 127, 16)));
    EXPECT_FALSE(HasInk(image, QRect(0, 0, 64, 18)));
    EXPECT_FALSE(HasInk(image, QRect(193, 0, 64, 18)));
}

TEST(SheetPictureMerge, DropsOverlappingAndOutOfRangeAreas)
{
    SheetLayout layout(3, 3);
    // The second area overlaps the first at (1,1); the third reaches row 9 of a three-row layout
    // and, cut to the layout, covers the single cell (2,0).
    layout.merges = {CellRange{0, 1, 0, 1}, CellRange{1, 2, 1, 2}, CellRange{2, 9, 0, 0}};
    const SheetGeometry geometry(layout);
    ASSERT_EQ(geometry.merges().size(), 1u);
    EXPECT_EQ(geometry.merges()[0], (CellRange{0, 1, 0, 1}));
    EXPECT_EQ(geometry.mergeAt(2, 0), -1) << "a merge clipped to one cell is no merge";
    EXPECT_EQ(geometry.mergeAt(2, 2), -1);
}

// ---------------------------------------------------------------------------------------------
// Text spilling into neighbours

const QString kLong = QStringLiteral("Gardening, homemade crafts and long walks");

// The interior of one cell, without its grid lines, so probes do not count line pixels.
QRect Column(const SheetLayout& layout, int column, int row = 0)
{
    const SheetGeometry g(layout);
    return g.interior(CellRange{row, row, column, column});
}

TEST(SheetPictureOverflow, LeftAlignedTextRunsIntoEmptyCellsToTheRight)
{
    SheetLayout layout(1, 5);
    Put(layout, 0, 1, kLong);
    const QImage image = RenderSheetPicture(layout);
    EXPECT_TRUE(HasInk(image, Column(layout, 2)));
    EXPECT_FALSE(HasInk(image, Column(layout, 0)));
    // x = 128 is the line between columns 1 and 2, which the spilled text covers.
    EXPECT_EQ(At(image, 128, 8), QColor(Qt::white)) << "no grid line under the spilled text";
}

TEST(SheetPictureOverflow, StopsAtANeighbourWithContent)
{
    SheetLayout layout(1, 5);
    Put(layout, 0, 1, kLong);
    CellStyle black;
    black.horizontal = HorizontalAlignment::Right;
    // Not in ink colour, so any ink found in column 3 can only be text spilled from column 1.
    Put(layout, 0, 3, QStringLiteral("1"), Kind::Number, black);
    const QImage image = RenderSheetPicture(layout);
    EXPECT_TRUE(HasInk(image, Column(layout, 2)));
    EXPECT_FALSE(HasInk(image, Column(layout, 3)));
    EXPECT_FALSE(HasInk(image, Column(layout, 4)));
    // x = 192 is the line between columns 2 and 3.
    EXPECT_EQ(At(image, 192, 8), kGrid) << "the grid line before the filled neighbour stays";
}

TEST(SheetPictureOverflow, RunsOverAnEmptyCellThatIsOnlyFilled)
{
    SheetLayout layout(1, 4);
    Put(layout, 0, 0, kLong);
    CellStyle grey;
    grey.fill.pattern = 1;
    grey.fill.foreground = QColor(230, 230, 230);
    // A fill alone does not stop the text from column 0 spilling into column 1.
    Format(layout, 0, 1, grey);
    EXPECT_TRUE(HasInk(RenderSheetPicture(layout), Column(layout, 1)));
}

TEST(SheetPictureOverflow, AlignedTextRunsAwayFromTheSideItIsAlignedTo)
{
    struct Case {
        const char* what;
        HorizontalAlignment alignment;
        int column;               // of the text, in a row of five empty cells
        std::vector<int> inked;   // the neighbours it runs into
        std::vector<int> clear;   // those it leaves alone
    };
    // Right-aligned text at column 3 spills left into column 2, never into column 4; centred text
    // at column 2 reaches both columns 1 and 3.
    const Case cases[] = {
        {"right-aligned text runs to the left", HorizontalAlignment::Right, 3, {2}, {4}},
        {"centred text runs both ways", HorizontalAlignment::Center, 2, {1, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetLayout layout(1, 5);
        CellStyle aligned = InkStyle();
        aligned.horizontal = c.alignment;
        Put(layout, 0, c.column, kLong, Kind::Text, aligned);
        const QImage image = RenderSheetPicture(layout);
        for (int column : c.inked)
            EXPECT_TRUE(HasInk(image, Column(layout, column))) << "column " << column;
        for (int column : c.clear)
            EXPECT_FALSE(HasInk(image, Column(layout, column))) << "column " << column;
    }
}

TEST(SheetPictureOverflow, WrappedTextStaysInItsCellOnSeveralLines)
{
    SheetLayout layout(1, 3);
    // A 60-pixel row gives the wrapped text room for several lines.
    layout.rowHeights = {60};
    CellStyle wrapped = InkStyle();
    wrapped.wrap = true;
    wrapped.vertical = VerticalAlignment::Top;
    Put(layout, 0, 1, kLong, Kind::Text, wrapped);
    const QImage image = RenderSheetPicture(layout);
    const QRect ink = InkBounds(image, image.rect());
    EXPECT_TRUE(Column(layout, 1).contains(ink));
    // More than 30 pixels of ink means the text occupies more than two 17-pixel lines.
    EXPECT_GT(ink.height(), 30) << "more than two lines";
}

TEST(SheetPictureOverflow, ClipsTextAtTheRowEdges)
{
    SheetLayout layout(3, 1);
    // Row 1 is only 6 pixels tall, so 20-point text overflows it and must be cut at both its
    // edges.
    layout.rowHeights = {17, 6, 17};
    CellStyle big = InkStyle();
    big.font.pointSize = 20;
    Put(layout, 1, 0, QStringLiteral("Big"), Kind::Text, big);
    const QImage image = RenderSheetPicture(layout);
    EXPECT_FALSE(HasInk(image, Column(layout, 0, 0)));
    EXPECT_FALSE(HasInk(image, Column(layout, 0, 2)));
    EXPECT_TRUE(HasInk(image, Column(layout, 0, 1)));
}

// ---------------------------------------------------------------------------------------------
// Alignment

TEST(SheetPictureAlignment, GeneralPutsNumbersRightTextLeftAndBooleansInTheMiddle)
{
    SheetLayout layout(3, 1);
    layout.columnWidths = {200};
    // Kind, not style, decides the side of a General cell.
    Put(layout, 0, 0, QStringLiteral("89"), Kind::Number);
    Put(layout, 1, 0, QStringLiteral("Mom"), Kind::Text);
    Put(layout, 2, 0, QStringLiteral("TRUE"), Kind::Boolean);
    const QImage image = RenderSheetPicture(layout);
    const QRect number = InkBounds(image, Column(layout, 0, 0));
    const QRect text = InkBounds(image, Column(layout, 0, 1));
    const QRect boolean = InkBounds(image, Column(layout, 0, 2));
    // In a 200-pixel column, the number's ink starts past 150, the text ends before 50, and the
    // boolean centres within 3 pixels of 100.
    EXPECT_GT(number.left(), 150);
    EXPECT_LT(text.right(), 50);
    EXPECT_NEAR(boolean.center().x(), 100, 3);
}

TEST(SheetPictureAlignment, VerticalAlignmentMovesTextInATallRow)
{
    SheetLayout layout(1, 3);
    layout.rowHeights = {60};
    for (int c = 0; c < 3; ++c) {
        CellStyle style = InkStyle();
        // The casts of 0, 1 and 2 give the three alignments in turn.
        style.vertical = VerticalAlignment(c); // top, centre, bottom
        Put(layout, 0, c, QStringLiteral("x"), Kind::Text, style);
    }
    const QImage image = RenderSheetPicture(layout);
    const QRect top = InkBounds(image, Column(layout, 0));
    const QRect middle = InkBounds(image, Column(layout, 1));
    const QRect bottom = InkBounds(image, Column(layout, 2));
    // In a 60-pixel row, top text ends above y = 20, centred text sits near 30, and bottom text
    // starts below 40.
    EXPECT_LT(top.bottom(), 20);
    EXPECT_NEAR(middle.center().y(), 30, 4);
    EXPECT_GT(bottom.top(), 40);
}

TEST(SheetPictureAlignment, CentreAcrossSelectionCentresOverTheEmptyCellsToTheRight)
{
    SheetLayout layout(1, 4);
    CellStyle across = InkStyle();
    across.horizontal = HorizontalAlignment::CenterAcrossSelection;
    // Columns 1 and 2 are empty but share the style and column 3 does not, so the text centres
    // over x 0..192, at 96.
    Put(layout, 0, 0, QStringLiteral("Gifts"), Kind::Text, across);
    Format(layout, 0, 1, across);
    Format(layout, 0, 2, across);
    const QImage image = RenderSheetPicture(layout);
    EXPECT_NEAR(InkBounds(image, image.rect()).center().x(), 96, 3);
}

TEST(SheetPictureAlignment, TurnedAndStackedTextRunsDownTheCell)
{
    // 90 and −90 turn the text, and 0 with stacked sets letters one under another; each must stay
    // inside the 30-pixel column and be more than twice as tall as it is wide.
    for (const int rotation : {90, -90, 0}) {
        SheetLayout layout(1, 3);
        layout.columnWidths = {64, 30, 64};
        layout.rowHeights = {120};
        CellStyle turned = InkStyle();
        turned.rotation = rotation;
        turned.stacked = rotation == 0;
        Put(layout, 0, 1, QStringLiteral("Family"), Kind::Text, turned);
        const QImage image = RenderSheetPicture(layout);
        const QRect ink = InkBounds(image, image.rect());
        EXPECT_GT(ink.height(), 2 * ink.width()) << rotation;
        EXPECT_TRUE(Column(layout, 1).contains(ink)) << rotation;
    }
}

// ---------------------------------------------------------------------------------------------
// Borders

CellStyle Bordered(BorderStyle style, QColor color = Qt::black)
{
    // Only a bottom border, so the probes look at the horizontal line under row 0.
    CellStyle s;
    s.bottom = BorderLine{style, color};
    return s;
}

TEST(SheetPictureBorders, ThinBorderReplacesTheGridLine)
{
    SheetLayout layout(3, 3);
    // The bottom border of cell (0,1) lies on y = 17 between x = 64 and 128; x = 96 is its middle.
    Format(layout, 0, 1, Bordered(BorderStyle::Thin, Qt::red));
    const QImage image = RenderSheetPicture(layout);
    EXPECT_EQ(At(image, 96, 17), QColor(Qt::red));
    EXPECT_EQ(At(image, 96, 16), QColor(Qt::white));
    EXPECT_EQ(At(image, 96, 18), QColor(Qt::white));
    // Column 0 keeps its grid line.
    EXPECT_EQ(At(image, 30, 17), kGrid);
}

TEST(SheetPictureBorders, ThicknessFollowsTheLineStyle)
{
    const auto thicknessOf = [](BorderStyle style) {
        SheetLayout layout(3, 3);
        Format(layout, 0, 1, Bordered(style));
        const QImage image = RenderSheetPicture(layout);
        int dark = 0;
        // Counts black pixels from y = 12 to 23 across the line at y = 17.
        for (int y = 12; y < 24; ++y)
            dark += At(image, 96, y) == QColor(Qt::black) ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(thicknessOf(BorderStyle::Thin), 1);
    EXPECT_EQ(thicknessOf(BorderStyle::Medium), 2);
    EXPECT_EQ(thicknessOf(BorderStyle::Thick), 3);
    // Double counts two: its two strokes, without the gap between them.
    EXPECT_EQ(thicknessOf(BorderStyle::Double), 2);
}

TEST(SheetPictureBorders, DoubleLineHasAGapBetweenItsStrokes)
{
    SheetLayout layout(3, 3);
    Format(layout, 0, 1, Bordered(BorderStyle::Double));
    const QImage image = RenderSheetPicture(layout);
    // The strokes sit one pixel above and below the grid line, which stays white.
    EXPECT_EQ(At(image, 96, 16), QColor(Qt::black));
    EXPECT_EQ(At(image, 96, 17), QColor(Qt::white));
    EXPECT_EQ(At(image, 96, 18), QColor(Qt::black));
}

TEST(SheetPictureBorders, DottedAndDashedLinesAreBroken)
{
    for (BorderStyle style : {BorderStyle::Dotted, BorderStyle::Dashed, BorderStyle::Hair, BorderStyle::MediumDashed}) {
        SheetLayout layout(3, 3);
        Format(layout, 0, 1, Bordered(style));
        const QImage image = RenderSheetPicture(layout);
        int dark = 0;
        // x from 66 to 126 keeps clear of the corners at 64 and 128, leaving 61 pixels.
        for (int x = 66; x < 127; ++x)
            dark += At(image, x, 17) == QColor(Qt::black) ? 1 : 0;
        // A broken line has some but not all of those 61 pixels black.
        EXPECT_GT(dark, 10) << int(style);
        EXPECT_LT(dark, 60) << int(style);
    }
}

TEST(SheetPictureBorders, MergedAreaShowsOnlyItsOuterEdges)
{
    SheetLayout layout(3, 4);
    // Rows 0 and 1, columns 1 and 2: x 64..192, y 0..34.
    layout.merges.push_back(CellRange{0, 1, 1, 2});
    CellStyle boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = BorderLine{BorderStyle::Thin, Qt::black};
    for (int r = 0; r <= 1; ++r)
        for (int c = 1; c <= 2; ++c)
            Format(layout, r, c, boxed);
    const QImage image = RenderSheetPicture(layout);
    // The left edge at x = 64, the right at 192 and the bottom at y = 34 are drawn.
    EXPECT_EQ(At(image, 64, 25), QColor(Qt::black));
    EXPECT_EQ(At(image, 192, 25), QColor(Qt::black));
    EXPECT_EQ(At(image, 100, 34), QColor(Qt::black));
    // The inner lines at x = 128 and y = 17 are not drawn, although every covered cell has a thin
    // border on all four sides.
    EXPECT_EQ(At(image, 128, 10), QColor(Qt::white)) << "no line inside the merged area";
    EXPECT_EQ(At(image, 100, 17), QColor(Qt::white)) << "no line inside the merged area";
}

} // namespace

namespace {

TEST(SheetPictureBorders, ThickLinesOnThePictureEdgeShowWhole)
{
    // One cell, so the picture is 65 × 18 pixels.
    SheetLayout layout(1, 1);
    CellStyle boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = BorderLine{BorderStyle::Thick, Qt::black};
    layout.cell(0, 0).style = layout.addStyle(boxed);
    const QImage image = RenderSheetPicture(layout);
    // A thick line is three pixels, grown inward at each edge (x 0..2 and 62..64, y 0..2 and
    // 15..17), so none of it falls outside the picture.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(image, i, 8), QColor(Qt::black)) << i;
        EXPECT_EQ(At(image, 64 - i, 8), QColor(Qt::black)) << i;
        EXPECT_EQ(At(image, 30, i), QColor(Qt::black)) << i;
        EXPECT_EQ(At(image, 30, 17 - i), QColor(Qt::black)) << i;
    }
    // The middle of the cell is untouched.
    EXPECT_EQ(At(image, 30, 8), QColor(Qt::white));
}

} // namespace
