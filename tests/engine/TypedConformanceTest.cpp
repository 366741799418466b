// The embedded engine against the typed-input table that both engines are held to.

#include "WorkbookOracles.h"

#include "tests/support/TestDoubles.h"
#include "tests/support/FunctionConformance.h"
#include "tests/support/TypedConformance.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// The cells of xmas.xlt's first sheet after type wrote into it, as xlrd reads the saved workbook.
QJsonObject typedCells(test::FakePlatform& fake, void (*type)(SpreadsheetApp&))
{
    EmbeddedSpreadsheetProvider provider(fake.clipboard, fake.clock, fake.random);
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xmas);
    app->sheet(1).select();
    type(*app);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("typed.xls"));
    book.saveAs(path);
    const QJsonObject dump = test::DumpWorkbooks({path})[path].toObject();
    EXPECT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
    return dump["sheets"].toArray()[0].toObject()["cells"].toObject();
}

TEST(TypedConformance, TheEmbeddedEngineTypesAsTheTableSays)
{
    test::FakePlatform fake;
    fake.clock.today = QDate(2026, 12, 8);
    test::ExpectConformance(typedCells(fake, test::TypeConformanceTable), test::kTypedColumn, fake.clock.today,
                            test::ConformanceColumn::EmbeddedEngine);
}

TEST(FunctionConformance, TheEmbeddedEngineComputesAsTheTableSays)
{
    test::FakePlatform fake;
    test::ExpectFunctionConformance(typedCells(fake, test::TypeFunctionTable), false);
}

} // namespace
} // namespace quorvel::workbook
