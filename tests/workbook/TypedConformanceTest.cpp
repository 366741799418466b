// The embedded engine against the typed-input table that both engines are held to.

#include "WorkbookOracles.h"

#include "tests/support/TestDoubles.h"
#include "tests/support/TypedConformance.h"
#include "workbook/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

TEST(TypedConformance, TheEmbeddedEngineTypesAsTheTableSays)
{
    test::FakePlatform fake;
    fake.clock.today = QDate(2026, 12, 8);
    EmbeddedSpreadsheetProvider provider(fake.clipboard, fake.clock, fake.random);
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xmas);
    app->sheet(1).select();
    test::TypeConformanceTable(*app);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("typed.xls"));
    book.saveAs(path);
    const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
    ASSERT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
    test::ExpectConformance(dump["sheets"].toArray()[0].toObject()["cells"].toObject(), test::kTypedColumn, fake.clock.today,
                            test::ConformanceColumn::EmbeddedEngine);
}

} // namespace
} // namespace quorvel::workbook
