#include "cells/formula/FormulaEvaluator.h"

#include "SheetCells.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QByteArray>

using quorvel::workbook::CellValue;
using quorvel::workbook::CompileFormulaR1C1;
using quorvel::workbook::EvaluateFormula;
namespace error_code = quorvel::workbook::error_code;

namespace {

constexpr int kRow = 9;    // the formulas sit in E10
constexpr int kColumn = 4;

// Column A: 10, 20, "abc", (empty), TRUE, #DIV/0!; B1 "5" (text), B2 2.5; E9 7.
SheetCells sampleSheet()
{
    SheetCells sheet;
    sheet.set(0, 0, CellValue::Number(10));
    sheet.set(1, 0, CellValue::Number(20));
    sheet.set(2, 0, CellValue::Text(QStringLiteral("abc")));
    sheet.set(4, 0, CellValue::Boolean(true));
    sheet.set(5, 0, CellValue::Error(error_code::kDiv0));
    sheet.set(0, 1, CellValue::Text(QStringLiteral("5")));
    sheet.set(1, 1, CellValue::Number(2.5));
    sheet.set(8, 4, CellValue::Number(7));
    return sheet;
}

CellValue num(double v) { return CellValue::Number(v); }
CellValue txt(const char* t) { return CellValue::Text(QString::fromUtf8(t)); }
CellValue yes(bool b) { return CellValue::Boolean(b); }
CellValue err(std::uint8_t e) { return CellValue::Error(e); }

struct EvalCase {
    const char* formula;
    CellValue expected;
};

void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.formula; }

std::string describe(const CellValue& v)
{
    switch (v.kind) {
    case CellValue::Kind::Number: return "number " + QString::number(v.number, 'g', 17).toStdString();
    case CellValue::Kind::Text: return "text \"" + v.text.toStdString() + "\"";
    case CellValue::Kind::Boolean: return v.boolean ? "TRUE" : "FALSE";
    case CellValue::Kind::Error: return "error " + quorvel::workbook::ErrorText(v.error).toStdString();
    case CellValue::Kind::Empty: return "empty";
    }
    return "?";
}

void expectValue(const std::optional<CellValue>& actual, const CellValue& expected, const char* what)
{
    ASSERT_TRUE(actual.has_value()) << what << ": not evaluated";
    if (expected.kind == CellValue::Kind::Number && actual->kind == CellValue::Kind::Number)
        EXPECT_NEAR(actual->number, expected.number, 1e-12 * std::max(1.0, std::fabs(expected.number))) << what;
    else
        EXPECT_EQ(*actual, expected) << what << ": got " << describe(*actual) << ", expected " << describe(expected);
}

class Evaluated : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Evaluated, GivesWhatTheSpreadsheetApplicationsGive)
{
    const SheetCells sheet = sampleSheet();
    const auto tokens = CompileFormulaR1C1(QString::fromUtf8(GetParam().formula), kRow, kColumn);
    expectValue(EvaluateFormula(tokens, kRow, kColumn, sheet), GetParam().expected, GetParam().formula);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, Evaluated, ::testing::Values(
    EvalCase{"R1C1+R2C1", num(30)},
    EvalCase{"R1C1*R4C1", num(0)},
    EvalCase{"R1C1/R4C1", err(error_code::kDiv0)},
    EvalCase{"R3C1+1", err(error_code::kValue)},
    EvalCase{"R1C2+1", num(6)},
    EvalCase{"R5C1+1", num(2)},
    EvalCase{"R6C1+1", err(error_code::kDiv0)},
    EvalCase{"R3C1+R6C1", err(error_code::kValue)},
    EvalCase{"2^10", num(1024)},
    EvalCase{"-2^2", num(4)},
    EvalCase{"2^3^2", num(64)},
    EvalCase{"0^0", err(error_code::kNum)},
    EvalCase{"(-8)^(1/3)", err(error_code::kNum)},
    EvalCase{"1E300*1E300", err(error_code::kNum)},
    EvalCase{"10%", num(0.1)},
    EvalCase{"-R2C2", num(-2.5)},
    EvalCase{"+R3C1", txt("abc")},
    EvalCase{"R4C1", num(0)},
    EvalCase{"R[-1]C", num(7)},
    EvalCase{"1/3&\"\"", txt("0.333333333333333")},
    EvalCase{"R1C1&R4C1&TRUE", txt("10TRUE")},
    EvalCase{"1E20&\"\"", txt("1E+20")}));

INSTANTIATE_TEST_SUITE_P(Comparisons, Evaluated, ::testing::Values(
    EvalCase{"\"a\"=\"A\"", yes(true)},
    EvalCase{"1<\"a\"", yes(true)},
    EvalCase{"\"z\"<TRUE", yes(true)},
    EvalCase{"R4C1=0", yes(true)},
    EvalCase{"R4C1=\"\"", yes(true)},
    EvalCase{"R4C1=FALSE", yes(true)},
    EvalCase{"0.1+0.2=0.3", yes(true)},
    EvalCase{"R1C1>=R2C1", yes(false)},
    EvalCase{"R1C1<>10", yes(false)},
    EvalCase{"R6C1=1", err(error_code::kDiv0)}));

