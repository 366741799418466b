// Formulas as LibreOffice and gnumeric write them into .xls files, evaluated against the values
// gnumeric computed and stored beside them. (LibreOffice's own export keeps stale results for
// text formulas of a file it did not recalculate, and stores booleans as numbers, so its values
// are no oracle here; its token forms are.)
#include "cells/formula/FormulaDecompiler.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/formula/Recalculation.h"

#include "PythonOracle.h"
#include "QtPrinters.h"
#include "SheetCells.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using quorvel::workbook::CellValue;
using quorvel::workbook::DecompileFormula;
using quorvel::workbook::EvaluateFormula;
using quorvel::workbook::RecalculateSheet;

namespace {

// A sheet of values and formulas written by xlwt (which stores no results).
const char* kWriteSource = R"(import sys, xlwt
wb = xlwt.Workbook(); ws = wb.add_sheet('Xmas')
data = [[10, 'abc', 2.5, True], [20, '5', None, False], [30.25, '', 7, 'x'], [None, 'Mom', -4, 1]]
for r, row in enumerate(data):
    for c, v in enumerate(row):
        if v is not None:
            ws.write(r, c, v)
formulas = ['SUM(A1:A4)', 'AVERAGE(A1:A4)', 'IF(A1>5,"big","small")', 'ROUND(A3/3,2)', 'MIN(A1:C4)', 'MAX(A1:C4)',
    'COUNT(A1:D4)', 'COUNTA(A1:D4)', 'AND(D1,A1>0)', 'OR(D2,FALSE)', 'NOT(D2)', 'LEN(B4)', 'CONCATENATE(B4," ",A1)',
    'ABS(C4)', 'A1&B1', 'A1=10', 'A1<>B2', 'B1<B4', '10%*A2', '-A1^2', '1/0', 'A1/A4', 'B1+1', 'B2*2',
    'SUMIF(A1:A4,">15")', 'COUNTIF(B1:B4,"a*")', 'IF(A4,1,2)', 'ROUND(-2.5,0)', 'MOD(-7,3)', 'INT(-1.5)',
    'UPPER(B4)&LOWER("XY")', 'LEFT(B4,2)&RIGHT(B4,1)&MID("abcdef",2,3)', 'ISBLANK(A4)', 'ISNUMBER(B2)',
    'SUM(A1,B2,C1)', 'A1+E1', 'IF(A1>5,A2,A3)*2', 'SUM(A1:A4)/COUNT(A1:A4)', 'TRIM("  a  b ")', '"a"="A"',
    'D1+D1', 'A1*(B2+C3)', '2^10', 'ROWS(A1:C4)', 'IF(A1>5,SUM(A1:A2),0)', 'MAX(G1:G4)+1']
for i, f in enumerate(formulas):
    ws.write(i, 6, xlwt.Formula(f))
# One relative formula down a column, which writers may store as a shared formula.
for r in range(8):
    ws.write(r, 8, xlwt.Formula('A%d*2+C%d' % (r + 1, r + 1)))
ws.write(8, 8, xlwt.Formula('SUM(I1:I8)'))
ws.write(10, 8, xlwt.Formula('I9+G1'))
wb.save(sys.argv[1])
)";

// The first sheet's formula records (tokens as stored), shared formulas, and every cell value.
const char* kDumpFormulas = R"(import sys, json, struct, xlrd
from xlrd import compdoc
path = sys.argv[1]
sheet = xlrd.open_workbook(path).sheet_by_index(0)
doc = compdoc.CompDoc(open(path, 'rb').read())
stream = doc.get_named_stream('Workbook') or doc.get_named_stream('Book')
pos, substream, formulas, shared = 0, -1, [], []
while pos + 4 <= len(stream):
    rid, size = struct.unpack_from('<HH', stream, pos)
    body = stream[pos + 4:pos + 4 + size]
    pos += 4 + size
    if rid == 0x0809:
        substream += 1
    if substream != 1:
        continue
    if rid == 0x0006:
        row, col = struct.unpack_from('<HH', body, 0)
        cce = struct.unpack_from('<H', body, 20)[0]
        formulas.append({'row': row, 'col': col, 'rgce': body[22:22 + cce].hex()})
    elif rid == 0x04BC:
        r1, r2, c1, c2 = struct.unpack_from('<HHBB', body, 0)
        cce = struct.unpack_from('<H', body, 8)[0]
        shared.append({'r1': r1, 'r2': r2, 'c1': c1, 'c2': c2, 'rgce': body[10:10 + cce].hex()})
