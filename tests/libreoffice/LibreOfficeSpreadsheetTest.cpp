#include "OfficeFixture.h"

#include "tests/support/TestFolders.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"
#include "tests/support/TestFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quorvel::test {
namespace {

using LibreOfficeSpreadsheet = OfficeFixture;
using LibreOfficeSpreadsheetDeathTest = OfficeFixture;

void fillSampleLists(GiftList& lists)
{
    lists.replaceEntries(GiftCategory::Family,
                         {GiftEntry{QStringLiteral("Mom"), QStringLiteral("gardening, homemade crafts"),
                                    QStringLiteral("Ryka Walking Shoes"), QStringLiteral("$89"), QString()},
                          GiftEntry{QStringLiteral("Dad"), QStringLiteral("golf"), QStringLiteral("Golf balls"),
                                    QStringLiteral("30"), QStringLiteral("dad@example.com")}});
    lists.replaceEntries(GiftCategory::Relatives,
                         {GiftEntry{QStringLiteral("Uncle"), QString(), QString(), QStringLiteral("$5"), QString()}});
    lists.replaceEntries(GiftCategory::Friends,
                         {GiftEntry{QStringLiteral("Ann"), QStringLiteral("tea"), QStringLiteral("Teapot"),
                                    QStringLiteral("12.5%"), QStringLiteral("=R3C4*2")}});
}

// Fills the template as a generation does and saves it; the instance quits afterwards.
void generate(SpreadsheetProvider& provider, const QString& templatePath, const QString& savedPath)
{
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    app->setScreenUpdating(false);
    app->setDisplayAlerts(false);
    SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
    app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
    QString printArea;
    GiftSheet sheet(*app, printArea);
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    fillSampleLists(lists);
    sheet.FillGiftSheet(lists);
    sheet.WriteCell(QStringLiteral("$A27:$C27"), QStringLiteral("a note across three columns"), true, true);
    app->selectRange(QStringLiteral("B6"));
    app->sheet(1).select();
    app->setScreenUpdating(true);
    workbook.saveAs(savedPath);
    workbook.close();
    app->quit();
}

TEST_F(LibreOfficeSpreadsheet, FillsTheTemplateAndSavesWhatReadersSee)
{
    const QString templatePath = makeTemplate();
    const QByteArray templateBefore = quorvel::test::ReadWholeFile(templatePath);
    const QString saved = scratch(QStringLiteral("vormel12345678.xls"));
    generate(*mProvider, templatePath, saved);
    EXPECT_EQ(officeProcessesLeft(), 0);
    EXPECT_EQ(quorvel::test::ReadWholeFile(templatePath), templateBefore) << "the template opens as a new workbook";
    QFile fresh(scratch(QStringLiteral("fresh")));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    EXPECT_EQ(QFileInfo(saved).permissions(), fresh.permissions()) << "saved like any new file";

    const QJsonObject book = readWorkbook(saved);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Xmas"));
    const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
    auto cell = [&](const char* name) { return cells[QLatin1String(name)].toObject(); };

    // Texts as typed, numbers and amounts as numbers with the format typing gives them.
    EXPECT_EQ(cell("A3")[QStringLiteral("value")].toString(), QStringLiteral("Mom"));
    EXPECT_EQ(cell("B3")[QStringLiteral("value")].toString(), QStringLiteral("gardening, homemade crafts"));
    EXPECT_EQ(cell("D3")[QStringLiteral("type")].toString(), QStringLiteral("number"));
    EXPECT_EQ(cell("D3")[QStringLiteral("value")].toDouble(), 89);
    EXPECT_TRUE(cell("D3")[QStringLiteral("format")].toString().contains(QLatin1Char('$')))
        << cell("D3")[QStringLiteral("format")].toString().toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("E3"))) << "an empty field leaves the cell empty";
    EXPECT_EQ(cell("D4")[QStringLiteral("value")].toDouble(), 30);
    EXPECT_EQ(cell("D4")[QStringLiteral("format")].toString(), QStringLiteral("General"));
    EXPECT_EQ(cell("E4")[QStringLiteral("value")].toString(), QStringLiteral("dad@example.com"));
    EXPECT_EQ(cell("K3")[QStringLiteral("value")].toString(), QStringLiteral("Ann"));
    EXPECT_DOUBLE_EQ(cell("N3")[QStringLiteral("value")].toDouble(), 0.125);
    EXPECT_EQ(cell("N3")[QStringLiteral("format")].toString(), QStringLiteral("0.00%"));
    EXPECT_EQ(cell("O3")[QStringLiteral("value")].toDouble(), 178) << "the R1C1 formula doubles D3";
    EXPECT_EQ(cell("F3")[QStringLiteral("value")].toString(), QStringLiteral("Uncle"));
    EXPECT_FALSE(cells.contains(QStringLiteral("G3")));
    EXPECT_EQ(cell("I3")[QStringLiteral("value")].toDouble(), 5);
    EXPECT_EQ(cell("I3")[QStringLiteral("format")].toString(), QStringLiteral("0.000"))
        << "a cell with a number format of its own keeps it";
    // The template's own content stays.
    EXPECT_EQ(cell("A1")[QStringLiteral("value")].toString(), QStringLiteral("Christmas gift list"));
    EXPECT_EQ(cell("A25")[QStringLiteral("value")].toString(), QStringLiteral("Merry Christmas"));

    // One-cell merges leave nothing behind; the wide one is there, wrapped.
    const QJsonArray merged = sheet[QStringLiteral("merged")].toArray();
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].toArray(), (QJsonArray{26, 27, 0, 3}));
    const QJsonObject wrap = sheet[QStringLiteral("wrap")].toObject();
    EXPECT_TRUE(wrap[QStringLiteral("A27")].toBool());
    EXPECT_FALSE(wrap[QStringLiteral("A3")].toBool());
    EXPECT_FALSE(wrap[QStringLiteral("D3")].toBool());

    EXPECT_EQ(book[QStringLiteral("print_area")].toObject()[QStringLiteral("0")].toArray(), (QJsonArray{0, 25, 0, 20}));
    const QJsonObject page = book[QStringLiteral("page")].toObject();
    EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), 0.7, 1e-3);
    EXPECT_NEAR(page[QStringLiteral("right")].toDouble(), 0.7, 1e-3);
    EXPECT_NEAR(page[QStringLiteral("top")].toDouble(), 0.5, 1e-3);
    EXPECT_NEAR(page[QStringLiteral("bottom")].toDouble(), 0.5, 1e-3);
    EXPECT_EQ(page[QStringLiteral("paper")].toInt(), 9);
    EXPECT_TRUE(page[QStringLiteral("landscape")].toBool());
    EXPECT_FALSE(page[QStringLiteral("notes")].toBool());
    EXPECT_TRUE(page[QStringLiteral("fit_to_page")].toBool());
    EXPECT_EQ(page[QStringLiteral("fit_width")].toInt(), 1);
    EXPECT_EQ(page[QStringLiteral("fit_height")].toInt(), 1);
    EXPECT_FALSE(page[QStringLiteral("has_header")].toBool());
    EXPECT_FALSE(page[QStringLiteral("has_footer")].toBool());
}