INSTANTIATE_TEST_SUITE_P(Aggregates, Evaluated, ::testing::Values(
    EvalCase{"SUM(R1C1:R5C1)", num(30)},
    EvalCase{"SUM(R1C1:R6C1)", err(error_code::kDiv0)},
    EvalCase{"SUM(R1C1:R3C1,TRUE,\"2\")", num(33)},
    EvalCase{"SUM(\"x\")", err(error_code::kValue)},
    EvalCase{"SUM(R1C2:R2C2)", num(2.5)},
    EvalCase{"SUM(R20C20:R30C30)", num(0)},
    EvalCase{"SUM(C2:C4)", num(2.5)},
    EvalCase{"AVERAGE(R1C1:R4C1)", num(15)},
    EvalCase{"AVERAGE(R4C1)", err(error_code::kDiv0)},
    EvalCase{"MIN(R1C1:R3C1)", num(10)},
    EvalCase{"MAX(R1C1:R5C1,3)", num(20)},
    EvalCase{"MAX(R4C1)", num(0)},
    EvalCase{"COUNT(R1C1:R6C1)", num(2)},
    EvalCase{"COUNT(1,\"2\",\"x\",TRUE,#N/A)", num(3)},
    EvalCase{"COUNTA(R1C1:R6C1)", num(5)},
    EvalCase{"PRODUCT(R1C1:R2C2)", num(500)},
    EvalCase{"SUMIF(R1C1:R3C1,\">15\")", num(20)},
    EvalCase{"SUMIF(R1C1:R2C1,10,R1C2:R2C2)", num(0)},
    EvalCase{"SUMIF(R1C1:R2C1,20,R1C2)", num(2.5)},
    EvalCase{"COUNTIF(R1C1:R6C1,\"ABC\")", num(1)},
    EvalCase{"COUNTIF(R1C1:R3C1,\"a?c\")", num(1)},
    EvalCase{"COUNTIF(R1C1:R3C1,\"<>10\")", num(2)},
    EvalCase{"COUNTBLANK(R1C1:R4C1)", num(1)}));

INSTANTIATE_TEST_SUITE_P(Functions, Evaluated, ::testing::Values(
    EvalCase{"IF(R1C1>5,\"big\",\"small\")", txt("big")},
    EvalCase{"IF(R4C1,1)", yes(false)},
    EvalCase{"IF(R3C1,1,2)", err(error_code::kValue)},
    EvalCase{"IF(TRUE,,2)", num(0)},
    EvalCase{"IF(FALSE,1/0,2)", num(2)},
    EvalCase{"SUM(IF(TRUE,R1C1:R2C1,0))", num(30)},
    EvalCase{"ROUND(2.5,0)", num(3)},
    EvalCase{"ROUND(-2.5,0)", num(-3)},
    EvalCase{"ROUND(1.005,2)", num(1.01)},
    EvalCase{"ROUND(1234.5678,-2)", num(1200)},
    EvalCase{"ROUNDUP(1.21,1)", num(1.3)},
    EvalCase{"ROUNDDOWN(-1.29,1)", num(-1.2)},
    EvalCase{"ROUND(123.456,1E300)", num(123.456)},
    EvalCase{"ROUND(123.456,-1E300)", num(0)},
    EvalCase{"REPT(\"\",1E300)&\"x\"", txt("x")},
    EvalCase{"REPT(\"ab\",3)", txt("ababab")},
    EvalCase{"REPT(\"ab\",20000)", err(error_code::kValue)},
    EvalCase{"ABS(-3)", num(3)},
    EvalCase{"INT(-1.5)", num(-2)},
    EvalCase{"MOD(-3,2)", num(1)},
    EvalCase{"MOD(1,0)", err(error_code::kDiv0)},
    EvalCase{"SQRT(-1)", err(error_code::kNum)},
    EvalCase{"AND(TRUE,R1C1>5)", yes(true)},
    EvalCase{"AND(R1C1:R5C1)", yes(true)},
    EvalCase{"AND(R3C1)", err(error_code::kValue)},
    EvalCase{"OR(FALSE,0)", yes(false)},
    EvalCase{"NOT(0)", yes(true)},
    EvalCase{"LEN(\"abc\")", num(3)},
    EvalCase{"LEN(R2C2)", num(3)},
    EvalCase{"CONCATENATE(\"a\",R1C1,TRUE)", txt("a10TRUE")},
    EvalCase{"UPPER(\"abc\")&LOWER(\"DEF\")", txt("ABCdef")},
    EvalCase{"TRIM(\"  a   b \")", txt("a b")},
    EvalCase{"LEFT(\"abc\",2)&RIGHT(\"abc\")&MID(\"abcdef\",2,3)", txt("abcbcd")},
    EvalCase{"ROW()", num(10)},
    EvalCase{"COLUMN(R1C3)", num(3)},
    EvalCase{"ROWS(R1C1:R3C2)", num(3)},
    EvalCase{"CHOOSE(2,\"a\",\"b\")", txt("b")},
    EvalCase{"ISNA(#N/A)", yes(true)},
    EvalCase{"ISBLANK(R4C1)", yes(true)},
    EvalCase{"ISTEXT(R3C1)", yes(true)},
    EvalCase{"ISERROR(R6C1)", yes(true)},
    EvalCase{"R1C1:R2C1", err(error_code::kValue)}));

