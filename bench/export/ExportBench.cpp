// A full gift sheet (22 entries in each category, 440 cells) leaving the engine as PDF and as
// .xlsx, from the open, filled workbook: the conversion alone, in-process.

#include "bench/support/BenchMain.h"
#include "bench/support/FullTemplate.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

void FillFullLists(GiftList& lists)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries;
        for (int i = 0; i < GiftList::kMaxEntries; ++i)
            entries.push_back(GiftEntry{QStringLiteral("Person %1").arg(i), QStringLiteral("books, tea"),
                                        QStringLiteral("Present %1").arg(i), QStringLiteral("$%1").arg(5 + i),
                                        QStringLiteral("p%1@example.com").arg(i)});
        lists.replaceEntries(category, entries);
    }
}

void BM_Export(benchmark::State& state, WorkbookFormat format)
{
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    FillFullLists(lists);
    QTemporaryDir folder;
    PrivateClipboard clipboard;
    workbook::EmbeddedSpreadsheetProvider provider(clipboard);
    auto app = provider.createInstance();
    SpreadsheetWorkbook& book = bench::OpenFilledTemplate(*app, lists);
    const QString target = folder.filePath(QStringLiteral("gifts.") + FormatName(format));
    for (auto _ : state)
        book.exportAs(target, format);
    app->quit();
}

void BM_ExportPdf(benchmark::State& state)
{
    BM_Export(state, WorkbookFormat::Pdf);
}
void BM_ExportXlsx(benchmark::State& state)
{
    BM_Export(state, WorkbookFormat::Xlsx);
}
BENCHMARK(BM_ExportPdf)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportXlsx)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Text is laid out with the fonts of the GUI module; no display is needed.
int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks<QGuiApplication>(argc, argv);
}
