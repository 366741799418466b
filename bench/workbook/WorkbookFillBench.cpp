// The embedded engine as the generation run drives it: open the template, write cells through
// the spreadsheet interface (select, type, merge, wrap per cell), set up the page, save.

#include "bench/support/FullTemplate.h"
#include "generate/GiftSheet.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

QString fieldText(int field, int n)
{
    switch (field) {
    case 0: return QStringLiteral("Person %1").arg(n);
    case 1: return QStringLiteral("gardening, homemade crafts");
    case 2: return QStringLiteral("Present number %1").arg(n % 97);
    case 3: return QStringLiteral("$%1").arg(10 + n % 90);
    default: return QStringLiteral("person%1@example.com").arg(n);
    }
}

// A full gift list: 22 entries in each of the four categories, 440 cells.
void BM_FillGiftSheet(benchmark::State& state)
{
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries;
        for (int i = 0; i < GiftList::kMaxEntries; ++i)
            entries.push_back(GiftEntry{fieldText(0, i), fieldText(1, i), fieldText(2, i), fieldText(3, i), fieldText(4, i)});
        lists.replaceEntries(category, entries);
    }
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("vormel12345678.xls"));
    PrivateClipboard clipboard;
    workbook::EmbeddedSpreadsheetProvider provider(clipboard);
    for (auto _ : state) {
        auto app = provider.createInstance();
        SpreadsheetWorkbook& book = bench::OpenFilledTemplate(*app, lists);
        app->sheet(1).select();
        book.saveAs(target);
        app->quit();
    }
}
BENCHMARK(BM_FillGiftSheet)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Many cells, twenty to a row, to show how the time grows with the number of cells.
void BM_FillCells(benchmark::State& state)
{
    const int cells = int(state.range(0));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("cells.xls"));
    // The texts exist before the fill, as the lists hold them.
    std::vector<QString> texts;
    for (int n = 0; n < cells; ++n)
        texts.push_back(fieldText(n % 5, n));
    PrivateClipboard clipboard;
    workbook::EmbeddedSpreadsheetProvider provider(clipboard);
    for (auto _ : state) {
        auto app = provider.createInstance();
        SpreadsheetWorkbook& book = app->openWorkbook(QStringLiteral(QUORVEL_TEMPLATE));
        QString printArea;
        GiftSheet sheet(*app, printArea);
        for (int n = 0; n < cells; ++n) {
            const int column = n % 20;
            const int row = 3 + n / 20;
            sheet.WriteCell(GiftSheet::CellAddress(GiftCategory(column / 5), column % 5, row), texts[std::size_t(n)], true, false);
        }
        printArea = QStringLiteral("A1:T25");
        sheet.SetUpGiftPage();
        book.saveAs(target);
        app->quit();
    }
    state.SetComplexityN(cells);
}
BENCHMARK(BM_FillCells)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
