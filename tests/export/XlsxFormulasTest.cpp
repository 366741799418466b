// What the template computes stays computed in the .xlsx: formulas through defined names and
// other sheets, the names themselves, and results that are true/false or error values.

#include "ExportedFiles.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"
#include "platform/Clipboard.h"
#include "tests/support/TestFolders.h"
#include "tests/engine/WorkbookOracles.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// Runs the openpyxl oracle in the given mode; as the tests read it, "dump" gives formulas as text
// and "values" gives each cell's type and stored result.
QJsonObject Openpyxl(const QString& mode, const QString& path)
{
    QString output;
    RunProgram(SystemPython(), {SourceDir() + QStringLiteral("/tests/export/xlsx_oracle.py"), mode, path}, &output);
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// Returns the cells of the named sheet, or an empty object when no sheet has that name.
QJsonObject Cells(const QJsonObject& dump, const QString& sheet)
{
    for (const QJsonValue& s : dump["sheets"].toArray())
        if (s["name"] == sheet)
            return s["cells"].toObject();
    return {};
}

class XlsxFormulas : public ::testing::Test {
protected:
    void SetUp() override
    {
        GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
        // Family costs add up to 89 + 30 = 119, the value that D25 and the name FamilyCosts must
        // give.
        lists.replaceEntries(GiftCategory::Family, {GiftEntry{"Mom", "", "Shoes", "$89", ""}, GiftEntry{"Dad", "", "Razors", "30", ""}});
        // A cost typed as "#N/A" becomes an error value, which the relatives' sum then carries
        // too.
        lists.replaceEntries(GiftCategory::Relatives, {GiftEntry{"Cousin", "", "", "#N/A", ""}});
        PrivateClipboard clipboard;
        workbook::EmbeddedSpreadsheetProvider spreadsheets(clipboard);
        auto app = spreadsheets.createInstance();
        // namedTotals is the template whose formulas use defined names and the Cover sheet.
        SpreadsheetWorkbook& book = app->openWorkbook(Templates().namedTotals);
        // As in the generation run, the last sheet is named and selected before the fill.
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        app->sheet(app->sheetCount()).select();
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        // Each test rebuilds this file at the same path, overwriting the one before.
        xlsx = ExportFolder() + QStringLiteral("/named-totals.xlsx");
        losses = book.exportAs(xlsx, WorkbookFormat::Xlsx);
        app->quit();
    }
    QString xlsx;
    QStringList losses;
};

TEST_F(XlsxFormulas, NamesAndOtherSheetsStayFormulas)
{
    EXPECT_TRUE(losses.isEmpty()) << losses.join(QLatin1Char('\n')).toStdString();
    const QJsonObject dump = Openpyxl(QStringLiteral("dump"), xlsx);
    const QJsonObject cells = Cells(dump, QStringLiteral("Xmas"));
    const struct {
        const char* cell;
        const char* formula;
    } formulas[] = {{"D25", "=SUM(FamilyCosts)"}, {"E25", "=GrandTotal"}, {"B25", "=Cover!B1"}, {"F25", "=D25>100"}};
    for (const auto& f : formulas)
        EXPECT_EQ(cells[f.cell]["value"].toString(), QString::fromLatin1(f.formula)) << f.cell;
    const QJsonObject names = dump["names"].toObject();
    EXPECT_EQ(names["FamilyCosts"].toString(), QStringLiteral("Xmas!$D$3:$D$24"));
    // GrandTotal adds Cover!$B$2 to the family sum, so LibreOffice's 124 against 119 requires that
    // cell to hold 5.
    EXPECT_EQ(names["GrandTotal"].toString(), QStringLiteral("SUM(Xmas!$D$3:$D$24)+Cover!$B$2"));

    // LibreOffice computes them from the names and the other sheet.
    const QString flat = LibreOfficeFlatXml({xlsx}, ExportFolder() + QStringLiteral("/named-totals")).value(xlsx);
    EXPECT_TRUE(flat.contains(QStringLiteral("table:name=\"GrandTotal\""))) << flat.toStdString();
    // Each expected string needs the formula immediately followed by its computed float value, so
    // a cell that isn't recalculated fails.
    EXPECT_TRUE(flat.contains(QStringLiteral("of:=GrandTotal\" office:value-type=\"float\" office:value=\"124\"")));
    EXPECT_TRUE(flat.contains(QStringLiteral("of:=SUM(FamilyCosts)\" office:value-type=\"float\" office:value=\"119\"")));
}

TEST_F(XlsxFormulas, ErrorValuesAndTruthKeepTheirType)
{
    const QJsonObject cells = Cells(Openpyxl(QStringLiteral("values"), xlsx), QStringLiteral("Xmas"));
    // F25 is =D25>100, true because 119 > 100; B25 is =Cover!B1 and yields its text; the types are
    // openpyxl's one-letter cell types.
    const struct {
        const char* cell;
        const char* type;
        QJsonValue value;
    } rows[] = {
        {"I3", "e", QStringLiteral("#N/A")},  // typed
        {"I25", "e", QStringLiteral("#N/A")}, // a sum over it
        {"F25", "b", true},
        {"D25", "n", 119},
        {"B25", "s", QStringLiteral("Our family gift book")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cells[row.cell]["type"].toString(), QString::fromLatin1(row.type)) << row.cell;
        // QJsonValue equality compares type as well, so 119 must come back as a number and true as
        // a boolean.
        EXPECT_EQ(cells[row.cell]["value"], row.value) << row.cell;
    }
}

TEST(XlsxLossesOfXlwt, EmptyPageBreaksAndNoPasswordAreNoLoss)
{
    // Checked before operator[], which on the const map would otherwise yield an empty
    // ExportedWorkbook whose empty warnings pass without testing anything.
    ASSERT_TRUE(ExportedWorkbooks().contains(QStringLiteral("xlwt"))) << ExportFailures().value("xlwt").toStdString();
    // The xlwt template's empty page breaks and absent password must not be listed as losses.
    EXPECT_TRUE(ExportedWorkbooks()["xlwt"].warnings.isEmpty()) << ExportedWorkbooks()["xlwt"].warnings.toStdString();
}

} // namespace
} // namespace quorvel::test
