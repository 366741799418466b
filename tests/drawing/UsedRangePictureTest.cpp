/*
 * Tests the path from an .xls file to a sheet picture: a workbook written by an external script is
 * read with ReadCompoundFile and ReadWorkbookStream, the used range of its first sheet is laid out
 * with LayoutUsedRange, and the layout is drawn with RenderSheetPicture. The fixture does this
 * once for the suite; tests check the layout's sizes, texts, colours, fonts, merges and grid
 * settings, and sample picture pixels for fills, borders and spilled text. Shown numbers are
 * compared with LibreOffice's conversion of the same file. Workbooks built in memory cover the
 * empty sheet and the size bounds at which layout and rendering throw UserFacingError.
 */
#include "OfficeOracle.h"
#include "PictureProbe.h"

#include "biff/BiffReader.h"
#include "biff/CompoundFile.h"
#include "biff/Model.h"
#include "drawing/ScreenFonts.h"
#include "drawing/SheetGeometry.h"
#include "drawing/SheetPicture.h"
#include "biff/SheetUnits.h"
#include "drawing/UsedRangePicture.h"

#include "platform/ErrorReport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::workbook;
using namespace picture_probe;

namespace {

// Passed to each LayoutUsedRange call here, so the expected texts are those of US English
// formatting whatever the machine's locale.
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);

// The workbook python3-xlwt writes with tests/drawing/make_formatted_workbook.py, read by the
// engine once for all tests of the suite.
class FormattedWorkbook : public ::testing::Test {
protected:
    // A generation failure is kept in sProblem instead of asserted, and SetUp fails each test with
    // that message; the objects are held through raw pointers and freed in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        sFolder = new QTemporaryDir;
        sPath = sFolder->filePath(QStringLiteral("formatted.xls"));
        sProblem = picture_oracle::MakeFormattedWorkbook(sPath);
        if (!sProblem.isEmpty())
            return;
        const CompoundFile file = ReadCompoundFile(sPath);
        // The reader returns a unique_ptr; release hands ownership to sBook so the object outlives
        // this function until TearDownTestSuite.
        sBook = ReadWorkbookStream(file.workbook).release();
        sLayout = new SheetLayout(LayoutUsedRange(*sBook, *sBook->sheets.front(), kUsEnglish));
        sPicture = new QImage(RenderSheetPicture(*sLayout));
    }
    static void TearDownTestSuite()
    {
        // Deleted in reverse order of creation, and the pointers reset so nothing points at freed
        // objects between suites.
        delete sPicture;
        delete sLayout;
        delete sBook;
        delete sFolder;
        sPicture = nullptr;
        sLayout = nullptr;
        sBook = nullptr;
        sFolder = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sProblem.isEmpty()) << sProblem.toStdString(); }

    static const SheetLayout& layout() { return *sLayout; }
    static const QImage& picture() { return *sPicture; }
    // Builds a fresh SheetGeometry on each call and returns the interior rectangle of the single
    // cell.
    static QRect interior(int row, int column) { return SheetGeometry(*sLayout).interior(CellRange{row, row, column, column}); }

    static inline QTemporaryDir* sFolder = nullptr;
    static inline QString sPath;
    static inline QString sProblem;
    static inline Workbook* sBook = nullptr;
    static inline SheetLayout* sLayout = nullptr;
    static inline QImage* sPicture = nullptr;
};

// Thirteen rows by seven columns: the smallest range holding every cell record the script wrote.
TEST_F(FormattedWorkbook, UsedRangeCoversEveryCellRecord)
{
    EXPECT_EQ(layout().rowCount(), 13);
    EXPECT_EQ(layout().columnCount(), 7);
}

