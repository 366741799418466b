// The template's cost cells and their totals are formatted in dollars; outside the United States
// an amount shows in the currency it was typed in, a plain amount in the locale's own, and a total
// in the currency of the costs it adds when they agree. Americans see no change.

#include "WorkbookOracles.h"
#include "XlsxDump.h"

#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

class LocaleCurrency : public ::testing::Test {
protected:
    // Puts back the default locale captured when the fixture was built, so a locale set by
    // typeInto does not reach later tests.
    void TearDown() override { QLocale::setDefault(mSaved); }

    // The template opened under the locale with the costs typed into the cost cells D3, D4, ...
    // of the gift sheet.
    SpreadsheetWorkbook& typeInto(const QLocale& locale, const QStringList& costs)
    {
        // The default locale is set before the instance is created and before anything is typed,
        // so it is already in force when the costs are read.
        QLocale::setDefault(locale);
        // Each call makes a new instance and drops the one made by an earlier call in the same
        // test.
        mApp = mProvider.createInstance();
        SpreadsheetWorkbook& book = mApp->openWorkbook(test::Templates().xmas);
        // sheetCount() used as an index selects the last sheet, the gift sheet; sheet indexes here
        // start at 1.
        mApp->sheet(mApp->sheetCount()).select();
        for (int i = 0; i < costs.size(); ++i) {
            // Cost i goes to row i + 3: the first to $D3, the second to $D4. Empty strings are
            // typed too, as the German case does.
            mApp->selectRange(QStringLiteral("$D%1:$D%1").arg(i + 3));
            mApp->setActiveCellFormulaR1C1(costs[i]);
        }
        return book;
    }

    // The gift sheet's cells of the saved workbook as xlrd reads them.
    QJsonObject typeCosts(const QLocale& locale, const QStringList& costs)
    {
        SpreadsheetWorkbook& book = typeInto(locale, costs);
        // The running counter keeps every save apart, for example de_DE1.xls and then de_DE2.xls,
        // because one test may save several times under one locale.
        const QString path = mFolder.filePath(locale.name() + QString::number(++mSaves) + QStringLiteral(".xls"));
        book.saveAs(path);
        const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
        // The gift sheet is the last sheet of the dump. A missing sheet or cell gives an empty
        // object, and format() then returns an empty string.
        return dump["sheets"].toArray().last().toObject()["cells"].toObject();
    }
    static QString format(const QJsonObject& cells, const char* address) { return cells[address].toObject()["format"].toString(); }

    // Poppler's text of a PDF.
    static QString pdfText(const QString& pdf)
    {
        QString text;
        // pdftotext writes to standard output ("-") and -layout keeps the page layout. A nonzero
        // exit fails the test but still returns whatever text was collected.
        EXPECT_EQ(test::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text), 0);
        return text;
    }

    // A default-constructed QLocale copies the default locale as it was when the fixture was
    // built.
    QLocale mSaved;
    QTemporaryDir mFolder;
    test::FakePlatform mFake;
    // mFake is declared before mProvider, so it is built before it. mApp is declared later, so it
    // is destroyed before the provider it came from.
    EmbeddedSpreadsheetProvider mProvider{mFake.clipboard, mFake.clock, mFake.random};
    std::unique_ptr<SpreadsheetApp> mApp;
    int mSaves = 0;
};

TEST_F(LocaleCurrency, AmountsShowTheCurrencyTheyWereTypedIn)
{
    // German input uses a comma as the decimal point, so "24,99 €" reads as 24.99. The plain "30"
    // takes the locale's euro, and "$89" keeps its dollar.
    const QJsonObject german = typeCosts(QLocale(QLocale::German, QLocale::Germany), {"24,99 \u20AC", "30", "$89"});
    EXPECT_DOUBLE_EQ(german["D3"].toObject()["value"].toDouble(), 24.99);
    EXPECT_TRUE(format(german, "D3").contains("\u20AC") && !format(german, "D3").contains('$')) << format(german, "D3").toStdString();
    EXPECT_TRUE(format(german, "D4").contains("\u20AC") && !format(german, "D4").contains('$')) << format(german, "D4").toStdString();
    EXPECT_TRUE(format(german, "D5").contains('$')) << format(german, "D5").toStdString();
    const QJsonObject british = typeCosts(QLocale(QLocale::English, QLocale::UnitedKingdom), {"\u00A324.99", "30"});
    EXPECT_TRUE(format(british, "D3").contains("\u00A3")) << format(british, "D3").toStdString();
    EXPECT_TRUE(format(british, "D4").contains("\u00A3")) << format(british, "D4").toStdString();
}

TEST_F(LocaleCurrency, TotalsShowTheCurrencyOfTheCostsWhenTheyAgree)
{
    const struct {
        QLocale locale;
        QStringList costs;
        const char* symbol;
        double total;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), {"24,99 \u20AC", "30", "", "ungef\u00E4hr 10"}, "\u20AC", 54.99},
        {QLocale(QLocale::French, QLocale::France), {"24,99", "30"}, "\u20AC", 54.99},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), {"\u00A324.99", "30"}, "\u00A3", 54.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const QJsonObject cells = typeCosts(c.locale, c.costs);
        EXPECT_DOUBLE_EQ(cells["D25"].toObject()["value"].toDouble(), c.total);
        EXPECT_TRUE(format(cells, "D25").contains(QString::fromUtf8(c.symbol)) && !format(cells, "D25").contains('$'))
            << format(cells, "D25").toStdString();
        // The total takes exactly the format of the first cost, not just the same symbol.
        EXPECT_EQ(format(cells, "D25"), format(cells, "D3"));
        // Categories without costs keep their totals as the template has them.
        const QJsonObject untouched = typeCosts(c.locale, {});
        for (const char* other : {"I25", "N25", "S25"})
            EXPECT_EQ(format(cells, other), format(untouched, other)) << other;
    }
}

