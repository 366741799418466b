#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/FormulaDecompiler.h"
#include "cells/formula/TokenDecoder.h"

#include "PythonOracle.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QByteArray>

using quorvel::workbook::CompileFormulaR1C1;
using quorvel::workbook::DecompileFormula;
using quorvel::workbook::FormulaError;
using quorvel::workbook::FormulaNotation;

namespace {

QString hex(const std::vector<std::uint8_t>& bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex());
}

// Token classes (reference, value, array) are a writer's choice that readers ignore: compare the
// token kinds with their operands, classes left aside.
QStringList tokenStructure(const std::vector<std::uint8_t>& bytes)
{
    QStringList structure;
    const auto tokens = quorvel::workbook::DecodeTokens(bytes, 4, 3);
    if (!tokens)
        return {QStringLiteral("malformed")};
    for (const auto& t : *tokens)
        structure << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8:%9-%10:%11 %12%13%14%15")
                         .arg(t.base).arg(t.number).arg(t.text).arg(t.code).arg(t.data).arg(t.argCount).arg(t.function)
                         .arg(t.row1).arg(t.column1).arg(t.row2).arg(t.column2)
                         .arg(t.rowRel1).arg(t.columnRel1).arg(t.rowRel2).arg(t.columnRel2);
    return structure;
}

struct BytesCase {
    const char* formula;
    int row;
    int column;
    const char* tokens; // hex
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.formula; }

class CompiledTokens : public ::testing::TestWithParam<BytesCase> {};

TEST_P(CompiledTokens, AreTheBytesExcelStores)
{
    const BytesCase& c = GetParam();
    EXPECT_EQ(hex(CompileFormulaR1C1(QString::fromUtf8(c.formula), c.row, c.column)), QLatin1String(c.tokens));
}

// Byte layouts from the file format's description: references carry their absolute position
// with bit 15 (row) and bit 14 (column) marking the relative parts.
INSTANTIATE_TEST_SUITE_P(References, CompiledTokens, ::testing::Values(
    BytesCase{"R[-1]C", 5, 3, "44" "0400" "03c0"},
    BytesCase{"RC[2]", 5, 3, "44" "0500" "05c0"},
    BytesCase{"R[1]C[-1]", 5, 3, "44" "0600" "02c0"},
    BytesCase{"R3C4", 5, 3, "44" "0200" "0300"},
    BytesCase{"R3C[1]", 0, 0, "44" "0200" "0140"},
    BytesCase{"R[2]C1", 0, 0, "44" "0200" "0080"},
    BytesCase{"r65536c256", 0, 0, "44" "ffff" "ff00"},
    BytesCase{"R3C4:R24C4", 0, 0, "45" "0200" "1700" "0300" "0300"},
    BytesCase{"R24C4:R3C4", 0, 0, "45" "0200" "1700" "0300" "0300"},
    BytesCase{"SUM(R[-22]C:R[-1]C)", 24, 3, "25" "0200" "1700" "03c0" "03c0" "19100000"},
    BytesCase{"SUM(R3C4:R24C4)", 24, 3, "25" "0200" "1700" "0300" "0300" "19100000"},
    BytesCase{"R3", 0, 0, "45" "0200" "0200" "0000" "ff00"},
    BytesCase{"C[1]", 0, 0, "45" "0000" "ffff" "0140" "0140"}));

INSTANTIATE_TEST_SUITE_P(Constants, CompiledTokens, ::testing::Values(
    BytesCase{"1", 0, 0, "1e0100"},
    BytesCase{"65535", 0, 0, "1effff"},
    BytesCase{"65536", 0, 0, "1f000000000000f040"},
    BytesCase{"0.5", 0, 0, "1f000000000000e03f"},
    BytesCase{".5", 0, 0, "1f000000000000e03f"},
    BytesCase{"2E3", 0, 0, "1ed007"},
    BytesCase{"\"\"", 0, 0, "170000"},
    BytesCase{"\"Größe\"", 0, 0, "170500" "4772f6df65"},
    BytesCase{"\"€\"", 0, 0, "170101" "ac20"},
    BytesCase{"TRUE", 0, 0, "1d01"},
    BytesCase{"false", 0, 0, "1d00"},
    BytesCase{"#DIV/0!", 0, 0, "1c07"},
    BytesCase{"#N/A", 0, 0, "1c2a"}));

