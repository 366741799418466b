/*
 * Checks that copying the used range of a generated gift-list workbook puts both a bitmap and a
 * scalable drawing of it on a private clipboard, and that saving the sheet picture writes a bitmap
 * of the same size. The fixture fills four lists and saves the workbook through the embedded
 * engine. Each test then opens that file in a new instance created by the same provider, so
 * whatever it copies lands on the fixture's clipboard. Expected sizes and texts come from reading
 * the saved file back with the BIFF reader and laying out its last sheet. Cell texts are also
 * compared with what a headless LibreOffice conversion shows.
 */
#include "OfficeOracle.h"

#include "generate/GiftSheet.h"
#include "generate/SheetPicture.h"
#include "giftlist/GiftList.h"
#include "platform/Clipboard.h"
#include "tests/support/TestFolders.h"
#include "biff/BiffReader.h"
#include "biff/CompoundFile.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "biff/Model.h"
#include "drawing/SheetGeometry.h"
#include "drawing/UsedRangePicture.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::workbook;

namespace {

// One locale for every layout here, so formatted numbers and currency do not depend on the machine
// running the tests.
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);

// The template is read in place from the source tree's resources.
QString TemplatePath()
{
    return test::SourceDir() + QStringLiteral("/resources/xmas.xlt");
}

// 22 entries in each of the four lists, costs typed in the ways users type them.
void FillAllLists(GiftList& lists)
{
    const GiftEntry people[] = {
        {"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", "mom@example.com"},
        {"Dad", "fishing, jazz records", "Fly-tying kit", "54.50", "dad.home@example.com"},
        {"Grandma Rose", "knitting, crosswords", "Cashmere yarn set", "$1,250.50", "rose.miller@example.net"},
        {"Uncle Bartholomew", "woodwork", "Japanese pull saw", "42", ""},
        {"Anna", "board games, tea", "Wingspan", "65", "anna.k@example.org"},
        {"Tom", "running", "Head torch", "29.99", "tom.runs@example.com"},
    };
    // Each block shifts the six people by its index, so the four lists differ: block 1 starts with
    // Dad, and entry 6 of block 0 is Mom again, since (6 + 0) % 6 = 0.
    for (int block = 0; block < 4; ++block) {
        std::vector<GiftEntry> entries;
        for (int i = 0; i < 22; ++i)
            entries.push_back(people[(i + block) % 6]);
        // Block n replaces the entries of the category at index n of kGiftCategories.
        lists.replaceEntries(kGiftCategories[block], entries);
    }
}

class CopyPicture : public ::testing::Test {
protected:
    // Every test starts from the workbook the generation writes for four full lists.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on a folder that could not be
        // made.
        ASSERT_TRUE(folder.isValid());
        GiftList lists;
        FillAllLists(lists);
        // Generated again for every test, so each test works on its own file in its own temporary
        // folder.
        path = GenerateWorkbook(lists);
    }

    // The generation's steps on the embedded engine: open the template, fill, save.
    QString GenerateWorkbook(const GiftList& lists)
    {
        const QString saved = folder.filePath(QStringLiteral("vormel12345678.xls"));
        // An instance of its own, quit before returning, so the tests open the saved file from
        // scratch.
        std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(TemplatePath());
        // Sheet indices start at 1, so sheetCount() names the last sheet, the one the tests read
        // back through sheets.back().
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        app->sheet(1).select();
        // Saved, closed and quit in this order, so the file is complete on disk before any test
        // reads it.
        workbook.saveAs(saved);
        workbook.close();
        app->quit();
        return saved;
    }

    // Holds the generated workbook and the conversion output, and is removed when the fixture is
    // destroyed.
    QTemporaryDir folder;
    // Shared by every instance the provider creates, so a picture copied in a test's instance can
    // be read here.
    PrivateClipboard clipboard;
    // Declared after the clipboard it refers to, so the clipboard is built first and destroyed
    // last.
    EmbeddedSpreadsheetProvider provider{clipboard};
    QString path; // the generated workbook
};