kinds = {xlrd.XL_CELL_NUMBER: 'n', xlrd.XL_CELL_TEXT: 's', xlrd.XL_CELL_BOOLEAN: 'b', xlrd.XL_CELL_ERROR: 'e'}
cells = [[r, c, kinds[sheet.cell_type(r, c)], sheet.cell_value(r, c)]
         for r in range(sheet.nrows) for c in range(sheet.ncols) if sheet.cell_type(r, c) in kinds]
print(json.dumps({'formulas': formulas, 'shared': shared, 'cells': cells}))
)";

// Result of one writer's round trip: the cells and formula records read back from its .xls, or a
// nonempty failure, in which case the other members may be empty or partial.
struct WrittenSheet {
    SheetCells values;  // as the writer stored them, formula results included
    // Row, column and stored tokens of each formula record on the first sheet, with shared-formula
    // pointers replaced by the shared tokens.
    std::vector<quorvel::workbook::FormulaSheet::FormulaCell> formulas;
    QString failure;
};

// Turns the hex text printed by the dump into bytes, e.g. "1e0a00" becomes {0x1e, 0x0a, 0x00}.
std::vector<std::uint8_t> fromHex(const QString& text)
{
    const QByteArray raw = QByteArray::fromHex(text.toLatin1());
    return {raw.begin(), raw.end()};
}

// Builds a value from a dumped cell [row, column, kind, value]; xlrd gives booleans and error
// codes as integers, so both go through toInt, and any kind but n, s or b is read as an error.
CellValue readValue(const QJsonArray& cell)
{
    const QString kind = cell.at(2).toString();
    if (kind == QLatin1String("n"))
        return CellValue::Number(cell.at(3).toDouble());
    if (kind == QLatin1String("s"))
        return CellValue::Text(cell.at(3).toString());
    if (kind == QLatin1String("b"))
        return CellValue::Boolean(cell.at(3).toInt() != 0);
    return CellValue::Error(std::uint8_t(cell.at(3).toInt()));
}

