// The spreadsheet operations of the embedded application, checked on the saved file with xlrd
// and on the compound file itself.

#include "WorkbookOracles.h"

#include "biff/CompoundFile.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "engine/SheetEditing.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// Drives the embedded SpreadsheetApp the way the program does, by selecting ranges and typing R1C1
// text. It then checks the result through the xlrd dump of the saved file, the compound file
// reader or the sheet's own column records. SetUp opens the xlwt template and selects its second
// sheet. saveAndRead writes each save under a new numbered name, keeps the whole dump in the
// fixture for workbook-wide counts such as cell formats, and fails on any error or reported
// problem. Tests that need another template open it into the same app, or into a fresh instance
// from the shared provider.
class WorkbookEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = provider.createInstance();
        book = &app->openWorkbook(test::Templates().xlwt);
        app->sheet(2).select();
    }
    // Saves and reads the file back with xlrd; the active sheet's part of the dump.
    QJsonObject saveAndRead(int sheet = 2)
    {
        // The counter gives each save a fresh file, so a second saveAndRead in one test never
        // writes over the first.
        const QString path = folder.filePath(QStringLiteral("saved%1.xls").arg(++saves));
        book->saveAs(path);
        dump = test::DumpWorkbooks({path})[path].toObject();
        EXPECT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
        EXPECT_EQ(dump["problems"].toArray(), QJsonArray());
        // Sheets are numbered from 1 in the app but the dump's array counts from 0, hence sheet -
        // 1.
        return dump["sheets"].toArray()[sheet - 1].toObject();
    }
    void type(const QString& address, const QString& text)
    {
        app->selectRange(address);
        // The text goes through the formula setter, so the engine decides whether the entry
        // becomes a number, text or formula.
        app->setActiveCellFormulaR1C1(text);
    }

    QTemporaryDir folder;
    PrivateClipboard clipboard;
    EmbeddedSpreadsheetProvider provider{clipboard};
    std::unique_ptr<SpreadsheetApp> app;
    SpreadsheetWorkbook* book = nullptr;
    QJsonObject dump;
    int saves = 0;
};

TEST_F(WorkbookEditingTest, WrapChangesOnlyTheWrapFlagAndReusesFormats)
{
    type("A3", "Mom");
    type("B3", "Dad");
    app->selectRange("A3");
    app->setSelectionWrapText(true);
    app->selectRange("B3");
    app->setSelectionWrapText(true);
    QJsonObject sheet = saveAndRead();
    // Taken after both cells are wrapped; unwrapping below must leave this count unchanged, so the
    // earlier format is found again and no new one is added.
    const int formatsAfterWrap = dump["cell_formats"].toInt();
    QJsonObject a3 = sheet["cells"].toObject()["A3"].toObject();
    EXPECT_TRUE(a3["wrap"].toBool());
    // Both cells share one xf index: wrapping the second cell reuses the format made for the
    // first.
    EXPECT_EQ(a3["xf"], sheet["cells"].toObject()["B3"].toObject()["xf"]);

    app->selectRange("A3");
    app->setSelectionWrapText(false);
    // B3:B3 is a one-cell range written as an area and must act as B3 does.
    app->selectRange("B3:B3");
    app->setSelectionWrapText(false);
    sheet = saveAndRead();
    EXPECT_FALSE(sheet["cells"].toObject()["A3"].toObject()["wrap"].toBool());
    EXPECT_EQ(dump["cell_formats"].toInt(), formatsAfterWrap);
    EXPECT_EQ(dump["duplicate_cell_formats"].toInt(), 0);
}

TEST_F(WorkbookEditingTest, MergeOfOneCellRecordsNothingAndAreasKeepTheTopLeftValue)
{
    // A one-cell range with absolute columns; merging it must add no merged area.
    type("$A3:$A3", "Mom");
    app->mergeSelection();
    type("B5", "kept");
    type("C6", "dropped");
    app->selectRange("B5:C6");
    app->mergeSelection();
    const QJsonObject sheet = saveAndRead();
    QJsonArray merged;
    // Areas whose first row index is 0 or 1 (sheet rows 1 and 2) are left out, so only areas from
    // row 3 down, where the test typed, are compared.
    for (const QJsonValue& m : sheet["merged"].toArray())
        if (m.toArray()[0].toInt() > 1)
            merged.append(m);
    // xlrd gives an area as first row, row after the last, first column, column after the last,
    // all counted from 0. B5:C6 covers rows 4 to 5 and columns 1 to 2, giving {4, 6, 1, 3}.
    EXPECT_EQ(merged, QJsonArray({QJsonArray({4, 6, 1, 3})}));
    EXPECT_EQ(sheet["cells"].toObject()["A3"].toObject()["value"].toString(), "Mom");
    EXPECT_EQ(sheet["cells"].toObject()["B5"].toObject()["value"].toString(), "kept");
    // C6 loses its value because the merge keeps only the top-left cell's.
    EXPECT_EQ(sheet["cells"].toObject()["C6"].toObject()["value"].toString(), "");
}

