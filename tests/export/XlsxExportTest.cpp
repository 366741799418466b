// The .xlsx written from templates of four writers, read by openpyxl, LibreOffice and gnumeric.

#include "ExportedFiles.h"

#include "tests/support/TestFolders.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "xlsx/XlsxWriter.h"
#include "biff/BiffReader.h"
#include "biff/BiffWriter.h"
#include "engine/SheetEditing.h"
#include "biff/SheetUnits.h"
#include "drawing/UsedRangePicture.h"
#include "tests/engine/WorkbookOracles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

QString Oracle()
{
    // The openpyxl script run in modes dump, which lists cells with their formulas, and strip,
    // which writes a copy without cached results.
    return SourceDir() + QStringLiteral("/tests/export/xlsx_oracle.py");
}

QJsonObject OpenpyxlDump(const QString& path)
{
    QString output;
    // The exit code is ignored: a failed run leaves no valid JSON, and the empty object that
    // results is what callers check with isEmpty().
    RunProgram(SystemPython(), {Oracle(), QStringLiteral("dump"), path}, &output);
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// The sheet the run wrote into: the template's active sheet.
QJsonObject ActiveSheet(const QJsonObject& dump)
{
    // The dump names the active sheet under "active"; an empty object comes back when no sheet
    // matches it.
    for (const QJsonValue& sheet : dump["sheets"].toArray())
        if (sheet["name"] == dump["active"])
            return sheet.toObject();
    return {};
}

class XlsxExportTest : public ExportedTemplateTest {};

// The embedded engine with our template open, for tests that change the model or write it.
class OpenTemplate : public ::testing::Test {
protected:
    PrivateClipboard clipboard;
    SystemClock clock;
    StdRandomSource random;
    workbook::EmbeddedSpreadsheetApp app{clipboard, clock, random};
    // Members are built in declaration order, so app gets the clipboard, clock and random source
    // above it, and book binds to the template app opened; the cast relies on the embedded app
    // returning its own workbook type.
    workbook::EmbeddedWorkbook& book = static_cast<workbook::EmbeddedWorkbook&>(app.openWorkbook(Templates().xmas));
};

TEST_P(XlsxExportTest, OpenpyxlReadsTheSheetValuesFormatsAndPageSetup)
{
    const QJsonObject dump = OpenpyxlDump(workbook.xlsx);
    ASSERT_FALSE(dump.isEmpty()) << "openpyxl could not read " << workbook.xlsx.toStdString();
    const QJsonObject xmas = ActiveSheet(dump);
    ASSERT_FALSE(xmas.isEmpty());
    // The run names the last sheet; the sheets keep their order.
    EXPECT_EQ(dump["sheets"].toArray().last()["name"].toString(), QStringLiteral("Xmas"));
    const QJsonObject cells = xmas["cells"].toObject();

    // Values and types: text as text, costs typed as numbers, the totals as formulas.
    EXPECT_EQ(cells["A3"]["value"].toString(), QStringLiteral("Mom"));
    EXPECT_EQ(cells["A3"]["type"].toString(), QStringLiteral("s"));
    // The typed "$89" must be stored as the number 89 with type n, not as text.
    EXPECT_EQ(cells["D3"]["value"].toDouble(), 89);
    EXPECT_EQ(cells["D3"]["type"].toString(), QStringLiteral("n"));
    EXPECT_EQ(cells["D5"]["value"].toDouble(), 1250.5);
    // I24 is the 22nd relative's cost: relatives fill rows 3 to 24 of the second block, whose cost
    // column is I.
    EXPECT_EQ(cells["I24"]["value"].toDouble(), 22);
    // K3 is the name column of the third block, Friends, since each block is five columns wide.
    EXPECT_EQ(cells["K3"]["value"].toString(), QStringLiteral("Bob"));
    EXPECT_EQ(cells["D25"]["value"].toString(), QStringLiteral("=SUM(D3:D24)"));
    EXPECT_EQ(cells["D25"]["type"].toString(), QStringLiteral("f"));
    // The costs keep their currency format, which the typed "$89" gave them.
    EXPECT_TRUE(cells["D3"]["format"].toString().contains(QLatin1Char('$'))) << cells["D3"]["format"].toString().toStdString();
    EXPECT_TRUE(cells["D25"]["format"].toString().contains(QStringLiteral("0.00")));
    // Fonts of the template, and the headings' bold.
    EXPECT_TRUE(cells["A1"]["font"][1].toBool());
    EXPECT_FALSE(cells["A3"]["font"][1].toBool());
    EXPECT_FALSE(cells["A3"]["font"][0].toString().isEmpty());

    // The one-cell merges of the fill carry no meaning; the template's merged titles stay.
    const QJsonArray merged = xmas["merged"].toArray();
    for (const QJsonValue& m : merged)
        EXPECT_TRUE(m.toString().contains(QLatin1Char(':')));

    // Column widths and the selection the run left.
    EXPECT_FALSE(xmas["widths"].toObject().isEmpty());
    EXPECT_EQ(xmas["activeCell"].toString(), QStringLiteral("B6"));

    // The page setup of the run.
    EXPECT_EQ(xmas["printArea"].toArray().first().toString(), QStringLiteral("$A$1:$T$25"));
    EXPECT_EQ(xmas["orientation"].toString(), QStringLiteral("landscape"));
    EXPECT_EQ(xmas["paper"].toInt(), 9);
    EXPECT_TRUE(xmas["fitToPage"].toBool());
    EXPECT_EQ(xmas["fitToWidth"].toInt(), 1);
    EXPECT_EQ(xmas["fitToHeight"].toInt(), 1);
    const QJsonArray margins = xmas["margins"].toArray();
    ASSERT_EQ(margins.size(), 6);
    EXPECT_NEAR(margins[0].toDouble(), 0.7, 1e-9);
    EXPECT_NEAR(margins[1].toDouble(), 0.7, 1e-9);
    EXPECT_NEAR(margins[2].toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(margins[3].toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(margins[4].toDouble(), 0.0, 1e-3);
    EXPECT_NEAR(margins[5].toDouble(), 0.0, 1e-3);
}

TEST_P(XlsxExportTest, LibreOfficeAndGnumericCalculateTheSameTotals)
{
    // Without the cached results the readers must calculate the formulas themselves.
    const QString folder = ExportFolder() + QStringLiteral("/recalc-") + QString::fromStdString(GetParam());
    QDir().mkpath(folder);
    const QString bare = folder + QStringLiteral("/bare.xlsx");
    ASSERT_EQ(RunProgram(SystemPython(), {Oracle(), QStringLiteral("strip"), workbook.xlsx, bare}), 0);

    // ssconvert writes every sheet to a file of its own, numbered from 0.
    int exitCode = -1;
    const QString said = ToolOutput(QStringLiteral("ssconvert"),
                                    {QStringLiteral("--recalc"), QStringLiteral("-S"), bare, folder + QStringLiteral("/sheet-%n.csv")},
                                    &exitCode);
    EXPECT_EQ(exitCode, 0) << said.toStdString();
    // The run's sheet is the last one, so its number in ssconvert's zero-based %n naming is the
    // sheet count minus one.
    const int active = int(OpenpyxlDump(workbook.xlsx)["sheets"].toArray().size()) - 1;
    QFile csvFile(folder + QStringLiteral("/sheet-%1.csv").arg(active));
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << said.toStdString();
    const QStringList rows = QString::fromUtf8(csvFile.readAll()).split(QLatin1Char('\n'));
    // Row 25 of the sheet is rows[24], so at least 25 lines must exist before indexing.
    ASSERT_GE(rows.size(), 25) << said.toStdString();
    // Searching for "arning" catches both "Warning" and "warning" in ssconvert's messages.
    EXPECT_FALSE(said.contains(QStringLiteral("arning"))) << said.toStdString();
    const QStringList totals = rows[24].split(QLatin1Char(','));
    // 19 fields reach index 18, the cost column S of the fourth block.
    ASSERT_GE(totals.size(), 19) << rows[24].toStdString();
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        // Block b's total sits in field b*5+3, that is D, I, N and S; block 1, for example, reads
        // field 8, column I.
        QString total = totals[block * 5 + 3];
        // Dollar signs, CSV quotes and thousands separators are removed so "$1,369.50" parses as
        // 1369.5.
        total.remove(QRegularExpression(QStringLiteral("[$\",]")));
        EXPECT_DOUBLE_EQ(total.toDouble(), kSampleTotalValues[block]) << rows[24].toStdString();
    }

    const QString flat = LibreOfficeFlatXml({bare}, folder + QStringLiteral("/libreoffice")).value(bare);
    ASSERT_FALSE(flat.isEmpty());
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE(flat.contains(QStringLiteral("office:value=\"%1\"").arg(kSampleTotalValues[block])))
            << "total " << block;
    // LibreOffice keeps the sum as a formula, in OpenFormula syntax with sheet-relative
    // references.
    EXPECT_TRUE(flat.contains(QStringLiteral("of:=SUM([.D3:.D24])")));
}

INSTANTIATE_TEST_SUITE_P(Templates, XlsxExportTest, ::testing::Values("xmas", "xlwt", "gnumeric", "libreoffice"));

TEST(XlsxExport, OurTemplateLosesNothingWorthAWarning)
{
    ASSERT_TRUE(ExportedWorkbooks().contains(QStringLiteral("xmas")));
    EXPECT_TRUE(ExportedWorkbooks()["xmas"].warnings.isEmpty()) << ExportedWorkbooks()["xmas"].warnings.toStdString();
}

TEST_F(OpenTemplate, WhatTheWriterCannotCarryIsListed)
{
    // The records go onto the last sheet, whose name "Xmas" each expected loss quotes.
    workbook::Sheet& sheet = *book.model().sheets.back();
    // An embedded chart and a comment (OBJ records of kinds 5 and 0x19 with the NOTE), a hyperlink.
    const auto obj = [](std::uint8_t kind) {
        // Builds an OBJ record whose kind byte is the argument; its other bytes are the same for
        // both objects.
        return workbook::Record{0x005D, {0x15, 0x00, 0x12, 0x00, kind, 0x00, 0x01, 0x00}, {}};
    };
    sheet.records.push_back(obj(0x05));
    sheet.records.push_back(obj(0x19));
    // These two records carry only zero bytes, so the writer must list these losses by record id
    // alone.
    sheet.records.push_back(workbook::Record{0x001C, std::vector<std::uint8_t>(12, 0), {}});
    sheet.records.push_back(workbook::Record{0x01B8, std::vector<std::uint8_t>(32, 0), {}});
    const QString path = ExportFolder() + QStringLiteral("/losses.xlsx");
    const QStringList losses = workbook::WriteWorkbookXlsx(book.model(), path, true);
    // The losses come in a fixed order: the macro project for the whole workbook first, then the
    // sheet's charts, comments and hyperlinks.
    EXPECT_EQ(losses, (QStringList{QStringLiteral("macros (the macro project)"), QStringLiteral("charts on sheet \"Xmas\""),
                                   QStringLiteral("cell comments on sheet \"Xmas\""),
                                   QStringLiteral("hyperlinks on sheet \"Xmas\"")}));
    // The rest is written all the same.
    const QJsonObject written = ActiveSheet(OpenpyxlDump(path));
    // The losses don't stop the write: openpyxl still reads the sheet's heading in A1.
    EXPECT_EQ(written["cells"].toObject()["A1"].toObject()["value"].toString(), QStringLiteral("Family"));
}

// Column settings stand in the model once: a width or a hidden flag changed there is what the
// saved .xls, the .xlsx and the picture all show.
TEST_F(OpenTemplate, ColumnSettingsChangedInTheModelReachEveryWriter)
{
    workbook::Workbook& model = book.model();
    const int active = model.activeSheet;
    workbook::Sheet& sheet = *model.sheets[std::size_t(active)];
    constexpr int kWide = 2, kHidden = 4; // C and E
    // Widths count 1/256 of a character, so this is 40 characters, which openpyxl reads back as
    // about 40.
    constexpr int kWidth = 40 * 256;
    // The width must differ beforehand, or the checks would pass even if SetColumnWidth did
    // nothing.
    ASSERT_TRUE(sheet.column(kWide) == nullptr || sheet.column(kWide)->width != kWidth);
    workbook::SetColumnWidth(sheet, kWide, kWidth);
    // Giving E a width first ensures a ColumnInfo covers it, so the loop below has a range to mark
    // hidden.
    workbook::SetColumnWidth(sheet, kHidden, 3000);
    for (workbook::ColumnInfo& info : sheet.columns)
        if (info.covers(kHidden))
            info.flags |= 0x0001;

    // Writing the model to a BIFF stream and reading it back checks the .xls path without touching
    // a file.
    const auto reread = workbook::ReadWorkbookStream(workbook::WriteWorkbookStream(model));
    const workbook::ColumnInfo* wide = reread->sheets[std::size_t(active)]->column(kWide);
    const workbook::ColumnInfo* hidden = reread->sheets[std::size_t(active)]->column(kHidden);
    ASSERT_TRUE(wide && hidden);
    EXPECT_EQ(wide->width, kWidth);
    EXPECT_TRUE(hidden->hidden());
    EXPECT_FALSE(wide->hidden());

    const workbook::SheetLayout picture = workbook::LayoutUsedRange(model, sheet, QLocale::c());
    // The picture's columns start at the used range's first column, so model column numbers are
    // shifted by it.
    const int firstColumn = sheet.usedRange()->firstColumn;
    EXPECT_EQ(picture.columnWidths[std::size_t(kWide - firstColumn)],
              workbook::ColumnWidthPixels(kWidth, workbook::ColumnUnitPixels(model)));
    // A hidden column takes no pixels in the picture.
    EXPECT_EQ(picture.columnWidth(kHidden - firstColumn), 0);

    const QString path = ExportFolder() + QStringLiteral("/columns.xlsx");
    workbook::WriteWorkbookXlsx(model, path);
    const QJsonObject written = ActiveSheet(OpenpyxlDump(path));
    EXPECT_NEAR(written["widths"]["C"].toDouble(), 40, 1);
    // Only E is hidden; the widened C must not be in the list.
    EXPECT_EQ(written["hidden"].toArray(), QJsonArray{QStringLiteral("E")});
}

TEST_F(OpenTemplate, AnUnwritableTargetIsAClearFailureAndLeavesNoFile)
{
    const QString missing = ExportFolder() + QStringLiteral("/no such folder/gifts.xlsx");
    for (WorkbookFormat format : {WorkbookFormat::Xlsx, WorkbookFormat::Pdf}) {
        try {
            // Each format must throw SpreadsheetError naming the missing folder; a normal return
            // is recorded as a failure.
            book.exportAs(missing, format);
            ADD_FAILURE() << "no failure";
        } catch (const SpreadsheetError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("folder does not exist"))) << e.description().toStdString();
        }
    }
    // Neither failed attempt may leave a partial file at the target.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
} // namespace quorvel::test
