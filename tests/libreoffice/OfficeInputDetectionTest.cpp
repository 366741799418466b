// LibreOffice's own reading of typed text, a CSV file imported as en-US with special numbers
// detected, against the typed-input table that both engines are held to.

#include "OfficeFixture.h"

#include "tests/support/TypedConformance.h"

#include "libreoffice/OfficeProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>

namespace quorvel::test {
namespace {

// Comma-separated, quoted with ", UTF-8, from line 1, column 1 Standard, language en-US (1033),
// quoted fields read like the others, special numbers detected, spaces kept (11), formulas
// evaluated as typing one does (13); tokens 9, 10 and 12 only concern export.
const QString kUsInputDetection =
    QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1,1/1,1033,false,true,false,false,false,,true");

// The table's texts, one quoted field a line; a quote inside is doubled.
QByteArray tableAsCsv()
{
    QByteArray csv;
    for (const TypedConformance& row : TypedConformanceTable())
        csv += '"' + QByteArray(row.typed).replace('"', "\"\"") + "\"\r\n";
    return csv;
}

using LibreOfficeInputDetection = OfficeFixture;

TEST_F(LibreOfficeInputDetection, ReadsTypedTextsAsTheTableSays)
{
    const libreoffice::OfficeLocation office{mProvider->programDir(), mProfileDir};
    if (!office.isInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString csvPath = scratch(QStringLiteral("typed.csv"));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(tableAsCsv());
    csv.close();

    const QString outDir = scratch(QStringLiteral("converted"));
    QProcess convert;
    convert.start(office.sofficePath(), {QStringLiteral("-env:UserInstallation=") + office.profileUrl(), QStringLiteral("--headless"),
                                         QStringLiteral("--infilter=") + kUsInputDetection, QStringLiteral("--convert-to"),
                                         QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"), outDir, csvPath});
    ASSERT_TRUE(convert.waitForFinished(120000)) << "LibreOffice did not convert the file in two minutes";
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    EXPECT_EQ(officeProcessesLeft(), 0);

    const QJsonObject cells =
        readWorkbook(outDir + QStringLiteral("/typed.xls"))[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    // One cell a text: a field split at a comma or a line would show here first.
    ASSERT_EQ(std::size_t(cells.size()), TypedConformanceTable().size()) << cells.keys().join(QLatin1Char(' ')).toStdString();
    ExpectConformance(cells, 'A', QDate::currentDate(), ConformanceColumn::LibreOfficeInput);
}

} // namespace
} // namespace quorvel::test