TEST_F(CopyPicture, PutsThePictureOfTheUsedRangeOnTheProgramsClipboard)
{
    // workbookCount() is the index of the workbook just opened, since indices start at 1.
    std::unique_ptr<SpreadsheetApp> second = OpenWorkbookInNewInstance(provider, path);
    SpreadsheetWorkbook& workbook = second->workbook(second->workbookCount());
    // Starting empty ensures the picture checked below comes from this copy and not from the
    // generation.
    ASSERT_TRUE(clipboard.image().isNull());
    workbook.activeSheet().copyUsedRangePicture();
    const QImage picture = clipboard.image();
    ASSERT_FALSE(picture.isNull());

    // As large as the used range: the template's 20 columns and 25 rows.
    const std::unique_ptr<Workbook> book = ReadWorkbookStream(ReadCompoundFile(path).workbook);
    // The expected size comes from an independent read of the saved file, not from the engine that
    // drew the picture.
    const SheetLayout layout = LayoutUsedRange(*book, *book->sheets.back(), kUsEnglish);
    EXPECT_EQ(layout.columnCount(), 20);
    EXPECT_EQ(layout.rowCount(), 25);
    const SheetGeometry geometry(layout);
    // The bitmap is exactly as large as the geometry of that layout, grid line included.
    EXPECT_EQ(picture.size(), QSize(geometry.pictureWidth(), geometry.pictureHeight()));
    second->quit();
}

TEST_F(CopyPicture, PutsTheDrawingOfThatPictureBesideIt)
{
    std::unique_ptr<SpreadsheetApp> second = OpenWorkbookInNewInstance(provider, path);
    second->workbook(second->workbookCount()).activeSheet().copyUsedRangePicture();
    const QImage picture = clipboard.image();
    const std::shared_ptr<const ScalablePicture> drawing = clipboard.drawing();
    ASSERT_NE(drawing, nullptr);
    // The drawing must have the bitmap's size before the two can be compared pixel by pixel.
    ASSERT_EQ(drawing->size(), picture.size());
    QImage drawn(drawing->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    drawing->paint(painter);
    painter.end();
    // Both sides are RGB32 on white, so an alpha channel in the bitmap cannot make equal pixels
    // compare unequal.
    EXPECT_EQ(drawn, picture.convertToFormat(QImage::Format_RGB32));
    second->quit();
}

TEST_F(CopyPicture, SaveSheetPictureWritesABitmapOfThatPicture)
{
    std::unique_ptr<SpreadsheetApp> second = OpenWorkbookInNewInstance(provider, path);
    const QString bitmap = folder.filePath(QStringLiteral("temp.bmp"));
    // SaveSheetPicture goes through the clipboard, so the file is checked against the image it
    // leaves there.
    ASSERT_TRUE(SaveSheetPicture(second->workbook(second->workbookCount()), clipboard, bitmap));
    QImageReader reader(bitmap);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage written = reader.read();
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), clipboard.image().size());
    second->quit();
}

TEST_F(CopyPicture, EveryCellShowsWhatLibreOfficeShowsForTheSavedWorkbook)
{
    // Run first, because a workbook LibreOffice cannot convert gives nothing to compare.
    const std::vector<QStringList> shown = picture_oracle::LibreOfficeShownCells(path, folder.path());
    ASSERT_FALSE(shown.empty()) << "LibreOffice could not convert the workbook";

    // The LibreOffice rows start at the sheet's first row and column, so layout cells are shifted
    // by the used range's start to reach them.
    const std::unique_ptr<Workbook> book = ReadWorkbookStream(ReadCompoundFile(path).workbook);
    const Sheet& sheet = *book->sheets.back();
    const SheetLayout layout = LayoutUsedRange(*book, sheet, kUsEnglish);
    const int top = sheet.usedRange()->firstRow;
    const int left = sheet.usedRange()->firstColumn;
    for (int r = 0; r < layout.rowCount(); ++r)
        for (int c = 0; c < layout.columnCount(); ++c) {
            const int row = top + r;
            const int column = left + c;
            // A cell beyond the CSV's rows or fields is expected to be empty; for example, layout
            // column 19 against a row of 4 fields expects "".
            const QString expected = row < int(shown.size()) && column < shown[row].size() ? shown[row][column] : QString();
            // The message reports 1-based row and column numbers, as a spreadsheet labels them.
            EXPECT_EQ(layout.cell(r, c).text.toStdString(), expected.toStdString())
                << "row " << row + 1 << " column " << column + 1;
        }
    // The totals are the new sums, shown in the template's currency format.
    EXPECT_TRUE(layout.cell(24 - top, 3 - left).text.startsWith(QLatin1Char('$')));
}

} // namespace
