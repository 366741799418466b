// What ten archived Christmases of 88 people cost: reading the stored lists at start-up with and
// without them (the difference is what the history adds to the start), and one person's history.

#include "bench/support/BenchMain.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/NewYearCommand.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

constexpr int kYears = 10;

void FillFullLists(GiftList& lists, int year)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries;
        for (int i = 0; i < GiftList::kMaxEntries; ++i) {
            GiftEntry entry{QStringLiteral("%1 person %2").arg(CategoryText(category)).arg(i), QStringLiteral("books, tea"),
                            QStringLiteral("Present %1 of %2").arg(i).arg(year), QStringLiteral("$%1").arg(5 + i),
                            QStringLiteral("p%1@example.com").arg(i)};
            entry.Status = GiftStatus::Given;
            entries.push_back(entry);
        }
        lists.replaceEntries(category, entries);
    }
}

// A settings file in its own folder holding full lists and, when asked, ten earlier years.
struct StoredLists {
    explicit StoredLists(bool withHistory)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        GiftList lists;
        for (int year = 2016; withHistory && year < 2016 + kYears; ++year) {
            FillFullLists(lists, year);
            NewYearCommand(lists, year).redo();
        }
        FillFullLists(lists, 2016 + kYears);
        QtSettingsStore store;
        StoreGiftList(lists, store);
    }
    QTemporaryDir folder;
};

// What a start does: the earlier years are read only once a name is typed.
void BM_LoadStoredLists(benchmark::State& state)
{
    StoredLists stored(state.range(0) != 0);
    for (auto _ : state) {
        QtSettingsStore store; // as a start does: the file is read afresh
        GiftList lists;
        LoadGiftList(lists, store);
        benchmark::DoNotOptimize(lists.entries(GiftCategory::Family).size());
    }
}
BENCHMARK(BM_LoadStoredLists)->ArgName("years")->Arg(0)->Arg(kYears)->Unit(benchmark::kMillisecond);

// The stored lists and, at the first name typed, the earlier years too.
void BM_LoadStoredListsAndTheirYears(benchmark::State& state)
{
    StoredLists stored(true);
    for (auto _ : state) {
        QtSettingsStore store;
        GiftList lists;
        LoadGiftList(lists, store);
        benchmark::DoNotOptimize(lists.archive().empty());
    }
}
BENCHMARK(BM_LoadStoredListsAndTheirYears)->Unit(benchmark::kMillisecond);

void BM_HistoryLookup(benchmark::State& state)
{
    GiftList lists;
    for (int year = 2016; year < 2016 + kYears; ++year) {
        FillFullLists(lists, year);
        NewYearCommand(lists, year).redo();
    }
    int i = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("Friends person %1").arg(i++ % GiftList::kMaxEntries);
        benchmark::DoNotOptimize(DescribeHistory(lists.archive().history(name)));
    }
}
BENCHMARK(BM_HistoryLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks(argc, argv);
}
