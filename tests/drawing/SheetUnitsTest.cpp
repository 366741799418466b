#include "biff/SheetUnits.h"

#include <gtest/gtest.h>

using namespace quorvel::workbook;

namespace {

// Widths as the spreadsheet application shows them for Arial 10 (widest digit 7 pixels) and
// Calibri 11 (7) or a larger font (8).
TEST(SheetUnits, StoredColumnWidthsIncludeThePadding)
{
    EXPECT_EQ(ColumnWidthPixels(2340, 7), 64); // the standard 8.43-character column
    EXPECT_EQ(ColumnWidthPixels(256 * 10, 7), 70);
    EXPECT_EQ(ColumnWidthPixels(2340, 8), 73);
    EXPECT_EQ(ColumnWidthPixels(0, 7), 0);
}

TEST(SheetUnits, DefaultWidthAddsPaddingAndRoundsUpToEightPixels)
{
    EXPECT_EQ(DefaultColumnWidthPixels(8, 7), 64);
    EXPECT_EQ(DefaultColumnWidthPixels(8, 8), 72);
    EXPECT_EQ(DefaultColumnWidthPixels(10, 7), 80);
}

TEST(SheetUnits, RowHeightsAreFifteenTwipsAPixel)
{
    EXPECT_EQ(RowHeightPixels(255), 17);
    EXPECT_EQ(RowHeightPixels(300), 20);
    EXPECT_EQ(RowHeightPixels(315), 21);
    EXPECT_EQ(RowHeightPixels(0), 0);
}

} // namespace
