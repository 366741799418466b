// `quorvel generate` in the locale it runs in: the costs typed there are numbers in their currency.

#include "tests/cli/CliRunner.h"
#include "tests/formula/PythonOracle.h"
#include "tests/support/LocaleAmounts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using quorvel::test::CliRunner;
using quorvel::test::LocaleAmount;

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
    for (const QString output : {cli.path("out.xls"), cli.path("out.xlsx")}) {
        SCOPED_TRACE(output.toStdString());
        const auto result = cli.run({"generate", "--list", list.fileName(), "--output", output});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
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
            ASSERT_EQ(cost["number"].toBool(), row.number) << cost["value"].toVariant().toString().toStdString();
            if (!row.number) {
                EXPECT_EQ(cost["value"].toString(), row.text());
                continue;
            }
            EXPECT_NEAR(cost["value"].toDouble(), row.value, 1e-9);
            if (!row.symbol().isEmpty())
                EXPECT_TRUE(cost["format"].toString().contains(row.symbol())) << cost["format"].toString().toStdString();
            sum += row.value;
        }
        EXPECT_NEAR(sheet["total"].toObject()["value"].toDouble(), sum, 1e-6);
    }
}

} // namespace