INSTANTIATE_TEST_SUITE_P(Operators, CompiledTokens, ::testing::Values(
    BytesCase{"1+2*3", 0, 0, "1e0100" "1e0200" "1e0300" "05" "03"},
    BytesCase{"(1+2)*3", 0, 0, "1e0100" "1e0200" "03" "15" "1e0300" "05"},
    BytesCase{"1-2-3", 0, 0, "1e0100" "1e0200" "04" "1e0300" "04"},
    BytesCase{"-2^2", 0, 0, "1e0200" "13" "1e0200" "07"},
    BytesCase{"+1", 0, 0, "1e0100" "12"},
    BytesCase{"50%", 0, 0, "1e3200" "14"},
    BytesCase{"\"a\"&1", 0, 0, "17010061" "1e0100" "08"},
    BytesCase{"1&2=\"12\"", 0, 0, "1e0100" "1e0200" "08" "1702003132" "0b"},
    BytesCase{" 1 + 2 ", 0, 0, "1e0100" "1e0200" "03"}));

// A binary operator's token follows both its operands.
struct OperatorCase {
    const char* op;
    const char* token; // hex
};

void PrintTo(const OperatorCase& c, std::ostream* os) { *os << "1" << c.op << "2"; }

class BinaryOperator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(BinaryOperator, FollowsBothOperands)
{
    const OperatorCase& c = GetParam();
    const QString formula = QStringLiteral("1") + QString::fromUtf8(c.op) + QStringLiteral("2");
    const QString tokens = QStringLiteral("1e0100" "1e0200") + QLatin1String(c.token);
    EXPECT_EQ(hex(CompileFormulaR1C1(formula, 0, 0)), tokens);
}

const OperatorCase kBinaryOperators[] = {
    {"+", "03"}, {"-", "04"}, {"*", "05"}, {"/", "06"}, {"^", "07"}, {"&", "08"},
    {"<", "09"}, {"<=", "0a"}, {"=", "0b"}, {">=", "0c"}, {">", "0d"}, {"<>", "0e"},
};

INSTANTIATE_TEST_SUITE_P(Tokens, BinaryOperator, ::testing::ValuesIn(kBinaryOperators));

INSTANTIATE_TEST_SUITE_P(Functions, CompiledTokens, ::testing::Values(
    BytesCase{"ROUND(1.25,1)", 0, 0, "1f000000000000f43f" "1e0100" "411b00"},
    BytesCase{"AVERAGE(R1C1:R2C2)", 3, 3, "25" "0000" "0100" "0000" "0100" "42010500"},
    BytesCase{"MIN(1,2)", 0, 0, "1e0100" "1e0200" "42020600"},
    BytesCase{"MAX(1,2)", 0, 0, "1e0100" "1e0200" "42020700"},
    BytesCase{"COUNT(R1C1)", 3, 3, "24" "0000" "0000" "42010000"},
    BytesCase{"COUNTA(R1C1)", 3, 3, "24" "0000" "0000" "4201a900"},
    BytesCase{"SUM(1,2)", 0, 0, "1e0100" "1e0200" "42020400"},
    BytesCase{"ABS(-1)", 0, 0, "1e0100" "13" "411800"},
    BytesCase{"NOT(TRUE)", 0, 0, "1d01" "412600"},
    BytesCase{"LEN(\"ab\")", 0, 0, "1702006162" "412000"},
    BytesCase{"CONCATENATE(\"a\",\"b\")", 0, 0, "17010061" "17010062" "42025001"},
    BytesCase{"IF(1,2)", 0, 0, "1e0100" "19020700" "1e0200" "19080300" "42020100"},
    BytesCase{"IF(1,,3)", 0, 0, "1e0100" "19020500" "16" "19080a00" "1e0300" "19080300" "42030100"},
    BytesCase{"TRUE()", 0, 0, "412200"},
    BytesCase{"RAND()", 0, 0, "19010000" "413f00"},
    BytesCase{"round(1,0)", 0, 0, "1e0100" "1e0000" "411b00"}));

// xlwt, a real writer, compiles the same formulas in A1 notation. The formula cell is D5 (row 4,
// column 3), so A1 there is R[-4]C[-3].
struct WriterCase {
    const char* a1;
    const char* r1c1;
};