TEST_F(FormattedWorkbook, PictureSizeFollowsStoredWidthsAndHeights)
{
    // Widths stored as 14, 22, 10, 12, 16, 9 and 9 digits of Arial 10 (7 pixels each, plus
    // padding); row 1 is 30 points, row 10 is 45 points, the others 12.75 points.
    const int widths[] = {14, 22, 10, 12, 16, 9, 9};
    const int digit = MaxDigitWidth(CellFont{});
    ASSERT_EQ(digit, 7);
    // Starts at 1 because the picture is one pixel larger than the summed column widths, as the
    // height check below also adds 1.
    int expectedWidth = 1;
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(layout().columnWidths[c], ColumnWidthPixels(widths[c] * 256, digit)) << c;
        expectedWidth += layout().columnWidths[c];
    }
    // Column A stored as 14 digits: 14 × 256 = 3584 units, 3584 / 256 × 7 = 98 pixels.
    EXPECT_EQ(layout().columnWidths[0], 98);
    // Row heights at fifteen twips a pixel: 30 points is 600 twips, 40 pixels; 45 points is 900
    // twips, 60 pixels; 12.75 points is 255 twips, 17 pixels.
    EXPECT_EQ(layout().rowHeights[0], 40);
    EXPECT_EQ(layout().rowHeights[9], 60);
    EXPECT_EQ(layout().rowHeights[1], 17);
    EXPECT_EQ(picture().width(), expectedWidth);
    // 40 + 60 + 11 × 17 + 1 = 288 pixels.
    EXPECT_EQ(picture().height(), 40 + 60 + 11 * 17 + 1);
}

TEST_F(FormattedWorkbook, NumbersShowAsLibreOfficeShowsThem)
{
    const std::vector<QStringList> shown = picture_oracle::LibreOfficeShownCells(sPath, sFolder->path());
    ASSERT_FALSE(shown.empty()) << "LibreOffice could not convert the workbook";
    int compared = 0;
    for (int r = 0; r < layout().rowCount(); ++r) {
        for (int c = 0; c < layout().columnCount(); ++c) {
            const LayoutCell& cell = layout().cell(r, c);
            // LibreOffice shows a boolean cell of General format as 1 where Excel shows TRUE.
            if (cell.kind == CellValue::Kind::Boolean)
                continue;
            // Cells beyond LibreOffice's rows or columns are expected to be empty.
            const QString expected = r < int(shown.size()) && c < shown[r].size() ? shown[r][c] : QString();
            EXPECT_EQ(cell.text.toStdString(), expected.toStdString()) << "row " << r + 1 << " column " << c + 1;
            if (cell.kind == CellValue::Kind::Number)
                ++compared;
        }
    }
    // At least 15 number cells must have been compared, so the test cannot pass by skipping nearly
    // everything.
    EXPECT_GE(compared, 15);
}

TEST_F(FormattedWorkbook, RedSectionOfANumberFormatColoursTheText)
{
    // The neighbouring cell has no red section applied, so its colour stays invalid, meaning no
    // colour was set.
    EXPECT_EQ(layout().cell(5, 5).textColor, QColor(255, 0, 0));
    EXPECT_FALSE(layout().cell(5, 4).textColor.isValid());
}

TEST_F(FormattedWorkbook, BooleansShowAsTrueAndFalse)
{
    EXPECT_EQ(layout().cell(5, 3).text, QStringLiteral("TRUE"));
    EXPECT_EQ(layout().cell(5, 3).kind, CellValue::Kind::Boolean);
}

TEST_F(FormattedWorkbook, TitleIsMergedAndDrawnOnceAcrossItsFiveColumns)
{
    ASSERT_EQ(layout().merges.size(), 1u);
    EXPECT_EQ(layout().merges.front(), (CellRange{0, 0, 0, 4}));
    const SheetGeometry geometry(layout());
    const QRect area = geometry.interior(layout().merges.front());
    // Sampled two pixels inside the merged area's corner, away from any border.
    const QColor fill = At(picture(), area.left() + 2, area.top() + 2);
    EXPECT_NE(fill, QColor(Qt::white));
    // The fill runs unbroken across the column boundaries inside the merged area.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(At(picture(), geometry.columnLeft(c), area.top() + 2), fill) << c;
}

