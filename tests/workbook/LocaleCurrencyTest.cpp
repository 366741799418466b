// The template's cost cells are formatted in dollars; outside the United States an amount shows
// in the currency it was typed in, a plain amount in the locale's own. Americans see no change.

#include "WorkbookOracles.h"

#include "tests/support/TestDoubles.h"
#include "workbook/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

class LocaleCurrency : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(mSaved); }

    // The costs typed into the template's cost cells D3 to D5 of the gift sheet under the locale,
    // as xlrd reads them back.
    QJsonObject typeCosts(const QLocale& locale, const QStringList& costs)
    {
        QLocale::setDefault(locale);
        test::FakePlatform fake;
        EmbeddedSpreadsheetProvider provider(fake.clipboard, fake.clock, fake.random);
        std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
        SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xmas);
        app->sheet(app->sheetCount()).select();
        for (int i = 0; i < costs.size(); ++i) {
            app->selectRange(QStringLiteral("$D%1:$D%1").arg(i + 3));
            app->setActiveCellFormulaR1C1(costs[i]);
        }
        const QString path = mFolder.filePath(locale.name() + QStringLiteral(".xls"));
        book.saveAs(path);
        const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
        return dump["sheets"].toArray().last().toObject()["cells"].toObject();
    }
    static QString format(const QJsonObject& cells, const char* address) { return cells[address].toObject()["format"].toString(); }

    QLocale mSaved;
    QTemporaryDir mFolder;
};

TEST_F(LocaleCurrency, AmountsShowTheCurrencyTheyWereTypedIn)
{
    const QJsonObject german = typeCosts(QLocale(QLocale::German, QLocale::Germany), {"24,99 \u20AC", "30", "$89"});
    EXPECT_DOUBLE_EQ(german["D3"].toObject()["value"].toDouble(), 24.99);
    EXPECT_TRUE(format(german, "D3").contains("\u20AC") && !format(german, "D3").contains('$')) << format(german, "D3").toStdString();
    EXPECT_TRUE(format(german, "D4").contains("\u20AC") && !format(german, "D4").contains('$')) << format(german, "D4").toStdString();
    EXPECT_TRUE(format(german, "D5").contains('$')) << format(german, "D5").toStdString();
    const QJsonObject british = typeCosts(QLocale(QLocale::English, QLocale::UnitedKingdom), {"\u00A324.99", "30"});
    EXPECT_TRUE(format(british, "D3").contains("\u00A3")) << format(british, "D3").toStdString();
    EXPECT_TRUE(format(british, "D4").contains("\u00A3")) << format(british, "D4").toStdString();
}

TEST_F(LocaleCurrency, AmericansKeepTheTemplatesFormat)
{
    const QJsonObject untouched = typeCosts(QLocale(QLocale::English, QLocale::UnitedStates), {});
    const QJsonObject american = typeCosts(QLocale(QLocale::English, QLocale::UnitedStates), {"$89", "30"});
    const QJsonObject unset = typeCosts(QLocale::c(), {"$89", "30"});
    for (const char* address : {"D3", "D4"}) {
        EXPECT_EQ(format(american, address), format(untouched, address)) << address;
        EXPECT_EQ(format(unset, address), format(untouched, address)) << address;
    }
}

} // namespace
} // namespace quorvel::workbook
