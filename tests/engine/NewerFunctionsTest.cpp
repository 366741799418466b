// Functions newer than Excel 97-2003 (IFERROR and the former Analysis ToolPak ones) are stored as
// calls of add-in names, as later Excel versions store them: every reader here takes them back.

#include "WorkbookOracles.h"
#include "XlsxDump.h"

#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// Formulas over the input in AA1 (DATE(2026,12,25), then DATE(2027,3,10)), with what LibreOffice
// writes for each in its own files, what the engine writes into .xlsx, and the results before and after the input changes.
struct NewerCall {
    // The cell each formula is typed into on the first sheet.
    const char* address;
    // The formula as typed, in R1C1 form. R1C27 is AA1, because column 27 is AA.
    const char* formula;
    // The text LibreOffice's flat XML must contain for the call, with ODF references and
    // semicolons between arguments.
    const char* officeFormula;
    const char* xlsxFormula;
    // The results expected with AA1 at DATE(2026,12,25) and then at DATE(2027,3,10).
    double before;
    double after;
};
// The IFERROR row shows that the first input is serial 46381: AA1 - 46381 is 0, the division
// fails, and -1 comes back. The second input is 75 days later, 46456, giving 1/75. EDATE then
// gives 46381 + 31 = 46412, and EOMONTH gives 46387 for the last day of December.
const NewerCall kCalls[] = {
    {"AB1", "=IFERROR(1/(R1C27-46381),-1)", "of:=IFERROR(1/([.$AA$1]-46381);-1)", "=IFERROR(1/($AA$1-46381),-1)", -1, 1.0 / 75},
    {"AB2", "=EDATE(R1C27,1)", "of:=EDATE([.$AA$1];1)", "=EDATE($AA$1,1)", 46412, 46487},
    {"AB3", "=EOMONTH(R1C27,0)", "of:=EOMONTH([.$AA$1];0)", "=EOMONTH($AA$1,0)", 46387, 46477},
    {"AB4", "=NETWORKDAYS(R1C27,R1C27+7)", "of:=NETWORKDAYS([.$AA$1];[.$AA$1]+7)", "=NETWORKDAYS($AA$1,$AA$1+7)", 6, 6},
    {"AB5", "=WEEKNUM(R1C27)", "of:=WEEKNUM([.$AA$1])", "=WEEKNUM($AA$1)", 52, 11},
    // An array constant's values follow the tokens of its formula.
    {"AB6", "=MATCH(R1C27,{46381,46456},0)", "of:=MATCH([.$AA$1];{46381;46456};0)", "=MATCH($AA$1,{46381,46456},0)", 1, 2},
};

class NewerFunctions : public ::testing::Test {
protected:
    // Formulas are typed only when starting from the template. A later save from a saved file
    // changes AA1 alone, so the calls it holds must have been read back from that file.
    QString typeAndSave(const QString& from, const char* input, const char* name)
    {
        std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
        SpreadsheetWorkbook& book = app->openWorkbook(from);
        // Sheet 1 is the first sheet, the one cells() reads as index 0.
        app->sheet(1).select();
        app->selectRange(QStringLiteral("AA1"));
        app->setActiveCellFormulaR1C1(QLatin1String(input));
        if (from == test::Templates().xmas) {
            for (const NewerCall& call : kCalls) {
                app->selectRange(QLatin1String(call.address));
                app->setActiveCellFormulaR1C1(QLatin1String(call.formula));
            }
        }
        const QString path = folder.filePath(QLatin1String(name));
        book.saveAs(path);
        return path;
    }
    static QJsonObject cells(const QString& path)
    {
        const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
        EXPECT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
        // Returns the cells of the first sheet, the one typeAndSave writes into.
        return dump["sheets"].toArray()[0].toObject()["cells"].toObject();
    }

    test::FakePlatform fake;
    EmbeddedSpreadsheetProvider provider{fake.clipboard, fake.clock, fake.random};
    QTemporaryDir folder;
};

TEST_F(NewerFunctions, LibreOfficeAndGnumericReadTheCalls)
{
    const QString path = typeAndSave(test::Templates().xmas, "=DATE(2026,12,25)", "newer.xls");
    const QString xml = test::LibreOfficeFlatXml({path}, folder.filePath(QStringLiteral("flat"))).value(path);
    ASSERT_FALSE(xml.isEmpty()) << "LibreOffice did not read the file";
    for (const NewerCall& call : kCalls)
        EXPECT_TRUE(xml.contains(QString(QLatin1String(call.officeFormula)).toHtmlEscaped())) << call.officeFormula;
    QString messages;
    const QString csv = test::GnumericCsv(path, folder.filePath(QStringLiteral("csv")), &messages);
    ASSERT_FALSE(csv.isEmpty()) << messages.toStdString();
    // Gnumeric reports its problems in the messages, so a word "corrupt" there fails the test even
    // when CSV came out.
    EXPECT_FALSE(messages.contains("corrupt", Qt::CaseInsensitive)) << messages.toStdString();
}

TEST_F(NewerFunctions, TheXlsxExportKeepsTheCalls)
{
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    // The .xls the engine saved is opened again and exported, so the xlsx formulas come from calls
    // the engine has read back.
    SpreadsheetWorkbook& book = app->openWorkbook(typeAndSave(test::Templates().xmas, "=DATE(2026,12,25)", "newer.xls"));
    const QString xlsx = folder.filePath(QStringLiteral("newer.xlsx"));
    book.exportAs(xlsx, WorkbookFormat::Xlsx);
    QJsonObject dump;
    ASSERT_NO_FATAL_FAILURE(test::DumpXlsx(xlsx, &dump));
    const QJsonObject cells = dump["sheets"].toArray()[0].toObject()["cells"].toObject();
    for (const NewerCall& call : kCalls)
        EXPECT_EQ(cells[call.address].toObject()["value"].toString().toStdString(), call.xlsxFormula);
}

TEST_F(NewerFunctions, TheEngineComputesTheCallsOfAFileItSaved)
{
    const QString first = typeAndSave(test::Templates().xmas, "=DATE(2026,12,25)", "first.xls");
    const QString second = typeAndSave(first, "=DATE(2027,3,10)", "second.xls");
    const QJsonObject before = cells(first);
    const QJsonObject after = cells(second);
    for (const NewerCall& call : kCalls) {
        // A tolerance rather than exact equality, because results such as 1/75 are not exact in
        // binary.
        EXPECT_NEAR(before[call.address].toObject()["value"].toDouble(), call.before, 1e-12) << call.formula;
        EXPECT_NEAR(after[call.address].toObject()["value"].toDouble(), call.after, 1e-12) << call.formula;
    }
}

} // namespace
} // namespace quorvel::workbook
