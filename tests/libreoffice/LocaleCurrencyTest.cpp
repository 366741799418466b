// LibreOffice gives the costs and their totals the currency as the embedded engine does: outside
// the United States a cost shows the currency it was typed in (plain amounts the locale's) and a
// total the currency of the costs it adds when they agree.

#include "OfficeFixture.h"

#include "tests/support/TestFolders.h"

#include <QJsonArray>
#include <QLocale>

namespace quorvel::test {
namespace {

class LibreOfficeLocaleCurrency : public OfficeFixture {
protected:
    ~LibreOfficeLocaleCurrency() override { QLocale::setDefault(mSaved); }

    // The program's template in one instance, each list of costs typed into D3, D4, ... of a
    // fresh copy under the locale and saved; the gift sheet's cells of each saved file as xlrd reads them.
    std::vector<QJsonObject> typeCosts(const QLocale& locale, const std::vector<QStringList>& lists)
    {
        QLocale::setDefault(locale);
        std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
        std::vector<QJsonObject> results;
        for (const QStringList& costs : lists) {
            SpreadsheetWorkbook& workbook = app->openWorkbook(SourceDir() + QStringLiteral("/resources/xmas.xlt"));
            for (int i = 0; i < costs.size(); ++i) {
                app->selectRange(QStringLiteral("$D%1:$D%1").arg(i + 3));
                app->setActiveCellFormulaR1C1(costs[i]);
            }
            const QString saved = scratch(QStringLiteral("costs%1.xls").arg(results.size()));
            workbook.saveAs(saved);
            workbook.close();
            results.push_back(readWorkbook(saved)[QStringLiteral("sheets")].toArray().last().toObject()[QStringLiteral("cells")].toObject());
        }
        app->quit();
        return results;
    }
    static QString format(const QJsonObject& cells, const char* address)
    {
        return cells[QLatin1String(address)].toObject()[QStringLiteral("format")].toString();
    }
    static double value(const QJsonObject& cells, const char* address)
    {
        return cells[QLatin1String(address)].toObject()[QStringLiteral("value")].toDouble();
    }

    QLocale mSaved;
};

// The office started in the language of the environment it inherits.
class OfficeLanguage {
public:
    explicit OfficeLanguage(const QByteArray& language) : mSaved(qgetenv("LC_ALL")), mWasSet(qEnvironmentVariableIsSet("LC_ALL"))
    {
        if (!language.isEmpty())
            qputenv("LC_ALL", language);
    }
    ~OfficeLanguage()
    {
        if (mWasSet)
            qputenv("LC_ALL", mSaved);
        else
            qunsetenv("LC_ALL");
    }

private:
    QByteArray mSaved;
    bool mWasSet;
};

class LibreOfficeLocaleCurrencies : public LibreOfficeLocaleCurrency, public ::testing::WithParamInterface<const char*> {};

// In an office of the test's own language and in a German one, which writes its format codes in German.
TEST_P(LibreOfficeLocaleCurrencies, CostsAndTheirTotalShowTheCurrencyTheyAgreeOn)
{
    const OfficeLanguage language(GetParam());
    const QString euro = QStringLiteral("\u20AC");
    const auto german = typeCosts(QLocale(QLocale::German, QLocale::Germany),
                                  {{}, {"24,99 \u20AC", "30"}, {"$89", "$10"}, {"24,99 \u20AC", "$89"}});
    const QJsonObject& untouched = german[0];
    const QJsonObject& euros = german[1];
    for (const char* address : {"D3", "D4", "D25"})
        EXPECT_TRUE(format(euros, address).contains(euro) && !format(euros, address).contains('$'))
            << address << " " << format(euros, address).toStdString();
    EXPECT_NEAR(value(euros, "D25"), 54.99, 1e-9);
    EXPECT_EQ(format(euros, "I25").toStdString(), format(untouched, "I25").toStdString());
    EXPECT_TRUE(format(untouched, "D25").contains('$')) << format(untouched, "D25").toStdString();
    // Dollars, and currencies that differ, keep the template's total.
    EXPECT_EQ(format(german[2], "D25").toStdString(), format(untouched, "D25").toStdString());
    EXPECT_EQ(format(german[3], "D25").toStdString(), format(untouched, "D25").toStdString());
    EXPECT_TRUE(format(german[3], "D3").contains(euro)) << format(german[3], "D3").toStdString();

    const auto american = typeCosts(QLocale(QLocale::English, QLocale::UnitedStates), {{}, {"$89", "30"}});
    // The template's cost cells are formatted as its totals (xlrd lists no empty cells).
    for (const char* address : {"D3", "D4", "D25"})
        EXPECT_EQ(format(american[1], address).toStdString(), format(american[0], "D25").toStdString()) << address;
}

INSTANTIATE_TEST_SUITE_P(OfficeLanguages, LibreOfficeLocaleCurrencies, ::testing::Values("", "de_DE.UTF-8"));

} // namespace
} // namespace quorvel::test
