// Which formulas count as sums of cells, and which format a sum in dollars takes from the
// numbers it adds.

#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/SummedCells.h"
#include "cells/input/CurrencyFollowing.h"

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// The summed areas of an R1C1 formula in D25 (row 24, column 3), as "r1:r2,c1:c2" texts.
std::optional<QStringList> summed(const QString& formula)
{
    const std::vector<std::uint8_t> rgce = CompileFormulaR1C1(formula, 24, 3);
    const auto areas = SummedCells(rgce, 24, 3);
    if (!areas)
        return std::nullopt;
    QStringList texts;
    for (const SummedArea& a : *areas)
        texts << QStringLiteral("%1:%2,%3:%4").arg(a.firstRow).arg(a.lastRow).arg(a.firstColumn).arg(a.lastColumn);
    return texts;
}

TEST(SummedCells, SumsOfReferencesAndAreasAreSums)
{
    EXPECT_EQ(summed("SUM(R[-22]C:R[-1]C)"), QStringList{"2:23,3:3"});
    EXPECT_EQ(summed("SUM(R3C4,R5C4:R6C4)"), (QStringList{"2:2,3:3", "4:5,3:3"}));
    EXPECT_EQ(summed("R3C4+R4C4-(R5C4)"), (QStringList{"2:2,3:3", "3:3,3:3", "4:4,3:3"}));
    EXPECT_EQ(summed("-R3C4"), QStringList{"2:2,3:3"});
    EXPECT_EQ(summed("SUM(R6C5:R3C4)"), QStringList{"2:5,3:4"});
}

TEST(SummedCells, OtherFormulasAreNoSums)
{
    for (const char* formula : {"COUNT(R3C4:R24C4)", "AVERAGE(R3C4:R24C4)", "R3C4*2", "R3C4+1", "SUM(R3C4,5)",
                                "R3C4/R4C4", "IF(R3C4>0,R3C4,0)", "42", "\"text\""})
        EXPECT_FALSE(summed(formula)) << formula;
    // Cells of another sheet (ptgRef3d D3 of the first EXTERNSHEET entry), alone or added to one of this sheet's.
    const std::vector<std::uint8_t> otherSheet{0x3A, 0, 0, 2, 0, 3, 0xC0};
    EXPECT_FALSE(SummedCells(otherSheet, 24, 3));
    std::vector<std::uint8_t> added = CompileFormulaR1C1("R3C4", 24, 3);
    added.insert(added.end(), otherSheet.begin(), otherSheet.end());
    added.push_back(0x03);
    EXPECT_FALSE(SummedCells(added, 24, 3));
}

TEST(CurrencyOfSum, TheLocalesCurrencyWhenEveryNumberShowsIt)
{
    const QString dollars = QStringLiteral("\\$#,##0.00;[RED]\"-$\"#,##0.00");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString euros = CurrencyFormat(german, true);
    EXPECT_EQ(CurrencyOfSum(dollars, {euros, CurrencyFormat(german, false), "#,##0.00 [$\u20AC-407]"}, german), euros);
    EXPECT_EQ(CurrencyOfSum("\\$#,##0", {euros}, german), CurrencyFormat(german, false));

    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(CurrencyOfSum(dollars, {CurrencyFormat(british, true)}, british), CurrencyFormat(british, true));
    // The Brazilian real's symbol holds a dollar sign and is no dollar.
    const QLocale brazilian(QLocale::Portuguese, QLocale::Brazil);
    const QString reais = CurrencyFormat(brazilian, true);
    EXPECT_EQ(CurrencyOfSum(dollars, {reais}, brazilian), reais);
    EXPECT_EQ(CurrencyOfSum(reais, {reais}, brazilian), QString());
}

TEST(CurrencyOfSum, KeptForDollarsMixturesNothingAndDollarLocales)
{
    const QString dollars = QStringLiteral("\\$#,##0.00;[RED]\"-$\"#,##0.00");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString euros = CurrencyFormat(german, true);
    EXPECT_EQ(CurrencyOfSum(dollars, {dollars, dollars}, german), QString());
    EXPECT_EQ(CurrencyOfSum(dollars, {euros, dollars}, german), QString());
    EXPECT_EQ(CurrencyOfSum(dollars, {euros, "0.00"}, german), QString());
    EXPECT_EQ(CurrencyOfSum(dollars, {}, german), QString());
    // Only sums in dollars change; a locale tag without a symbol is no dollar.
    EXPECT_EQ(CurrencyOfSum("#,##0.00", {euros}, german), QString());
    EXPECT_EQ(CurrencyOfSum("[$-407]#,##0.00", {euros}, german), QString());
    EXPECT_EQ(CurrencyOfSum(euros, {euros}, german), QString());
    const QString pounds = CurrencyFormat(QLocale(QLocale::English, QLocale::UnitedKingdom), true);
    EXPECT_EQ(CurrencyOfSum(dollars, {pounds}, german), QString());
    for (const QLocale& dollarLocale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::Canada)})
        EXPECT_EQ(CurrencyOfSum(dollars, {euros}, dollarLocale), QString()) << dollarLocale.name().toStdString();
}

} // namespace
} // namespace quorvel::workbook