TEST_F(WorkbookEditingTest, TypingFollowsTheCellsFormat)
{
    type("B3", "1,250");
    type("C3", "$1,250.50");
    type("D3", "12");      // D holds a currency format in the template
    type("B4", "plain text");
    // Typing an empty text blanks the cell but leaves its #,##0 format in place.
    type("B3", "");        // emptied again: the cell keeps its format
    const QJsonObject cells = saveAndRead()["cells"].toObject();
    EXPECT_EQ(cells["B3"].toObject()["type"].toString(), "blank");
    EXPECT_EQ(cells["B3"].toObject()["format"].toString(), "#,##0");
    // $1,250.50 is read as the number 1250.5 and gets a format that carries a dollar sign.
    EXPECT_DOUBLE_EQ(cells["C3"].toObject()["value"].toDouble(), 1250.5);
    EXPECT_TRUE(cells["C3"].toObject()["format"].toString().contains('$'));
    EXPECT_EQ(cells["D3"].toObject()["format"].toString(), "\"$\"#,##0.00");
    EXPECT_EQ(cells["B4"].toObject()["type"].toString(), "text");
}

TEST_F(WorkbookEditingTest, AFunctionTheEngineDoesNotComputeGivesAnErrorNeverANumber)
{
    type("B3", "=BAHTTEXT(1)");
    type("C3", "=DSTDEV(R1C1:R2C2,1,R1C1:R2C2)");
    const QJsonObject cells = saveAndRead()["cells"].toObject();
    // Both functions parse, but the engine cannot compute them, so each cell must hold the error
    // rather than some number.
    for (const char* name : {"B3", "C3"}) {
        EXPECT_EQ(cells[name].toObject()["type"].toString(), "error") << name;
        EXPECT_EQ(cells[name].toObject()["value"].toInt(), 0x1D) << name << ": #NAME?";
    }
}

TEST_F(WorkbookEditingTest, AFormulaEndingInADateOrTimeFunctionShowsADateOrTime)
{
    type("B3", "=DATE(2026,12,25)");
    type("C3", "=TIME(18,30,0)");
    const QJsonObject cells = saveAndRead()["cells"].toObject();
    // The format follows the last function in the formula: DATE gives a date format and TIME a
    // time format.
    EXPECT_EQ(cells["B3"].toObject()["format"].toString(), "m/d/yyyy");
    EXPECT_EQ(cells["C3"].toObject()["format"].toString(), "h:mm AM/PM");
}

TEST_F(WorkbookEditingTest, TextsACellCannotHoldAndAddressesOffTheSheetAreRefused)
{
    app->selectRange("A3");
    // 32767 characters is the most a cell takes; a character above Latin-1 forces BIFF8 to store
    // every character in two bytes.
    EXPECT_NO_THROW(app->setActiveCellFormulaR1C1(QString(32767, QChar(0x263A))));
    // One character more is refused with a SpreadsheetError.
    EXPECT_THROW(app->setActiveCellFormulaR1C1(QString(32768, 'x')), SpreadsheetError);
    EXPECT_THROW(app->selectRange("A0"), SpreadsheetError);
    // Row 0 does not exist, and column IW is one past IV, the last of the 256 columns the format
    // allows.
    EXPECT_THROW(app->selectRange("IW1"), SpreadsheetError);
    // The longest text survives the trip through shared strings split over CONTINUE records.
    const QJsonObject cells = saveAndRead()["cells"].toObject();
    EXPECT_EQ(cells["A3"].toObject()["value"].toString(), QString(32767, QChar(0x263A)));
}

TEST_F(WorkbookEditingTest, ManyStringsAndMergedAreasSpanSeveralRecords)
{
    // 1300 rows, each with its own string and one merged area, push the shared string table and
    // the merge records past the size of a single record.
    for (int row = 3; row <= 1302; ++row) {
        type(QStringLiteral("$A%1:$B%1").arg(row), QStringLiteral("entry %1 with some words").arg(row));
        app->mergeSelection();
    }
    const QJsonObject sheet = saveAndRead();
    EXPECT_EQ(sheet["cells"].toObject()["A1302"].toObject()["value"].toString(), "entry 1302 with some words");
    // The 1300 areas typed here plus the 4 the template already holds.
    EXPECT_EQ(sheet["merged"].toArray().size(), 1300 + 4);
}

