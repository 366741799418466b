// The generation of a full gift list (22 entries in each of the four categories, 88 in all)
// through LibreOffice and, for comparison, through the embedded engine: open the template,
// fill, set up the page, save.
#include "bench/support/BenchMain.h"
#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"
#include "libreoffice/LibreOfficeSpreadsheet.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

void FillFullLists(GiftList& lists)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries;
        for (int i = 1; i <= GiftList::kMaxEntries; ++i) {
            entries.push_back(GiftEntry{QStringLiteral("Person %1").arg(i), QStringLiteral("books, music and long walks"),
                                        QStringLiteral("Present number %1").arg(i), QStringLiteral("$%1").arg(10 + i),
                                        QStringLiteral("person%1@example.com").arg(i)});
        }
        lists.replaceEntries(category, std::move(entries));
    }
}

LibreOfficeOptions BenchOptions()
{
    LibreOfficeOptions options;
    options.profileDir = QStringLiteral(QUORVEL_BENCH_PROFILE);
    return options;
}

// Everything a run does with its first instance: start, open the template, fill, page setup,
// save, quit.
void Generate(benchmark::State& state, SpreadsheetProvider& provider)
{
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    FillFullLists(lists);
    QTemporaryDir folder;
    double startSeconds = 0;
    double quitSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
        startSeconds += clock.restart() / 1000.0;
        app->setScreenUpdating(false);
        app->setDisplayAlerts(false);
        SpreadsheetWorkbook& workbook = app->openWorkbook(QStringLiteral(QUORVEL_TEMPLATE));
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        app->setScreenUpdating(true);
        workbook.saveAs(folder.filePath(QStringLiteral("vormel11111111.xls")));
        workbook.close();
        clock.restart();
        app->quit();
        quitSeconds += clock.restart() / 1000.0;
    }
    state.counters["start_s"] = benchmark::Counter(startSeconds, benchmark::Counter::kAvgIterations);
    state.counters["quit_s"] = benchmark::Counter(quitSeconds, benchmark::Counter::kAvgIterations);
}

void BM_GenerateWithLibreOffice(benchmark::State& state)
{
    PrivateClipboard clipboard;
    SystemClock today;
    LibreOfficeSpreadsheetProvider provider(clipboard, today, BenchOptions());
    Generate(state, provider);
}
BENCHMARK(BM_GenerateWithLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same run on the embedded engine, for the ratio.
void BM_GenerateWithEmbeddedEngine(benchmark::State& state)
{
    PrivateClipboard clipboard;
    workbook::EmbeddedSpreadsheetProvider provider(clipboard);
    Generate(state, provider);
}
BENCHMARK(BM_GenerateWithEmbeddedEngine)->Unit(benchmark::kMillisecond);

// The same work in an office that runs already: what the spreadsheet calls cost.
void BM_FillAndSaveInRunningOffice(benchmark::State& state)
{
    PrivateClipboard clipboard;
    SystemClock today;
    LibreOfficeSpreadsheetProvider provider(clipboard, today, BenchOptions());
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    FillFullLists(lists);
    QTemporaryDir folder;
    std::unique_ptr<SpreadsheetApp> app = provider.createInstance();
    app->setDisplayAlerts(false);
    double openSeconds = 0;
    double fillSeconds = 0;
    double saveSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        app->setScreenUpdating(false);
        SpreadsheetWorkbook& workbook = app->openWorkbook(QStringLiteral(QUORVEL_TEMPLATE));
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        openSeconds += clock.restart() / 1000.0;
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        fillSeconds += clock.restart() / 1000.0;
        app->setScreenUpdating(true);
        workbook.saveAs(folder.filePath(QStringLiteral("vormel22222222.xls")));
        workbook.close();
        saveSeconds += clock.restart() / 1000.0;
    }
    app->quit();
    // Where the time goes, per iteration.
    state.counters["open_s"] = benchmark::Counter(openSeconds, benchmark::Counter::kAvgIterations);
    state.counters["fill_s"] = benchmark::Counter(fillSeconds, benchmark::Counter::kAvgIterations);
    state.counters["save_s"] = benchmark::Counter(saveSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FillAndSaveInRunningOffice)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks(argc, argv);
}