TEST_F(LibreOfficeSpreadsheet, PageSetupStaysWithItsSheetWhenSheetsShareAPageStyle)
{
    std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
    // A copy: the office puts a lock file beside a document it opens for editing.
    const QString source = scratch(QStringLiteral("two-sheets.fods"));
    ASSERT_TRUE(QFile::copy(SourceDir() + QStringLiteral("/tests/libreoffice/two-sheets.fods"), source));
    SpreadsheetWorkbook& workbook = app->openWorkbook(source);
    ASSERT_EQ(app->sheetCount(), 2);
    EXPECT_EQ(app->activeSheet().name(), QStringLiteral("Cover"));
    app->sheet(2).select();
    EXPECT_EQ(app->activeSheet().name(), QStringLiteral("Gifts"));
    GiftList empty;
    QString printArea;
    GiftSheet(*app, printArea).FillGiftSheet(empty);

    const QJsonObject book = saveQuitAndRead(*app, workbook, QStringLiteral("two.xls"));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray pages = book[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_FALSE(pages[0].toObject()[QStringLiteral("landscape")].toBool());
    EXPECT_FALSE(pages[0].toObject()[QStringLiteral("fit_to_page")].toBool());
    EXPECT_TRUE(pages[1].toObject()[QStringLiteral("landscape")].toBool());
    EXPECT_TRUE(pages[1].toObject()[QStringLiteral("fit_to_page")].toBool());
    EXPECT_EQ(pages[1].toObject()[QStringLiteral("paper")].toInt(), 9);
    const QJsonObject printAreas = book[QStringLiteral("print_area")].toObject();
    EXPECT_FALSE(printAreas.contains(QStringLiteral("0")));
    // The .xls export clips a print area to the cells in use; this sheet has one in T25.
    EXPECT_EQ(printAreas[QStringLiteral("1")].toArray(), (QJsonArray{0, 25, 0, 20}));
}

TEST_F(LibreOfficeSpreadsheet, LongTextsAreRefusedAsTheEmbeddedEngineRefusesThem)
{
    std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
    app->openWorkbook(makeTemplate());
    app->selectRange(QStringLiteral("A3"));
    try {
        app->setActiveCellFormulaR1C1(QString(32768, QLatin1Char('x')));
        ADD_FAILURE() << "a text longer than a cell holds was taken";
    } catch (const SpreadsheetError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("a cell holds at most 32767"))) << error.description().toStdString();
    }
    app->quit();
}

