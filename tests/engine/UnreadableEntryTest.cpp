// An entry the engine cannot take as a formula never stops a fill: the command line and the
// window's run both write every later entry and set the page up, and report nothing.

#include "app/cli/GenerateCommand.h"
#include "generate/GenerationRun.h"
#include "tests/generate/FakeWindows.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "biff/BiffReader.h"
#include "biff/CompoundFile.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "biff/PageSettings.h"
#include "cells/formula/Recalculation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// Feeds one gift list, whose entries include broken formulas, unknown names and an R1C1 reference,
// through both the command line's GenerateCommand and the window's GenerationRun. It then reads
// each saved workbook back with the project's own BIFF reader. FillUnreadableEntries and kListJson
// hold the same entries in the form each path takes, so ExpectEveryEntryAndThePage checks both
// outputs against one set of expected cells. kNameError is the error code for #NAME? in those
// cells.
constexpr std::uint8_t kNameError = 0x1D;

void FillUnreadableEntries(GiftList& lists)
{
    // The checks expect Mom's row at row 2 and Dad's at row 3 of the saved sheet, with columns 0
    // to 4 in the order name, likes, present, cost, email.
    lists.replaceEntries(GiftCategory::Family, {{"Mom", "=(", "=A1", "=NOSUCHFUNCTION(1)", "=R0C1+1"},
                                                {"Dad", "=SUM(", "=1+", "30", "=IF(ISERROR(NOSUCH()),7,0)"}});
    // The Knowable people list is expected in columns of its own, with Eve's name at row 2, column
    // 15.
    lists.replaceEntries(GiftCategory::KnowablePeople, {{"Eve", "tea", "Teapot", "$5", ""}});
}

// Holds the same entries as FillUnreadableEntries, in the list-file form the command line reads;
// Eve has no Email key here, where FillUnreadableEntries gives an empty one.
const char* kListJson = R"json({"Family": [
  {"Name": "Mom", "Likes": "=(", "Present": "=A1", "Cost": "=NOSUCHFUNCTION(1)", "Email": "=R0C1+1"},
  {"Name": "Dad", "Likes": "=SUM(", "Present": "=1+", "Cost": "30", "Email": "=IF(ISERROR(NOSUCH()),7,0)"}],
  "Knowable people": [{"Name": "Eve", "Likes": "tea", "Present": "Teapot", "Cost": "$5"}]})json";

// Owns the read workbook so the sheet references it hands out stay valid; sheet() takes the last
// sheet, which the checks treat as the gift sheet.
struct Saved {
    std::unique_ptr<Workbook> book;
    const Sheet& sheet() const { return *book->sheets.back(); }
    CellValue at(int row, int column) const { return sheet().value(*book, row, column); }
};

// Reads the compound file at path and parses its Workbook stream into a Workbook.
Saved ReadSaved(const QString& path)
{
    Saved saved;
    CompoundFile file = ReadCompoundFile(path);
    saved.book = ReadWorkbookStream(file.workbook);
    return saved;
}

// Checks three kinds of outcome: an entry that does not parse stays text, one that parses but
// names nothing known becomes #NAME?, and the page setup survives both. The page setup must give a
// print area equal to SheetRange{0, 24, 0, 19}, fit to page turned on and paper code 9.
void ExpectEveryEntryAndThePage(const Saved& saved)
{
    // A text that is no formula stays as typed; unknown names and references give #NAME?.
    EXPECT_EQ(saved.at(2, 1), CellValue::Text("=("));
    EXPECT_EQ(saved.at(2, 2), CellValue::Error(kNameError));
    EXPECT_EQ(saved.at(2, 3), CellValue::Error(kNameError));
    EXPECT_EQ(saved.at(2, 4), CellValue::Error(kNameError));
    EXPECT_EQ(saved.at(3, 0), CellValue::Text("Dad"));
    EXPECT_EQ(saved.at(3, 1), CellValue::Text("=SUM("));
    EXPECT_EQ(saved.at(3, 2), CellValue::Text("=1+"));
    EXPECT_EQ(saved.at(3, 3), CellValue::Number(30));
    // The missing function gives an ordinary error value that ISERROR sees.
    EXPECT_EQ(saved.at(3, 4), CellValue::Number(7));
    EXPECT_EQ(saved.at(2, 15), CellValue::Text("Eve"));
    // The gift sheet is the last one, so its index is the sheet count minus one, the same sheet
    // that sheet() returns.
    const int xmas = int(saved.book->sheets.size()) - 1;
    EXPECT_EQ(PrintArea(*saved.book, xmas), (SheetRange{0, 24, 0, 19}));
    EXPECT_TRUE(saved.sheet().page.fitToPage);
    EXPECT_EQ(saved.sheet().page.setup.paper, 9);
}

class UnreadableEntry : public ::testing::Test {
protected:
    QString xmas() const { return test::SourceDir() + QStringLiteral("/resources/xmas.xlt"); }
    QTemporaryDir dir;
    test::FakePlatform fake;
    EmbeddedSpreadsheetProvider spreadsheets{fake.clipboard};
};

TEST_F(UnreadableEntry, GenerateWritesTheWholeListAndSaysNothing)
{
    QFile list(dir.filePath("list.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(kListJson);
    list.close();
    QString err;
    QTextStream errStream(&err);
    GenerateOptions options;
    options.listPath = list.fileName();
    options.outputPath = dir.filePath("out.xls");
    options.templatePath = xmas();
    options.picturePath = dir.filePath("out.png");
    // Zero is the success code; errStream collects anything the command writes for the user, and
    // that must stay empty.
    ASSERT_EQ(GenerateCommand(options, spreadsheets, fake.clipboard, fake.settings, errStream), 0);
    // Flushing moves any text still buffered in the QTextStream into err before err is checked.
    errStream.flush();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    ExpectEveryEntryAndThePage(ReadSaved(dir.filePath("out.xls")));
}

TEST_F(UnreadableEntry, TheWindowsRunWritesTheWholeListAndReportsNothing)
{
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    FillUnreadableEntries(lists);
    test::FakeMainWindow mainWindow;
    test::FakePreview preview;
    // GenerationPaths pairs the template with the output folder; the preview records the file the
    // run showed it.
    GenerationRun run(spreadsheets, fake.platform(), lists, mainWindow, preview, GenerationPaths{xmas(), dir.path()});
    run.GenerateReport0();
    // Any message the run raised through the fake platform fails the test, with the texts of all
    // of them joined by bars.
    EXPECT_TRUE(fake.messages.shown.empty()) << fake.messages.texts().join('|').toStdString();
    // ASSERT stops the test here, so preview.file is read only once a preview was actually shown.
    ASSERT_TRUE(preview.shown);
    ExpectEveryEntryAndThePage(ReadSaved(preview.file));
}

} // namespace
} // namespace quorvel::workbook