// Has the source written by xlwt, opened and saved by `convert`, and reads the result back.
WrittenSheet writtenBy(const std::function<QString(const QString& source, const QString& folder)>& convert)
{
    WrittenSheet result;
    // Every file of the round trip lives in this folder, which is removed when writtenBy returns,
    // so all results are read back before then.
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.xls"));
    // The script receives the target path as sys.argv[1] and saves the workbook there.
    const PythonRun written = RunPython(QString::fromUtf8(kWriteSource), {source});
    if (!written.ok) {
        result.failure = written.failure;
        return result;
    }
    // The converter's own outcome is not checked here; a missing or unreadable output only shows
    // up as the dump failing below.
    const QString converted = convert(source, folder.path());
    const PythonRun dump = RunPython(QString::fromUtf8(kDumpFormulas), {converted});
    if (!dump.ok) {
        result.failure = QStringLiteral("no workbook was written: ") + dump.failure;
        return result;
    }
    // Output that is not a JSON object gives an empty root, so no cells or formulas, and the test
    // then fails on its formula count.
    const QJsonObject root = QJsonDocument::fromJson(dump.output.toUtf8()).object();
    for (const QJsonValue& cell : root.value(QStringLiteral("cells")).toArray()) {
        const QJsonArray c = cell.toArray();
        result.values.set(c.at(0).toInt(), c.at(1).toInt(), readValue(c));
    }
    const QJsonArray shared = root.value(QStringLiteral("shared")).toArray();
    for (const QJsonValue& value : root.value(QStringLiteral("formulas")).toArray()) {
        const QJsonObject f = value.toObject();
        quorvel::workbook::FormulaSheet::FormulaCell cell{f.value(QStringLiteral("row")).toInt(),
                                                          f.value(QStringLiteral("col")).toInt(),
                                                          fromHex(f.value(QStringLiteral("rgce")).toString()),
                                                          {}};
        // A pointer to a shared formula takes the shared tokens, as the engine resolves them.
        if (!cell.rgce.empty() && cell.rgce[0] == 0x01) {
            // Every shared range holding the cell is tried, so the last one listed wins; a pointer
            // outside every range keeps its pointer tokens.
            for (const QJsonValue& s : shared) {
                const QJsonObject range = s.toObject();
                if (cell.row >= range.value(QStringLiteral("r1")).toInt() && cell.row <= range.value(QStringLiteral("r2")).toInt()
                    && cell.column >= range.value(QStringLiteral("c1")).toInt()
                    && cell.column <= range.value(QStringLiteral("c2")).toInt())
                    cell.rgce = fromHex(range.value(QStringLiteral("rgce")).toString());
            }
        }
        result.formulas.push_back(std::move(cell));
    }
    return result;
}

// Runs an external converter with a two-minute limit and gives back what it wrote to stderr, or
// "timed out" after killing it.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("timed out");
    }
    return QString::fromUtf8(process.readAllStandardError());
}

