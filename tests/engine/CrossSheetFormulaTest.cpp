// Formulas of a template that reach other sheets, defined names (of the workbook and of one
// sheet) and the clock are computed when the filled workbook is saved, as xlrd then reads them.

#include "WorkbookOracles.h"

#include "tests/support/TestDoubles.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "cells/numfmt/DateSerial.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

class CrossSheetFormulas : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.clock.today = QDate(2026, 12, 24);
        fake.clock.timeOfDay = 10.5 * 3600;
        app = provider.createInstance();
        book = &app->openWorkbook(test::Templates().crossSheet);
        app->sheet(app->sheetCount()).select();
    }
    void type(const QString& address, const QString& text)
    {
        app->selectRange(address);
        app->setActiveCellFormulaR1C1(text);
    }
    // The saved file as xlrd reads it: the cells of each sheet by name.
    QJsonObject saveAndRead()
    {
        const QString path = folder.filePath(QStringLiteral("saved.xls"));
        book->saveAs(path);
        const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
        EXPECT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
        QJsonObject sheets;
        for (const QJsonValue& sheet : dump["sheets"].toArray())
            sheets[sheet.toObject()["name"].toString()] = sheet.toObject()["cells"].toObject();
        return sheets;
    }
    static QJsonObject cell(const QJsonObject& sheets, const char* sheet, const char* address)
    {
        return sheets[sheet].toObject()[address].toObject();
    }

    test::FakePlatform fake;
    EmbeddedSpreadsheetProvider provider{fake.clipboard, fake.clock, fake.random};
    QTemporaryDir folder;
    std::unique_ptr<SpreadsheetApp> app;
    SpreadsheetWorkbook* book = nullptr;
};

TEST_F(CrossSheetFormulas, OtherSheetsNamesAndWholeColumnsAreComputed)
{
    type("$A3:$A3", "Mom");
    type("$C3:$C3", "Shoes");
    type("$D3:$D3", "$89");
    type("$D4:$D4", "30");
    type("$D5:$D5", "=R3C4*2");
    const QJsonObject sheets = saveAndRead();
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A1")["value"].toDouble(), 297);    // SUM(Xmas!D3:D24)
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A2")["value"].toDouble(), 297);    // SUM(Costs), a workbook name
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A3")["value"].toDouble(), 594);    // SUM(Xmas!D1:D65536), total included
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A4")["value"].toDouble(), 178);    // Bonus*2, a name of Summary
    EXPECT_EQ(cell(sheets, "Summary", "A8")["value"].toString(), "Mom gets Shoes"); // a text result
    EXPECT_DOUBLE_EQ(cell(sheets, "Xmas", "D25")["value"].toDouble(), 297);      // the sheet's own total by name
}

TEST_F(CrossSheetFormulas, VolatileFunctionsTakeTheClockAndTheGeneratorOfTheRun)
{
    type("$E3:$E3", "=TODAY()");
    type("$E4:$E4", "=NOW()");
    type("$E5:$E5", "=TODAY()+7");
    const QJsonObject sheets = saveAndRead();
    const double today = *DateToSerial(QDate(2026, 12, 24));
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A5")["value"].toDouble(), today);
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A6")["value"].toDouble(), today + 10.5 / 24);
    StdRandomSource expected;
    expected.seed(10.5 * 3600);
    EXPECT_DOUBLE_EQ(cell(sheets, "Summary", "A7")["value"].toDouble(), expected.next());
    // Typed, they show a date as the application formats them.
    EXPECT_DOUBLE_EQ(cell(sheets, "Xmas", "E3")["value"].toDouble(), today);
    EXPECT_EQ(cell(sheets, "Xmas", "E3")["format"].toString(), "m/d/yyyy");
    EXPECT_DOUBLE_EQ(cell(sheets, "Xmas", "E4")["value"].toDouble(), today + 10.5 / 24);
    EXPECT_EQ(cell(sheets, "Xmas", "E4")["format"].toString(), "m/d/yyyy h:mm");
    EXPECT_DOUBLE_EQ(cell(sheets, "Xmas", "E5")["value"].toDouble(), today + 7);
    EXPECT_EQ(cell(sheets, "Xmas", "E5")["format"].toString(), "m/d/yyyy");
}

} // namespace
} // namespace quorvel::workbook