TEST(FormulaCompiler, WritesTheTokensXlwtWritesForTheSameFormulas)
{
    const std::vector<WriterCase> cases = {
        {"A1+B2*2", "R[-4]C[-3]+R[-3]C[-2]*2"},
        {"-$C$4^2", "-R4C3^2"},
        {"$A1+A$1", "R[-4]C1+R1C[-3]"},
        {"SUM(A1:A3)", "SUM(R[-4]C[-3]:R[-2]C[-3])"},
        {"SUM(A1,B1)", "SUM(R[-4]C[-3],R[-4]C[-2])"},
        {"ROUND(AVERAGE(A1:B2),2)", "ROUND(AVERAGE(R[-4]C[-3]:R[-3]C[-2]),2)"},
        {"IF(A1>0,\"yes\",\"no\")", "IF(R[-4]C[-3]>0,\"yes\",\"no\")"},
        {"IF(A1>0,B1,C1)", "IF(R[-4]C[-3]>0,R[-4]C[-2],R[-4]C[-1])"},
        {"MAX(1,2.5)", "MAX(1,2.5)"},
        {"MIN(A1:A3)", "MIN(R[-4]C[-3]:R[-2]C[-3])"},
        {"COUNT(A1:A3)", "COUNT(R[-4]C[-3]:R[-2]C[-3])"},
        {"COUNTA(A1:A3)", "COUNTA(R[-4]C[-3]:R[-2]C[-3])"},
        {"AND(A1>1,B1<2)", "AND(R[-4]C[-3]>1,R[-4]C[-2]<2)"},
        {"OR(TRUE,FALSE)", "OR(TRUE,FALSE)"},
        {"NOT(A1)", "NOT(R[-4]C[-3])"},
        {"LEN(\"abc\")", "LEN(\"abc\")"},
        {"ABS(-3)", "ABS(-3)"},
        {"CONCATENATE(\"a\",A1)", "CONCATENATE(\"a\",R[-4]C[-3])"},
        {"A1&\"x\"", "R[-4]C[-3]&\"x\""},
        {"10%", "10%"},
        {"(1+2)*3", "(1+2)*3"},
        {"2^3^2", "2^3^2"},
        {"A1<>B1", "R[-4]C[-3]<>R[-4]C[-2]"},
        {"\"a\"\"b\"", "\"a\"\"b\""},
        {"70000", "70000"},
    };
    QStringList formulas;
    for (const WriterCase& c : cases)
        formulas << QString::fromUtf8(c.a1);
    const PythonRun run = RunPython(QStringLiteral("import sys, xlwt\n"
                                                   "for f in sys.argv[1:]:\n"
                                                   "    print(xlwt.Formula(f).rpn()[2:].hex())\n"),
                                    formulas);
    ASSERT_TRUE(run.ok) << run.failure.toStdString();
    const QStringList written = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(written.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto ours = CompileFormulaR1C1(QString::fromUtf8(cases[i].r1c1), 4, 3);
        const QByteArray theirs = QByteArray::fromHex(written[qsizetype(i)].toLatin1());
        const std::vector<std::uint8_t> theirBytes(theirs.begin(), theirs.end());
        EXPECT_EQ(tokenStructure(ours), tokenStructure(theirBytes)) << cases[i].a1;
        EXPECT_EQ(DecompileFormula(ours, 4, 3), DecompileFormula(theirBytes, 4, 3)) << cases[i].a1;
    }
}

struct TextCase {
    const char* formula;
    const char* a1;
};

class Decompiled : public ::testing::TestWithParam<TextCase> {};

TEST_P(Decompiled, ShowsTheFormulaInBothNotations)
{
    const TextCase& c = GetParam();
    const auto tokens = CompileFormulaR1C1(QString::fromUtf8(c.formula), 9, 4);
    EXPECT_EQ(DecompileFormula(tokens, 9, 4, FormulaNotation::R1C1), QString::fromUtf8(c.formula));
    EXPECT_EQ(DecompileFormula(tokens, 9, 4, FormulaNotation::A1), QString::fromUtf8(c.a1));
}

INSTANTIATE_TEST_SUITE_P(Cases, Decompiled, ::testing::Values(
    TextCase{"SUM(R[-7]C:R[-1]C)", "SUM(E3:E9)"},
    TextCase{"R1C1+RC[-4]*2", "$A$1+A10*2"},
    TextCase{"IF(R[-1]C>=10%,\"big\",ROUND(R2C[1],2))", "IF(E9>=10%,\"big\",ROUND(F$2,2))"},
    TextCase{"-(1+2)^2&\"x\"", "-(1+2)^2&\"x\""},
    TextCase{"AVERAGE(R1C1:R3C3)<>COUNTA(R[-9]C[-4]:R[-1]C[-4])", "AVERAGE($A$1:$C$3)<>COUNTA(A1:A9)"}));

class Refused : public ::testing::TestWithParam<const char*> {};

TEST_P(Refused, WithAMessageNamingTheFormula)
{
    const QString formula = QString::fromUtf8(GetParam());
    try {
        CompileFormulaR1C1(formula, 1, 1);
        FAIL() << "accepted =" << GetParam();
    } catch (const FormulaError& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("The formula \"=") + formula + QStringLiteral("\"")))
            << error.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Refused, ::testing::Values(
    "", "   ", "1+", "SUM(", "SUM(1,2", "(1", "1)", "FOO(1)", "ROUND(1)", "NOT(1,2)", "\"abc", "A1", "Total",
    "R0C1", "R1C0", "R65537C1", "R1C257", "R[-5]C", "RC[-5]", "R[1234567]C", "1 2", "#FOO!", "1..2", "1E", "R1C1:",
    "1:R1C1", "@", "=1", "\"" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\""));

