// LibreOffice shows every cost and total whole: a cost column too narrow for its amounts (a
// large one, or a long currency text) is widened; the others keep their width.

#include "OfficeFixture.h"

#include "tests/support/TestFolders.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"

#include <QJsonArray>
#include <QLocale>
#include <QProcess>

namespace quorvel::test {
namespace {

class LibreOfficeCostColumns : public OfficeFixture {
protected:
    ~LibreOfficeCostColumns() override { QLocale::setDefault(mSaved); }
    QLocale mSaved;
};

QString PdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    return QString::fromUtf8(text.readAllStandardOutput());
}

TEST_F(LibreOfficeCostColumns, AmountsTooWideForTheirColumnWidenIt)
{
    const struct {
        QLocale locale;
        QStringList costs;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {"$1,234,567.89", "$89"}},
        {QLocale(QLocale::Arabic, QLocale::Egypt), {"120", "300", "89"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        GiftList lists(c.locale);
        std::vector<GiftEntry> family;
        for (const QString& cost : c.costs)
            family.push_back(GiftEntry{QStringLiteral("P"), QString(), QString(), cost, QString()});
        lists.replaceEntries(GiftCategory::Family, family);
        lists.replaceEntries(GiftCategory::Friends, {GiftEntry{QStringLiteral("F"), QString(), QString(), QStringLiteral("$89"), QString()}});

        std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(SourceDir() + QStringLiteral("/resources/xmas.xlt"));
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        const QString xls = scratch(c.locale.name() + QStringLiteral(".xls"));
        const QString pdf = scratch(c.locale.name() + QStringLiteral(".pdf"));
        workbook.saveAs(xls);
        workbook.exportAs(pdf, WorkbookFormat::Pdf);
        workbook.close();
        app->quit();

        const QString shown = PdfText(pdf);
        EXPECT_TRUE(shown.contains(QStringLiteral("Family"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('#'))) << shown.toStdString();
        const QJsonObject widths = readWorkbook(xls)[QStringLiteral("sheets")].toArray().last().toObject()[QStringLiteral("widths")].toObject();
        EXPECT_GT(widths["D"].toInt(), widths["S"].toInt()) << "the column of the amounts that did not fit";
        EXPECT_EQ(widths["N"].toInt(), widths["S"].toInt()) << "a column whose cost fits";
    }
}

} // namespace
} // namespace quorvel::test