TEST_F(LibreOfficeSpreadsheet, ASecondInstanceReadsTheUsedRangeAndCopiesItsPicture)
{
    const QString saved = scratch(QStringLiteral("vormel87654321.xls"));
    generate(*mProvider, makeTemplate(), saved);

    std::unique_ptr<SpreadsheetApp> second = mProvider->createInstance();
    second->openWorkbook(saved);
    ASSERT_EQ(second->workbookCount(), 1);
    SpreadsheetWorkbook& workbook = second->workbook(second->workbookCount());
    SpreadsheetSheet& sheet = workbook.activeSheet();
    EXPECT_EQ(sheet.name(), QStringLiteral("Xmas"));
    const int rows = sheet.usedRangeRowCount();
    EXPECT_EQ(rows, 27);
    EXPECT_EQ(sheet.usedRangeRow(1), 1);
    EXPECT_EQ(sheet.usedRangeRow(rows), 27);
    EXPECT_THROW(sheet.usedRangeRow(rows + 1), SpreadsheetError);

    ASSERT_TRUE(mClipboard.image().isNull());
    sheet.copyUsedRangePicture();
    const QImage picture = mClipboard.image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), picture.height()) << "twenty columns are wider than 27 rows are tall";
    int inked = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2)
            inked += QColor(picture.pixel(x, y)).lightness() < 128;
    }
    EXPECT_GT(inked, 50) << "the cell texts are drawn";

    second->setDisplayAlerts(false);
    workbook.close();
    second->quit();
    EXPECT_EQ(officeProcessesLeft(), 0);
}

TEST_F(LibreOfficeSpreadsheet, AttachFindsOnlyAnOfficeOfOursWhileItRuns)
{
    EXPECT_THROW(mProvider->attachToRunning(), SpreadsheetError);
    std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
    {
        std::unique_ptr<SpreadsheetApp> attached = mProvider->attachToRunning();
        EXPECT_EQ(attached->name(), kSpreadsheetAppName);
    }
    EXPECT_GT(officeProcessesLeft(), 0) << "dropping an attached instance leaves the office running";
    EXPECT_NO_THROW(mProvider->attachToRunning());

    LibreOfficeOptions elsewhere;
    elsewhere.profileDir = mProfileDir + QStringLiteral("-elsewhere");
    LibreOfficeSpreadsheetProvider otherProgram(mClipboard, mClock, elsewhere);
    EXPECT_THROW(otherProgram.attachToRunning(), SpreadsheetError);

    app->quit();
    EXPECT_EQ(officeProcessesLeft(), 0);
    EXPECT_THROW(mProvider->attachToRunning(), SpreadsheetError);
}

