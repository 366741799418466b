/*
 * Runs the same work through the LibreOffice provider and the embedded engine and compares the two
 * saved .xls files as xlrd reads them. generateLikeTheRun fills xmas.xlt with gift lists the same
 * way for either provider; the test then compares the first sheet's name, cells, merges, print
 * area and page setup, allowing numbers a small relative error and comparing number formats by the
 * text they render. Two more tests type the typed-input and function tables into LibreOffice alone
 * and check the cells against the tables' expected columns.
 */
#include "OfficeFixture.h"

#include "tests/support/TestFolders.h"
#include "tests/support/FunctionConformance.h"
#include "tests/support/TypedConformance.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "cells/numfmt/NumberFormat.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// typedCells gives each test a fresh LibreOffice instance on xmas.xlt and hands back only the
// first sheet's cells.
class LibreOfficeAndEmbeddedEngine : public OfficeFixture {
protected:
    // The cells of xmas.xlt's first sheet after type wrote into it in LibreOffice, as xlrd reads them.
    QJsonObject typedCells(void (*type)(SpreadsheetApp&))
    {
        std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(SourceDir() + QStringLiteral("/resources/xmas.xlt"));
        // Sheets count from 1, so the typing lands in the first sheet, the one read back below.
        app->sheet(1).select();
        type(*app);
        const QString saved = scratch(QStringLiteral("typed.xls"));
        workbook.saveAs(saved);
        workbook.close();
        app->quit();
        return readWorkbook(saved)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    }
};

// Full lists with every kind of cost a user types: amounts, plain numbers, grouped numbers,
// percentages, words and nothing; some likes run over two lines.
void fillFullLists(GiftList& lists)
{
    // Each %1 becomes 10 + i: entry 1 of the category with index 0 takes costs[1] and gets "11",
    // entry 2 takes "1,2%1" and gets "1,212"; the empty cost is kept empty because arg is not
    // applied to it.
    const QStringList costs{QStringLiteral("$%1.50"), QStringLiteral("%1"), QStringLiteral("1,2%1"),
                            QStringLiteral("%1%"), QStringLiteral("about %1"), QString()};
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries;
        // Every category is filled to the largest number of entries a list holds.
        for (int i = 1; i <= GiftList::kMaxEntries; ++i) {
            // Adding the category index shifts which kind of cost each category starts with.
            const QString cost = costs[(i + CategoryIndex(category)) % costs.size()];
            // Every fourth entry has a line break in its likes, the others a comma.
            const QString likes = i % 4 == 0 ? QStringLiteral("books\nmusic") : QStringLiteral("books, music");
            // Every third entry has no email address.
            entries.push_back(GiftEntry{QStringLiteral("Person %1").arg(i), likes,
                                        QStringLiteral("Present %1").arg(i), cost.isEmpty() ? cost : cost.arg(10 + i),
                                        i % 3 == 0 ? QString() : QStringLiteral("p%1@example.com").arg(i)});
        }
        lists.replaceEntries(category, std::move(entries));
    }
}

// The first instance's part of a generation run: open the template, fill, save, quit.
void generateLikeTheRun(SpreadsheetProvider& provider, const GiftList& lists, const QString& savedPath)
{
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    app->setScreenUpdating(false);
    app->setDisplayAlerts(false);
    app->setEnableEvents(false);
    app->setEnableCancelKey(0);
    app->setCursor(2);
    SpreadsheetWorkbook& workbook = app->openWorkbook(SourceDir() + QStringLiteral("/resources/xmas.xlt"));
    // sheetCount counts from 1, so this renames the last sheet before the lists are written.
    app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
    QString printArea;
    GiftSheet(*app, printArea).FillGiftSheet(lists);
    app->selectRange(QStringLiteral("B6"));
    app->sheet(1).select();
    app->setVisible(false);
    app->setScreenUpdating(true);
    app->setDisplayAlerts(true);
    app->setEnableEvents(true);
    app->setEnableCancelKey(1);
    app->setCursor(-4143);
    // The save comes after the settings are restored; alerts go off again only for the close that
    // follows.
    workbook.saveAs(savedPath);
    app->setDisplayAlerts(false);
    workbook.close();
    app->quit();
}