WrittenSheet writtenByLibreOffice()
{
    return writtenBy([](const QString& source, const QString& folder) {
        const QString out = folder + QStringLiteral("/out");
        // The UserInstallation option gives soffice a fresh profile inside the temporary folder
        // rather than the user's own.
        runTool(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
                                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                            QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"), out, source});
        // --convert-to keeps the base name, so source.xls becomes out/source.xls.
        return out + QStringLiteral("/source.xls");
    });
}

WrittenSheet writtenByGnumeric()
{
    return writtenBy([](const QString& source, const QString& folder) {
        const QString out = folder + QStringLiteral("/gnumeric.xls");
        // --recalc makes ssconvert compute the formula results before export, and these stored
        // results are what both tests compare against.
        runTool(QStringLiteral("ssconvert"),
                {QStringLiteral("--recalc"), QStringLiteral("--export-type=Gnumeric_Excel:excel_biff8"), source, out});
        return out;
    });
}

// Numbers match within a relative 1e-9 of the stored one, floored at an absolute 1e-9: for a
// stored 119 the tolerance is 1.19e-7. Any other pair, including a number against a non-number,
// must be equal under ==.
bool sameValue(const CellValue& a, const CellValue& b)
{
    if (a.kind == CellValue::Kind::Number && b.kind == CellValue::Kind::Number)
        return std::fabs(a.number - b.number) <= 1e-9 * std::max(1.0, std::fabs(b.number));
    return a == b;
}

// Formats a value for failure messages: numbers with 15 significant digits, text in quotes, errors
// through ErrorText.
std::string show(const CellValue& v)
{
    switch (v.kind) {
    case CellValue::Kind::Number: return QString::number(v.number, 'g', 15).toStdString();
    case CellValue::Kind::Text: return '"' + v.text.toStdString() + '"';
    case CellValue::Kind::Boolean: return v.boolean ? "TRUE" : "FALSE";
    case CellValue::Kind::Error: return quorvel::workbook::ErrorText(v.error).toStdString();
    case CellValue::Kind::Empty: return "(empty)";
    }
    return "?";
}

// Every formula of `formulas` gives, over the cells of `computed`, the value stored there.
void expectEvaluatedAsComputed(const WrittenSheet& formulas, const WrittenSheet& computed)
{
    // Either round trip failing stops the test with the reason rather than comparing empty sheets.
    ASSERT_TRUE(formulas.failure.isEmpty()) << formulas.failure.toStdString();
    ASSERT_TRUE(computed.failure.isEmpty()) << computed.failure.toStdString();
    // The xlwt source writes 46 formulas in column G and 10 in column I, 56 in all; fewer than 50
    // means records were lost on the way.
    ASSERT_GE(formulas.formulas.size(), 50u);
    for (const auto& cell : formulas.formulas) {
        // Each formula is evaluated on its own over the stored values, so formulas that read other
        // formulas, such as SUM(I1:I8), see the writer's results rather than fresh ones.
        const std::optional<CellValue> value = EvaluateFormula(cell.rgce, cell.row, cell.column, computed.values);
        const std::string formula = DecompileFormula(cell.rgce, cell.row, cell.column).toStdString();
        // The ASSERT ends the test at the first formula the evaluator gives no value for.
        ASSERT_TRUE(value.has_value()) << formula;
        const CellValue stored = computed.values.valueAt(cell.row, cell.column);
        EXPECT_TRUE(sameValue(*value, stored)) << formula << ": " << show(*value) << ", stored " << show(stored);
    }
}

// Recalculating a sheet whose formula results are all stale gives the stored results again.
void expectRecalculatedAsComputed(const WrittenSheet& formulas, const WrittenSheet& computed)
{
    ASSERT_TRUE(formulas.failure.isEmpty()) << formulas.failure.toStdString();
    ASSERT_TRUE(computed.failure.isEmpty()) << computed.failure.toStdString();
    // Starting from the other writer's values works because both files come from the same xlwt
    // source, so the formulas sit at the same positions in each.
    SheetCells stale = computed.values;
    for (const auto& cell : formulas.formulas)
        stale.rawFormula(cell.row, cell.column, cell.rgce, CellValue::Text(QStringLiteral("stale")));
    // Every formula cell now caches the text "stale", so any cell the recalculation skips or
    // leaves unresolved shows up as a mismatch.
    RecalculateSheet(stale);
    for (const auto& cell : formulas.formulas) {
        const CellValue stored = computed.values.valueAt(cell.row, cell.column);
        EXPECT_TRUE(sameValue(stale.valueAt(cell.row, cell.column), stored))
            << DecompileFormula(cell.rgce, cell.row, cell.column).toStdString() << ": "
            << show(stale.valueAt(cell.row, cell.column)) << ", stored " << show(stored);
    }
}

class FormulasOfOtherWriters : public ::testing::Test {
protected:
    // The gnumeric conversion runs once for the whole suite and is shared by both tests through
    // this static pointer.
    static void SetUpTestSuite() { sGnumeric = new WrittenSheet(writtenByGnumeric()); }
    static void TearDownTestSuite()
    {
        delete sGnumeric;
        sGnumeric = nullptr;
    }
    static WrittenSheet* sGnumeric;
};

WrittenSheet* FormulasOfOtherWriters::sGnumeric = nullptr;

TEST_F(FormulasOfOtherWriters, GnumericsFormulasGiveTheValuesItStored)
{
    // Gnumeric's tokens are checked against gnumeric's own stored values, first formula by
    // formula, then by a whole-sheet recalculation.
    expectEvaluatedAsComputed(*sGnumeric, *sGnumeric);
    expectRecalculatedAsComputed(*sGnumeric, *sGnumeric);
}

TEST_F(FormulasOfOtherWriters, LibreOfficesFormulasGiveTheValuesGnumericComputed)
{
    // LibreOffice converts the same xlwt source for this test only.
    const WrittenSheet libreOffice = writtenByLibreOffice();
    expectEvaluatedAsComputed(libreOffice, *sGnumeric);
    expectRecalculatedAsComputed(libreOffice, *sGnumeric);
}

} // namespace