std::vector<std::uint8_t> bytes(const char* hexText)
{
    const QByteArray raw = QByteArray::fromHex(hexText);
    return {raw.begin(), raw.end()};
}

struct RawCase {
    const char* what;
    const char* tokens; // hex
    CellValue expected;
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.what; }

class WrittenByOtherApplications : public ::testing::TestWithParam<RawCase> {};

TEST_P(WrittenByOtherApplications, AreEvaluated)
{
    const SheetCells sheet = sampleSheet();
    expectValue(EvaluateFormula(bytes(GetParam().tokens), kRow, kColumn, sheet), GetParam().expected, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(Tokens, WrittenByOtherApplications, ::testing::Values(
    RawCase{"SUM through tAttrSum", "25" "0000" "0100" "0000" "0000" "19100000", num(30)},
    RawCase{"leading spaces", "19400001" "1e0100" "19400002" "1e0200" "03", num(3)},
    RawCase{"volatile mark", "19010000" "1e0100", num(1)},
    RawCase{"reference in a memory-function wrapper",
            "290b00" "24" "0000" "0000" "24" "0100" "0000" "11" "19100000", num(30)},
    RawCase{"range of a cell and an area", "24" "0000" "0000" "25" "0100" "0200" "0000" "0000" "11" "42010400", num(30)},
    RawCase{"intersection", "25" "0000" "0500" "0000" "0000" "25" "0100" "0100" "0000" "0100" "0f" "42010400", num(20)},
    RawCase{"empty intersection", "24" "0000" "0000" "24" "0100" "0100" "0f", err(error_code::kNull)},
    RawCase{"shared-formula reference one row up", "2c" "ffff" "00c0", num(7)},
    RawCase{"shared-formula area", "2d" "f7ff" "ffff" "00c0" "00c0" "19100000", num(7)},
    RawCase{"CHOOSE with its jump table",
            "1e0200" "19040200" "0800" "0c00" "1000" "1e0a00" "19080b00" "1e1400" "19080400" "42036400", num(20)},
    RawCase{"deleted reference", "2a" "00000000" "1e0100" "03", err(error_code::kRef)},
    RawCase{"wide text", "170201" "ac20" "ac20", txt("€€")},
    RawCase{"a function the evaluator lacks (BAHTTEXT)", "1e0100" "417001", err(error_code::kName)}));

class NotEvaluated : public ::testing::TestWithParam<RawCase> {};

TEST_P(NotEvaluated, LeaveTheStoredValue)
{
    const SheetCells sheet = sampleSheet();
    EXPECT_FALSE(EvaluateFormula(bytes(GetParam().tokens), kRow, kColumn, sheet).has_value()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Tokens, NotEvaluated, ::testing::Values(
    RawCase{"defined name", "23" "0100" "0000", {}},
    RawCase{"other sheet", "3a" "0000" "0000" "0000", {}},
    RawCase{"shared formula pointer", "01" "0000" "0000", {}},
    RawCase{"array constant", "60" "00000000000000", {}},
    RawCase{"volatile function NOW", "414a00", {}},
    RawCase{"sum over the whole sheet", "25" "0000" "ffff" "0000" "ff00" "19100000", {}},
    RawCase{"ROUND called with no arguments", "42001b00", {}},
    RawCase{"NOT called with two arguments", "1d01" "1d01" "42022600", {}},
    RawCase{"truncated number", "1f0000", {}},
    RawCase{"truncated text", "1705006162", {}},
    RawCase{"operator without operands", "03", {}},
    RawCase{"two values left over", "1e0100" "1e0200", {}},
    RawCase{"unknown token", "ff", {}},
    RawCase{"nothing", "", {}}));

TEST(FormulaEvaluator, ImplicitIntersectionTakesTheCellInTheFormulasRow)
{
    const SheetCells sheet = sampleSheet();
    const auto tokens = CompileFormulaR1C1(QStringLiteral("R1C1:R2C1*2"), 1, 3);
    expectValue(EvaluateFormula(tokens, 1, 3, sheet), num(40), "R1C1:R2C1*2 in row 2");
}

} // namespace