std::string cellText(const QJsonObject& cell)
{
    // QJsonObject keeps its keys sorted, so two cells give the same text exactly when every key
    // and value match, and a mismatch prints the whole cell.
    return QJsonDocument(cell).toJson(QJsonDocument::Compact).toStdString();
}

// Merged ranges as lists of corner numbers, sorted so the order in which each writer lists its
// merges does not matter.
std::vector<std::vector<int>> sortedMerges(const QJsonObject& sheet)
{
    std::vector<std::vector<int>> merges;
    for (const QJsonValue& merge : sheet[QStringLiteral("merged")].toArray()) {
        std::vector<int> corners;
        for (const QJsonValue& corner : merge.toArray())
            corners.push_back(corner.toInt());
        merges.push_back(corners);
    }
    std::sort(merges.begin(), merges.end());
    return merges;
}

// German costs: euros and plain amounts in one category, dollars in one, both in another.
void fillGermanLists(GiftList& lists)
{
    auto entries = [](const QStringList& costs) {
        std::vector<GiftEntry> made;
        for (const QString& cost : costs)
            made.push_back(GiftEntry{QStringLiteral("Person"), QStringLiteral("B\u00FCcher"), QStringLiteral("Buch"), cost, QString()});
        return made;
    };
    // "1.234,50" uses German grouping and a decimal comma, next to a euro amount and a plain
    // number.
    lists.replaceEntries(GiftCategory::Family, entries({QStringLiteral("24,99 \u20AC"), QStringLiteral("30"), QStringLiteral("1.234,50")}));
    lists.replaceEntries(GiftCategory::Relatives, entries({QStringLiteral("$89"), QStringLiteral("$10")}));
    lists.replaceEntries(GiftCategory::Friends, entries({QStringLiteral("5 \u20AC"), QStringLiteral("$12")}));
}