TEST_F(LibreOfficeSpreadsheet, AnInstanceDroppedWithoutQuitTakesItsOfficeAlong)
{
    const QString templatePath = makeTemplate();
    {
        std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
        app->openWorkbook(templatePath);
        EXPECT_GT(officeProcessesLeft(), 0);
    }
    EXPECT_EQ(officeProcessesLeft(), 0);
}

TEST_F(LibreOfficeSpreadsheetDeathTest, AProgramThatDiesMidwayLeavesNoOffice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString templatePath = makeTemplate();
    EXPECT_DEATH(
        {
            std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
            app->openWorkbook(templatePath);
            std::abort();
        },
        "");
    for (int i = 0; i < 100 && officeProcessesLeft() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(officeProcessesLeft(), 0);
}

TEST_F(LibreOfficeSpreadsheet, RefusesWhatCannotBeDoneWithAClearError)
{
    const QString templatePath = makeTemplate();
    std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
    EXPECT_THROW(app->sheetCount(), SpreadsheetError) << "no workbook is open";
    EXPECT_THROW(app->openWorkbook(scratch(QStringLiteral("missing.xlt"))), SpreadsheetError);

    SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
    EXPECT_THROW(app->selectRange(QStringLiteral("not an address")), SpreadsheetError);
    EXPECT_THROW(app->sheet(2), SpreadsheetError);
    EXPECT_THROW(app->activeSheet().setName(QStringLiteral("a/b")), SpreadsheetError);
    EXPECT_THROW(app->activeSheet().pageSetup().setOrientation(3), SpreadsheetError);
    EXPECT_THROW(app->activeSheet().pageSetup().setPaperSize(12345), SpreadsheetError);
    EXPECT_THROW(workbook.saveAs(scratch(QStringLiteral("no/such/folder/out.xls"))), SpreadsheetError);
    const QString target = scratch(QStringLiteral("out.xls"));
    QDir().mkpath(target); // a folder in the way
    EXPECT_THROW(workbook.saveAs(target), SpreadsheetError);
    EXPECT_TRUE(QDir(scratch(QString())).entryList({QStringLiteral(".quorvel-save-*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "a failed save leaves no temporary file";

    workbook.close();
    EXPECT_EQ(app->workbookCount(), 0);
    EXPECT_THROW(workbook.sheetCount(), SpreadsheetError);
    app->quit();
    EXPECT_EQ(officeProcessesLeft(), 0);
    EXPECT_THROW(app->openWorkbook(templatePath), SpreadsheetError);
}

TEST(LibreOfficeNotInstalled, CreateAndAttachSayWhatIsMissing)
{
    PrivateClipboard clipboard;
    SystemClock clock;
    QTemporaryDir profile;
    LibreOfficeOptions options;
    options.programDir = QStringLiteral("/nonexistent/libreoffice/program");
    options.profileDir = profile.path();
    LibreOfficeSpreadsheetProvider provider(clipboard, clock, options);
    EXPECT_FALSE(provider.isInstalled());
    for (auto attempt : {&SpreadsheetProvider::createInstance, &SpreadsheetProvider::attachToRunning}) {
        try {
            (provider.*attempt)();
            ADD_FAILURE() << "no office can be reached";
        } catch (const SpreadsheetError& error) {
            EXPECT_TRUE(error.description().contains(QStringLiteral("not installed"))) << error.what();
        }
    }
}

} // namespace
} // namespace quorvel::test