TEST_F(LocaleCurrency, SumsOfTotalsFollowTheTotals)
{
    // I3 adds the Family total, which comes later on the sheet; the Relatives total adds I3.
    SpreadsheetWorkbook& book = typeInto(QLocale(QLocale::German, QLocale::Germany), {"24,99 \u20AC", "30"});
    mApp->selectRange(QStringLiteral("$I3:$I3"));
    // R25C4 is row 25, column 4, that is D25. I3 thus holds the Family total, 54.99, and the
    // Relatives total in I25 adds it up again.
    mApp->setActiveCellFormulaR1C1(QStringLiteral("=R25C4"));
    const QString path = mFolder.filePath(QStringLiteral("grand.xls"));
    book.saveAs(path);
    const QJsonObject cells = test::DumpWorkbooks({path})[path].toObject()["sheets"].toArray().last().toObject()["cells"].toObject();
    for (const char* address : {"D25", "I3", "I25"}) {
        EXPECT_DOUBLE_EQ(cells[address].toObject()["value"].toDouble(), 54.99) << address;
        EXPECT_EQ(format(cells, address), format(cells, "D3")) << address;
    }
}

TEST_F(LocaleCurrency, TotalsKeepTheTemplatesFormatForDollarsAndForCurrenciesThatDiffer)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QJsonObject untouched = typeCosts(german, {});
    // Costs all in dollars total 89 + 10 = 99. Mixed costs total 24.99 + 89 = 113.99. Both keep
    // the template's dollar format for D25.
    const QJsonObject dollars = typeCosts(german, {"$89", "$10"});
    const QJsonObject mixed = typeCosts(german, {"24,99 \u20AC", "$89"});
    EXPECT_TRUE(format(untouched, "D25").contains('$')) << format(untouched, "D25").toStdString();
    EXPECT_EQ(format(dollars, "D25"), format(untouched, "D25"));
    EXPECT_DOUBLE_EQ(dollars["D25"].toObject()["value"].toDouble(), 99);
    EXPECT_EQ(format(mixed, "D25"), format(untouched, "D25"));
    EXPECT_DOUBLE_EQ(mixed["D25"].toObject()["value"].toDouble(), 113.99);
}

TEST_F(LocaleCurrency, AmericansKeepTheTemplatesFormat)
{
    const QJsonObject untouched = typeCosts(QLocale(QLocale::English, QLocale::UnitedStates), {});
    const QJsonObject american = typeCosts(QLocale(QLocale::English, QLocale::UnitedStates), {"$89", "30"});
    // The C locale is checked alongside the United States; both leave D3, D4 and D25 as the
    // template formats them.
    const QJsonObject unset = typeCosts(QLocale::c(), {"$89", "30"});
    for (const char* address : {"D3", "D4", "D25"}) {
        EXPECT_EQ(format(american, address), format(untouched, address)) << address;
        EXPECT_EQ(format(unset, address), format(untouched, address)) << address;
    }
}

TEST_F(LocaleCurrency, TheTotalsCurrencyReachesThePictureTheXlsxAndThePdf)
{
    SpreadsheetWorkbook& book = typeInto(QLocale(QLocale::German, QLocale::Germany), {"24,99 \u20AC", "30"});
    // 54,99 appears only as the total; the costs are 24,99 and 30,00.
    const QString total = QStringLiteral("54,99 \u20AC");

    // The picture lands on the fake clipboard, and the block below paints it into a PDF so
    // pdftotext can read it.
    mApp->activeSheet().copyUsedRangePicture();
    ASSERT_TRUE(mFake.clipboard.drawing());
    const QString picture = mFolder.filePath(QStringLiteral("picture.pdf"));
    {
        // Leaving the block destroys the painter before the writer, so the PDF is complete before
        // pdfText reads it.
        QPdfWriter writer(picture);
        QPainter painter(&writer);
        mFake.clipboard.drawing()->paint(painter, QRect(QPoint(0, 0), mFake.clipboard.drawing()->size()));
    }
    EXPECT_TRUE(pdfText(picture).contains(total)) << pdfText(picture).toStdString();

    const QString pdf = mFolder.filePath(QStringLiteral("export.pdf"));
    book.exportAs(pdf, WorkbookFormat::Pdf);
    EXPECT_TRUE(pdfText(pdf).contains(total)) << pdfText(pdf).toStdString();

    const QString xlsx = mFolder.filePath(QStringLiteral("export.xlsx"));
    book.exportAs(xlsx, WorkbookFormat::Xlsx);
    QJsonObject dump;
    // ASSERT_NO_FATAL_FAILURE stops this test if DumpXlsx itself hit a fatal assertion.
    ASSERT_NO_FATAL_FAILURE(test::DumpXlsx(xlsx, &dump));
    const QJsonObject d25 = dump["sheets"].toArray().last().toObject()["cells"].toObject()["D25"].toObject();
    EXPECT_TRUE(d25["format"].toString().contains("\u20AC") && !d25["format"].toString().contains('$'))
        << QJsonDocument(d25).toJson().toStdString();
}

} // namespace
} // namespace quorvel::workbook