TEST_F(FormattedWorkbook, FontsComeFromTheCellFormats)
{
    const CellStyle& title = layout().styleOf(0, 0);
    EXPECT_EQ(title.font.family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(title.font.pointSize, 16);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.horizontal, HorizontalAlignment::Center);
    const CellStyle& courier = layout().styleOf(9, 0);
    EXPECT_EQ(courier.font.family, QStringLiteral("Courier New"));
    EXPECT_TRUE(courier.font.italic);
    EXPECT_TRUE(courier.font.underline);
    EXPECT_TRUE(layout().styleOf(9, 1).wrap);
    EXPECT_EQ(layout().styleOf(9, 3).rotation, 90);
    EXPECT_EQ(layout().styleOf(9, 4).rotation, -90);
}

TEST_F(FormattedWorkbook, BordersAreDrawnWhereTheCellsHaveThem)
{
    // Row 12: thin, medium, dashed, dotted, thick, double and hair lines along the bottom.
    const SheetGeometry geometry(layout());
    // The line between sheet row 12 (index 11), whose cells carry the bottom borders, and the last
    // row.
    const int y = geometry.rowTop(12);
    // Counts, out of 8 pixels starting at the column's middle and offset dy from the line, those
    // with grey below 80: a thin line gives 8 at dy 0, medium 16 over two rows, thick 24 over
    // three, and double 8 above and 8 below with none between.
    const auto darkAt = [&](int column, int dy) {
        const int x = (geometry.columnLeft(column) + geometry.columnLeft(column + 1)) / 2;
        int dark = 0;
        for (int dx = 0; dx < 8; ++dx)
            dark += qGray(picture().pixel(x + dx, y + dy)) < 80 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(darkAt(0, 0), 8) << "thin";
    EXPECT_EQ(darkAt(1, -1) + darkAt(1, 0), 16) << "medium";
    EXPECT_GT(darkAt(3, 0), 0) << "dotted";
    EXPECT_LT(darkAt(3, 0), 8) << "dotted";
    EXPECT_EQ(darkAt(4, -1) + darkAt(4, 0) + darkAt(4, 1), 24) << "thick";
    EXPECT_EQ(darkAt(5, -1) + darkAt(5, 1), 16) << "double";
    EXPECT_EQ(darkAt(5, 0), 0) << "double";
    // No border on the last row's top in column A: only the light grid line.
    EXPECT_EQ(At(picture(), geometry.columnLeft(0) + 20, geometry.rowTop(11)), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(FormattedWorkbook, LongTextSpillsUntilANeighbourHasContent)
{
    // True when any pixel of the cell's interior has grey below 100, meaning some text was drawn
    // there.
    const auto ink = [](int row, int column) {
        const QRect r = interior(row, column);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(picture().pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(ink(6, 1)) << "row 7 runs into column B";
    EXPECT_TRUE(ink(6, 2)) << "and on into column C";
    EXPECT_TRUE(ink(7, 1)) << "column B's own text";
    EXPECT_FALSE(ink(7, 2)) << "row 8 stops at column B's text";
    EXPECT_TRUE(ink(8, 2)) << "right-aligned text in D runs left into C";
    EXPECT_FALSE(ink(8, 4)) << "and not to the right";
}

TEST_F(FormattedWorkbook, GridLinesFollowTheSheetsWindowSettings)
{
    EXPECT_TRUE(layout().showGridLines);
    EXPECT_EQ(layout().gridColor, QColor(0xC0, 0xC0, 0xC0));
    // The second sheet sets a blue grid colour and the third turns grid lines off.
    const SheetLayout coloured = LayoutUsedRange(*sBook, *sBook->sheets[1], kUsEnglish);
    EXPECT_TRUE(coloured.showGridLines);
    EXPECT_EQ(coloured.gridColor, QColor(0, 0, 255));
    EXPECT_FALSE(LayoutUsedRange(*sBook, *sBook->sheets[2], kUsEnglish).showGridLines);
}

TEST(UsedRangePicture, EmptySheetGivesThePictureOfCellA1)
{
    // No locale is passed, so LayoutUsedRange's default is used; an empty sheet still lays out as
    // one empty cell.
    Workbook book;
    book.sheets.push_back(std::make_unique<Sheet>());
    const SheetLayout layout = LayoutUsedRange(book, *book.sheets.front());
    EXPECT_EQ(layout.rowCount(), 1);
    EXPECT_EQ(layout.columnCount(), 1);
    EXPECT_TRUE(layout.cell(0, 0).text.isEmpty());
}

} // namespace

namespace bounds {

// A sheet with blank cells at two corners of the used range and the given column settings.
std::unique_ptr<Workbook> Corners(int lastRow, int lastColumn, std::uint16_t width, std::uint16_t columnFlags)
{
    // Blank cells at (0, 0) and (lastRow, lastColumn) make the used range exactly those corners;
    // one ColumnInfo entry sets the width and flags for columns 0 to 255.
    auto book = std::make_unique<Workbook>();
    book->sheets.push_back(std::make_unique<Sheet>());
    Sheet& sheet = *book->sheets.front();
    sheet.name = QStringLiteral("Wide");
    sheet.columns.push_back(ColumnInfo{0, 255, width, 15, columnFlags, 0});
    sheet.cells[Sheet::key(0, 0)] = Cell{};
    sheet.cells[Sheet::key(lastRow, lastColumn)] = Cell{};
    return book;
}

// Returns the description of the UserFacingError LayoutUsedRange throws, or an empty string when
// nothing is thrown.
QString Refusal(const Workbook& book)
{
    try {
        LayoutUsedRange(book, *book.sheets.front(), kUsEnglish);
    } catch (const quorvel::UserFacingError& e) {
        return e.description();
    }
    return {};
}

} // namespace bounds

// 18 columns of the greatest width down to row 1,901: each side fits, the area (about a
// thousand million pixels) does not; refused before anything is drawn.
TEST(UsedRangePicture, PictureIsBoundedByItsArea)
{
    const auto book = bounds::Corners(1900, 17, 65535, 0);
    const QString refusal = bounds::Refusal(*book);
    EXPECT_TRUE(refusal.contains("The used range of sheet \"Wide\" is too large for a picture")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("32 million")) << refusal.toStdString();

    // Built as rows, columns, column width, row height: 18 × 1799 + 1 = 32,383 by 1901 × 17 + 1 =
    // 32,318 pixels, about 1.05 thousand million in area.
    SheetLayout large(1901, 18, 1799, 17);
    EXPECT_THROW(RenderSheetPicture(large), quorvel::UserFacingError);
    // Just under the bound still draws.
    SheetLayout fits(1500, 10, 1000, 2);
    // 10 × 1000 + 1 = 10,001 by 1500 × 2 + 1 = 3,001 pixels, an area of 30,013,001, is drawn.
    EXPECT_EQ(RenderSheetPicture(fits).size(), QSize(10'001, 3'001));
}

// Hidden columns and rows of no height make a picture of a few pixels from a used range of
// millions of cells: refused before the cells are laid out.
TEST(UsedRangePicture, LaidOutCellsAreBounded)
{
    // Rows 0 to 65535 and columns 0 to 255 give 65,536 by 256 cells; with default row height 0 the
    // pixel area stays tiny, so only the cell count can refuse it.
    auto book = bounds::Corners(65535, 255, 2560, 0x01);
    book->sheets.front()->defaultRowHeight = 0;
    const QString refusal = bounds::Refusal(*book);
    EXPECT_TRUE(refusal.contains("has too many cells for a picture (65536 rows by 256 columns")) << refusal.toStdString();
}