// Whether the application would take the text as a formula naming nothing (#NAME?) or not as a formula at all.
TEST(FormulaCompiler, TellsUnknownNamesFromTextsThatAreNoFormula)
{
    auto kindOf = [](const char* formula) {
        try {
            CompileFormulaR1C1(QString::fromUtf8(formula), 1, 1);
        } catch (const FormulaError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "accepted =" << formula;
        return FormulaError::Kind::Syntax;
    };
    for (const char* unknown : {"FOO(1)", "A1", "Total", "R0C1", "R1C257", "RC[-5]", "NOSUCH(1,2)+1", "IFERROR(X(),1)",
                               "IFERROR(1,2)"})
        EXPECT_EQ(kindOf(unknown), FormulaError::Kind::UnknownName) << unknown;
    for (const char* malformed : {"(", "SUM(", "FOO(", "FOO(1", "A1+", "ROUND(1)", "Total Total", "\"abc", "#FOO!"})
        EXPECT_EQ(kindOf(malformed), FormulaError::Kind::Syntax) << malformed;
}

// As later Excel versions store them: function 255 called with the add-in name as first argument.
TEST(FormulaCompiler, StoresNewerFunctionsAsCallsOfAddInNames)
{
    const quorvel::workbook::AddInNames addIns = [](const QString& name) {
        EXPECT_EQ(name, QLatin1String("_xlfn.IFERROR"));
        return std::pair<std::uint16_t, std::uint16_t>{3, 2};
    };
    const auto tokens = quorvel::workbook::CompileTypedFormulaR1C1(QStringLiteral("IFERROR(1/0,\"none\")"), 4, 3, &addIns);
    EXPECT_EQ(hex(tokens), QLatin1String("39030002000000" "1e0100" "1e0000" "06" "1704006e6f6e65" "4203ff00"));
    struct OneAddIn final : quorvel::workbook::FormulaNaming {
        QString sheetPrefix(int) const override { return {}; }
        QString definedName(int) const override { return {}; }
        QString addInName(int externIndex, int nameIndex) const override
        {
            return externIndex == 3 && nameIndex == 2 ? QStringLiteral("_xlfn.IFERROR") : QString();
        }
    } naming;
    EXPECT_EQ(DecompileFormula(tokens, 4, 3, FormulaNotation::A1, &naming), QLatin1String("IFERROR(1/0,\"none\")"));
    EXPECT_EQ(DecompileFormula(tokens, 4, 3), QLatin1String("?(1/0,\"none\")"));
}

// The array's values follow the tokens: columns - 1, rows - 1, then each value with its type byte.
TEST(FormulaCompiler, StoresArrayConstantsAfterTheTokens)
{
    std::vector<std::uint8_t> extra;
    const auto tokens = quorvel::workbook::CompileTypedFormulaR1C1(QStringLiteral("{1,\"a\";TRUE,#N/A}"), 4, 3, nullptr, &extra);
    EXPECT_EQ(hex(tokens), QLatin1String("6000000000000000"));
    EXPECT_EQ(hex(extra), QLatin1String("010100" "01000000000000f03f" "0201000061" "040100000000000000" "102a00000000000000"));
    EXPECT_EQ(DecompileFormula(tokens, 4, 3, FormulaNotation::A1, nullptr, extra), QLatin1String("{1,\"a\";TRUE,#N/A}"));
    EXPECT_EQ(DecompileFormula(tokens, 4, 3), QLatin1String("?"));
    for (const char* ragged : {"{1,2;3}", "{1,A1}", "{1;", "{}"})
        EXPECT_THROW(quorvel::workbook::CompileTypedFormulaR1C1(QString::fromUtf8(ragged), 4, 3, nullptr, &extra), FormulaError) << ragged;
}

TEST(FormulaCompiler, RefusesDeepNestingInsteadOfOverflowingTheStack)
{
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'));
    EXPECT_THROW(CompileFormulaR1C1(deep, 0, 0), FormulaError);
    const QString negations = QString(100000, QLatin1Char('-')) + QStringLiteral("1");
    EXPECT_THROW(CompileFormulaR1C1(negations, 0, 0), FormulaError);
}

TEST(FormulaCompiler, RefusesFormulasLongerThanTheFileFormatHolds)
{
    QString formula = QStringLiteral("1");
    for (int i = 0; i < 700; ++i)
        formula += QStringLiteral("+R1C1");
    EXPECT_THROW(CompileFormulaR1C1(formula, 5, 5), FormulaError);
}

} // namespace
