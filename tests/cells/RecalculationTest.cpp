/*
 * Tests RecalculateSheet on small SheetCells sheets built from R1C1 formulas: totals over ranges,
 * computing each formula after the ones it reads, cycles turning into kValue errors only for their
 * cells and readers, formulas it cannot compute keeping their stored value, and chains or cycles
 * tens of thousands of cells long finishing without a stack overflow or a hang.
 */
#include "cells/formula/FormulaEvaluator.h"
#include "cells/formula/Recalculation.h"

#include "SheetCells.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using quorvel::workbook::CellValue;
using quorvel::workbook::RecalculateSheet;
namespace error_code = quorvel::workbook::error_code;

namespace {

TEST(Recalculation, TheTotalRowShowsTheSumOfTheFilledCosts)
{
    SheetCells sheet;
    // From row 24, R[-22]C:R[-1]C covers rows 2 to 23 of column 3; SUM takes 89 + 30 = 119,
    // skipping the text, and replaces the cached 0.
    sheet.formula(24, 3, QStringLiteral("SUM(R[-22]C:R[-1]C)"), CellValue::Number(0));
    sheet.set(2, 3, CellValue::Number(89));
    sheet.set(3, 3, CellValue::Number(30));
    sheet.set(4, 3, CellValue::Text(QStringLiteral("ask later")));
    RecalculateSheet(sheet);
    EXPECT_EQ(sheet.valueAt(24, 3), CellValue::Number(119));
}

TEST(Recalculation, ComputesEachFormulaAfterTheFormulasItReads)
{
    // A1 reads A2, A2 reads A3, A3 reads the plain A4: stored in the opposite order of need.
    SheetCells sheet;
    sheet.formula(0, 0, QStringLiteral("R[1]C*2"));
    sheet.formula(1, 0, QStringLiteral("R[1]C+1"));
    sheet.formula(2, 0, QStringLiteral("R[1]C+1"));
    sheet.set(3, 0, CellValue::Number(5));
    // B1 totals formula cells through an area.
    sheet.formula(0, 1, QStringLiteral("SUM(R1C1:R3C1)"));
    RecalculateSheet(sheet);
    // A4 is 5, so A3 = 6, A2 = 7, A1 = 14, and B1 = 14 + 7 + 6 = 27.
    EXPECT_EQ(sheet.valueAt(2, 0), CellValue::Number(6));
    EXPECT_EQ(sheet.valueAt(1, 0), CellValue::Number(7));
    EXPECT_EQ(sheet.valueAt(0, 0), CellValue::Number(14));
    EXPECT_EQ(sheet.valueAt(0, 1), CellValue::Number(27));
}

TEST(Recalculation, ACycleGivesAnErrorToItsCellsAndTheirReadersOnly)
{
    SheetCells sheet;
    sheet.formula(0, 0, QStringLiteral("R2C1+1"));
    sheet.formula(1, 0, QStringLiteral("R1C1+1"));
    sheet.formula(2, 0, QStringLiteral("R1C1*2"));         // reads the cycle
    sheet.formula(3, 0, QStringLiteral("ISERROR(R2C1)"));  // looks at it
    sheet.formula(4, 0, QStringLiteral("1+1"));            // independent
    sheet.formula(5, 0, QStringLiteral("RC+1"));           // reads itself
    RecalculateSheet(sheet);
    // A1 and A2 read each other, so neither can be computed.
    EXPECT_EQ(sheet.valueAt(0, 0), CellValue::Error(error_code::kValue));
    EXPECT_EQ(sheet.valueAt(1, 0), CellValue::Error(error_code::kValue));
    EXPECT_EQ(sheet.valueAt(2, 0), CellValue::Error(error_code::kValue));
    // ISERROR sees A2's error as a value and returns TRUE rather than erroring itself.
    EXPECT_EQ(sheet.valueAt(3, 0), CellValue::Boolean(true));
    EXPECT_EQ(sheet.valueAt(4, 0), CellValue::Number(2));
    EXPECT_EQ(sheet.valueAt(5, 0), CellValue::Error(error_code::kValue));
}

TEST(Recalculation, AFormulaItCannotComputeKeepsItsStoredValueForItsReaders)
{
    SheetCells sheet;
    sheet.rawFormula(0, 0, {0x23, 0x01, 0x00, 0x00, 0x00}, CellValue::Number(42)); // a defined name
    sheet.formula(1, 0, QStringLiteral("R[-1]C+1"));
    RecalculateSheet(sheet);
    EXPECT_EQ(sheet.valueAt(0, 0), CellValue::Number(42));
    EXPECT_EQ(sheet.valueAt(1, 0), CellValue::Number(43));
    // Only A2 was written back; A1's stored 42 was left untouched.
    EXPECT_EQ(sheet.stores(), 1);
}

TEST(Recalculation, LongChainsNeitherOverflowTheStackNorLoseOrder)
{
    constexpr int kLength = 30000;
    SheetCells sheet;
    sheet.set(0, 0, CellValue::Number(1));
    // Each cell reads the one below it, so the last row must be computed first.
    for (int row = 1; row < kLength; ++row)
        sheet.formula(row, 1, QStringLiteral("R[1]C+1"));
    sheet.formula(kLength, 1, QStringLiteral("R1C1"));
    RecalculateSheet(sheet);
    // Row r holds 1 + (30000 - r), so row 1 reaches 30000 only if all 30000 formulas ran
    // bottom-up.
    EXPECT_EQ(sheet.valueAt(1, 1), CellValue::Number(kLength));
}

TEST(Recalculation, ALongCycleEndsWithErrorsRatherThanAHang)
{
    constexpr int kLength = 20000;
    SheetCells sheet;
    for (int row = 0; row < kLength; ++row)
        sheet.formula(row, 0, row + 1 < kLength ? QStringLiteral("R[1]C+1") : QStringLiteral("R1C1+1"));
    RecalculateSheet(sheet);
    EXPECT_EQ(sheet.valueAt(0, 0), CellValue::Error(error_code::kValue));
    EXPECT_EQ(sheet.valueAt(kLength - 1, 0), CellValue::Error(error_code::kValue));
}

} // namespace