TEST_F(LibreOfficeAndEmbeddedEngine, WriteTheSameWorkbookFromTheTemplate)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Each case holds a reference to a locale declared above, which lives until the end of the
    // test.
    const struct {
        const char* name;
        const QLocale& locale;
        void (*fill)(GiftList&);
    } cases[] = {
        {"sample lists", english,
         [](GiftList& lists) {
             const auto samples = GiftList::SampleEntries();
             lists.replaceEntries(GiftCategory::Family, {samples[0], samples[1]});
         }},
        {"full lists", english, fillFullLists},
        {"German costs", german, fillGermanLists},
    };
    // A default-constructed QLocale is the current default, put back after the last case.
    const QLocale saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both engines type in the user's locale.
        QLocale::setDefault(c.locale);
        GiftList lists(c.locale);
        c.fill(lists);
        // Both files are overwritten by each case.
        const QString fromOffice = scratch(QStringLiteral("office.xls"));
        const QString fromEngine = scratch(QStringLiteral("engine.xls"));
        generateLikeTheRun(*mProvider, lists, fromOffice);
        workbook::EmbeddedSpreadsheetProvider engine(mClipboard);
        generateLikeTheRun(engine, lists, fromEngine);
        // The LibreOffice instance must leave no process behind on this test's profile once it has
        // quit.
        EXPECT_EQ(officeProcessesLeft(), 0);

        const QJsonObject office = readWorkbook(fromOffice);
        const QJsonObject embedded = readWorkbook(fromEngine);
        const QJsonObject officeSheet = office[QStringLiteral("sheets")].toArray()[0].toObject();
        const QJsonObject engineSheet = embedded[QStringLiteral("sheets")].toArray()[0].toObject();
        EXPECT_EQ(officeSheet[QStringLiteral("name")], engineSheet[QStringLiteral("name")]);
        const QJsonObject officeCells = officeSheet[QStringLiteral("cells")].toObject();
        const QJsonObject engineCells = engineSheet[QStringLiteral("cells")].toObject();
        // xlrd lists only cells that hold something, so equal key lists mean both engines filled
        // the same cells.
        EXPECT_EQ(officeCells.keys(), engineCells.keys());
        for (const QString& name : engineCells.keys()) {
            QJsonObject officeCell = officeCells[name].toObject();
            QJsonObject engineCell = engineCells[name].toObject();
            // Totals may differ in the last bit: LibreOffice sums with error compensation.
            if (engineCell[QStringLiteral("type")] == QStringLiteral("number")) {
                // Value and format are taken out of both cells, so cellText below compares the
                // remaining fields exactly and these two by the looser rules here.
                const double expected = engineCell.take(QStringLiteral("value")).toDouble();
                // The allowed error is 1e-9 times the expected value, but never less than 1e-9:
                // for 54.99 it is about 5.5e-8, for 0.5 it is 1e-9.
                EXPECT_NEAR(officeCell.take(QStringLiteral("value")).toDouble(), expected, 1e-9 * std::max(1.0, std::abs(expected)))
                    << name.toStdString();
                // LibreOffice spells a format code its own way ("0\" €\"" for "0 \"€\""): the
                // numbers must show the same, negative ones too.
                const QString officeFormat = officeCell.take(QStringLiteral("format")).toString();
                const QString engineFormat = engineCell.take(QStringLiteral("format")).toString();
                // Both signs are rendered because a format code may have a separate section for
                // negative numbers.
                for (double shown : {expected, -expected})
                    EXPECT_EQ(workbook::FormatNumber(shown, officeFormat, c.locale).text.toStdString(),
                              workbook::FormatNumber(shown, engineFormat, c.locale).text.toStdString())
                        << name.toStdString() << ": " << officeFormat.toStdString() << " / " << engineFormat.toStdString();
            }
            // Text cells are compared whole; number cells only in the fields left after the takes
            // above.
            EXPECT_EQ(cellText(officeCell), cellText(engineCell)) << name.toStdString();
        }
        EXPECT_EQ(sortedMerges(officeSheet), sortedMerges(engineSheet));
        EXPECT_EQ(office[QStringLiteral("print_area")], embedded[QStringLiteral("print_area")]);
        // LibreOffice writes header and footer margins of its own; the rest of the page is the same.
        QJsonObject officePage = office[QStringLiteral("page")].toObject();
        QJsonObject enginePage = embedded[QStringLiteral("page")].toObject();
        // Header and footer margins are dropped from both pages before the comparison.
        for (const char* own : {"header", "footer"}) {
            officePage.remove(QLatin1String(own));
            enginePage.remove(QLatin1String(own));
        }
        // Each of the engine's page keys is checked against LibreOffice's: numbers within 1e-9,
        // anything else exactly.
        for (const QString& key : enginePage.keys()) {
            if (enginePage[key].isDouble())
                EXPECT_NEAR(officePage[key].toDouble(), enginePage[key].toDouble(), 1e-9) << key.toStdString();
            else
                EXPECT_EQ(officePage[key], enginePage[key]) << key.toStdString();
        }
    }
    QLocale::setDefault(saved);
}

TEST_F(LibreOfficeAndEmbeddedEngine, TypeAsTheTableSays)
{
    // The clock's date is passed because dates typed without a year fall in the clock's year.
    ExpectConformance(typedCells(TypeConformanceTable), kTypedColumn, mClock.today, ConformanceColumn::LibreOfficeBackend);
}

TEST_F(LibreOfficeAndEmbeddedEngine, ComputeTheFunctionsAsTheTableSays)
{
    ExpectFunctionConformance(typedCells(TypeFunctionTable), true);
}

} // namespace
} // namespace quorvel::test