TEST_F(WorkbookEditingTest, SharedFormulasSurviveTypingOverTheCellThatHoldsThem)
{
    // Column B holds =A*2 and column C =SUM(A$1:A), each shared from row 1.
    book = &app->openWorkbook(test::Templates().sharedFormulas);
    // Overwrites B1, the cell the shared formula of column B is anchored in; the rest of the
    // column must keep computing.
    type("B1", "100");
    type("A6", "10");
    const QJsonObject cells = saveAndRead(1)["cells"].toObject();
    EXPECT_DOUBLE_EQ(cells["B1"].toObject()["value"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(cells["B2"].toObject()["value"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(cells["B6"].toObject()["value"].toDouble(), 20);
    // B6 is the typed 10 times 2, giving 20. C6 sums A1 to A6: the template's A1 to A5 give 15,
    // plus the typed 10, giving 25.
    EXPECT_DOUBLE_EQ(cells["C6"].toObject()["value"].toDouble(), 25);
    EXPECT_DOUBLE_EQ(cells["C1"].toObject()["value"].toDouble(), 1);
}

TEST_F(WorkbookEditingTest, SheetsNamesSelectionAndUsedRange)
{
    EXPECT_EQ(app->sheetCount(), 2);
    // Renaming a sheet is refused for another sheet's name, for a name with a colon and for a
    // 32-character name, 31 being the longest sheet name the format takes.
    EXPECT_THROW(app->sheet(2).setName("Notes"), SpreadsheetError);
    EXPECT_THROW(app->sheet(2).setName("a:b"), SpreadsheetError);
    EXPECT_THROW(app->sheet(2).setName(QString(32, 'x')), SpreadsheetError);
    app->sheet(2).setName("Xmas");
    EXPECT_EQ(app->sheet(2).name(), "Xmas");
    // The template's used range ends in row 25; typing in A40 extends it to 40.
    EXPECT_EQ(app->sheet(2).usedRangeRowCount(), 25);
    EXPECT_EQ(app->sheet(2).usedRangeRow(25), 25);
    type("A40", "later");
    EXPECT_EQ(app->sheet(2).usedRangeRowCount(), 40);

    // Selecting the first sheet before saving stores it as the active sheet, which a second
    // instance reads back as Notes.
    app->sheet(1).select();
    const QString path = folder.filePath("active.xls");
    book->saveAs(path);
    auto second = provider.createInstance();
    EXPECT_EQ(second->openWorkbook(path).activeSheet().name(), "Notes");
    EXPECT_EQ(second->sheet(2).name(), "Xmas");
}

TEST_F(WorkbookEditingTest, ApplicationLifetime)
{
    EXPECT_EQ(app->name(), kSpreadsheetAppName);
    // The embedded engine offers no running instance to attach to, so attaching throws.
    EXPECT_THROW(provider.attachToRunning(), SpreadsheetError);
    // Converts at 72 points to the inch: 0.7 × 72 = 50.4.
    EXPECT_DOUBLE_EQ(app->inchesToPoints(0.7), 50.4);
    app->openWorkbook(test::Templates().xmas);
    EXPECT_EQ(app->workbookCount(), 2);
    EXPECT_EQ(app->sheetCount(), 1); // the last opened is active
    app->workbook(2).close();
    EXPECT_EQ(app->workbookCount(), 1);
    // Closing the second workbook makes the first one active again, with its two sheets.
    EXPECT_EQ(app->sheetCount(), 2);
    app->quit();
    // After quit, both the app and a workbook it opened throw SpreadsheetError.
    EXPECT_THROW(app->workbookCount(), SpreadsheetError);
    EXPECT_THROW(book->saveAs(folder.filePath("after-quit.xls")), SpreadsheetError);
}

TEST_F(WorkbookEditingTest, OtherPartsOfTheFileAreKept)
{
    auto fresh = provider.createInstance();
    SpreadsheetWorkbook& xmas = fresh->openWorkbook(test::Templates().xmas);
    const QString path = folder.filePath("xmas.xls");
    xmas.saveAs(path);
    auto names = [](const QString& file) {
        std::vector<std::string> list;
        // others holds the compound file's entries apart from the Workbook stream; the saved file
        // must carry the same names in the same order.
        for (const CompoundEntry& e : ReadCompoundFile(file).others)
            list.push_back(e.name);
        return list;
    };
    // Keeps the equality below from passing on two empty lists.
    EXPECT_FALSE(names(test::Templates().xmas).empty());
    EXPECT_EQ(names(path), names(test::Templates().xmas));
}

TEST(ColumnWidth, AColumnGetsItsOwnWidthAndItsNeighboursKeepTheirs)
{
    Sheet sheet;
    // A sheet holding only the cell table marker, so the test can see where the column record is
    // placed relative to it.
    sheet.records = {Record{Sheet::CellTableMarker, {}, {}}};
    sheet.columns = {ColumnInfo{2, 5, 3000, 15, 0, 0}};
    // Column 3 lies inside the setting for columns 2 to 5, so that setting must be split for
    // columns 2 and 4 to keep 3000.
    SetColumnWidth(sheet, 3, 5000); // inside a shared setting
    SetColumnWidth(sheet, 5, 4000); // at its end
    SetColumnWidth(sheet, 9, 6000); // a column without a setting
    const auto width = [&](int column) {
        const ColumnInfo* info = sheet.column(column);
        return info ? int(info->width) : 0; // 0: the default width
    };
    const std::pair<int, int> expected[] = {{1, 0}, {2, 3000}, {3, 5000}, {4, 3000}, {5, 4000},
                                            {6, 0}, {9, 6000}, {10, 0}};
    for (const auto& [column, w] : expected)
        EXPECT_EQ(width(column), w) << column;
    // All the column settings go into one record, placed before the cell table marker, which gives
    // two records in all.
    ASSERT_EQ(sheet.records.size(), 2u);
    EXPECT_EQ(sheet.records.front().id, Sheet::ColumnsMarker) << "column settings stand before the cells";
}

} // namespace
} // namespace quorvel::workbook
