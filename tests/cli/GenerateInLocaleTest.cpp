// `quorvel generate` in the locale it runs in: the costs typed there are numbers in their currency.

#include "tests/cli/CliRunner.h"
#include "tests/cells/PythonOracle.h"
#include "tests/support/LocaleAmounts.h"
#include "tests/support/TestFolders.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using quorvel::test::CliRunner;
using quorvel::test::LocaleAmount;
using quorvel::test::SourceDir;

namespace {

// Column D from row 3 down and its total in row 25, as xlrd or openpyxl read them.
const char* const kReadCosts = R"(
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
if path.endswith(".xlsx"):
    import openpyxl
    sheet = openpyxl.load_workbook(path, data_only=True).worksheets[0]
    def cell(row):
        c = sheet.cell(row + 1, 4)
        return {"number": type(c.value) in (int, float), "value": c.value, "format": c.number_format}
else:
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    def cell(row):
        c = sheet.cell(row, 3)
        return {"number": c.ctype == xlrd.XL_CELL_NUMBER, "value": c.value,
                "format": book.format_map[book.xf_list[c.xf_index].format_key].format_str}
print(json.dumps({"costs": [cell(r) for r in range(2, 2 + count)], "total": cell(24)}))
)";

// The widths of the cost columns D, I, N and S of a workbook's last sheet, as xlrd reads them.
const char* const kReadCostWidths = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(book.nsheets - 1)
print(json.dumps([sheet.colinfo_map[c].width if c in sheet.colinfo_map else -1 for c in (3, 8, 13, 18)]))
)";

// Runs the xlrd script on the workbook and returns the four widths in the order D, I, N, S, with
// -1 for a column that has no width entry of its own. A failed run is recorded as a non-fatal
// failure. Output that does not parse yields an empty array, which the caller's size check then
// reports.
QJsonArray CostWidths(const QString& workbook)
{
    const PythonRun read = RunPython(QString::fromUtf8(kReadCostWidths), {workbook});
    EXPECT_TRUE(read.ok) << read.failure.toStdString();
    return QJsonDocument::fromJson(read.output.toUtf8()).array();
}

// Each name comes from the number of entries already appended, so {"120", "300"} gives P0 costing
// 120 and P1 costing 300; the cost text is passed on as typed.
QJsonArray People(const QStringList& costs)
{
    QJsonArray people;
    for (const QString& cost : costs)
        people.append(QJsonObject{{"Name", QStringLiteral("P%1").arg(people.size())}, {"Cost", cost}});
    return people;
}

TEST(GenerateInTheUsersLocale, EveryCostAndTotalShowsWholeOnThePage)
{
    // The locale's amounts (a long currency text) with plain ones, large amounts, and a block
    // whose cost fits the template's column.
    QStringList family{"120", "300", "89"};
    for (const LocaleAmount& row : quorvel::test::AmountsOfThisLocale())
        family.append(row.text());
    const QStringList relatives{quorvel::UserLocale().toString(1234567.89, 'f', 2), "$1,234,567.89"};
    CliRunner cli;
    QFile list(cli.path("lists.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QJsonDocument(QJsonObject{{"Family", People(family)}, {"Relatives", People(relatives)},
                                         {"Friends", People({"$89"})}})
                   .toJson());
    list.close();
    // Both outputs come from the same list. The .xls is measured for column widths and the PDF is
    // read as text. Each run must exit with 0 before any check is made.
    for (const QString& output : {cli.path("out.xls"), cli.path("out.pdf")}) {
        const auto result = cli.run({"generate", "--list", list.fileName(), "--output", output});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    QProcess text;
    // With "-" as its output, pdftotext writes the page text to standard output, which is read
    // below; the wait is capped at one minute.
    text.start("pdftotext", {cli.path("out.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("P0")) << shown.toStdString();
    // A '#' on the page would be a number shown as hashes because its cell is too narrow, so none
    // may appear.
    EXPECT_FALSE(shown.contains('#')) << shown.toStdString();

    const QJsonArray widths = CostWidths(cli.path("out.xls"));
    const QJsonArray designed = CostWidths(SourceDir() + "/resources/xmas.xlt");
    ASSERT_EQ(widths.size(), 4);
    EXPECT_GE(widths[0].toInt(), designed[0].toInt());
    EXPECT_GT(widths[1].toInt(), designed[1].toInt()) << "the million's column";
    EXPECT_EQ(widths[2].toInt(), designed[2].toInt()) << "a column whose costs fit";
    EXPECT_EQ(widths[3].toInt(), designed[3].toInt()) << "a column without costs";
}

TEST(GenerateInTheUsersLocale, CostsAreNumbersInTheCurrencyTypedAndAddUp)
{
    const std::vector<LocaleAmount> rows = quorvel::test::AmountsOfThisLocale();
    QJsonArray family;
    for (const LocaleAmount& row : rows)
        family.append(QJsonObject{{"Name", QStringLiteral("P%1").arg(family.size())}, {"Cost", row.text()}});
    CliRunner cli;
    QFile list(cli.path("lists.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QJsonDocument(QJsonObject{{"Family", family}}).toJson());
    list.close();
    for (const QString& output : {cli.path("out.xls"), cli.path("out.xlsx")}) {
        SCOPED_TRACE(output.toStdString());
        const auto result = cli.run({"generate", "--list", list.fileName(), "--output", output});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The row count limits the script to column D rows 3 through 2+count plus the total in row
        // 25; for example, four amounts read rows 3 to 6.
        const PythonRun read = RunPython(QString::fromUtf8(kReadCosts), {output, QString::number(rows.size())});
        ASSERT_TRUE(read.ok) << read.failure.toStdString();
        const QJsonObject sheet = QJsonDocument::fromJson(read.output.toUtf8()).object();
        const QJsonArray costs = sheet["costs"].toArray();
        ASSERT_EQ(costs.size(), qsizetype(rows.size()));
        double sum = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const LocaleAmount& row = rows[i];
            const QJsonObject cost = costs[qsizetype(i)].toObject();
            SCOPED_TRACE(row.typed);
            // A row the locale does not read as a number must stay text, equal to what was typed.
            // A numeric row must match its value within 1e-9 and, when the row has a currency
            // symbol, carry that symbol in its number format.
            ASSERT_EQ(cost["number"].toBool(), row.number) << cost["value"].toVariant().toString().toStdString();
            if (!row.number) {
                EXPECT_EQ(cost["value"].toString(), row.text());
                continue;
            }
            EXPECT_NEAR(cost["value"].toDouble(), row.value, 1e-9);
            if (!row.symbol().isEmpty()) {
                EXPECT_TRUE(cost["format"].toString().contains(row.symbol())) << cost["format"].toString().toStdString();
            }
            // Only numeric rows are added, because text rows leave the loop early. The sheet's
            // total must therefore ignore text costs.
            sum += row.value;
        }
        EXPECT_NEAR(sheet["total"].toObject()["value"].toDouble(), sum, 1e-6);
    }
}

} // namespace
