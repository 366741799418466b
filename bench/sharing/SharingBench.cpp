// What a sync of a family's shared list asks: three devices' files, each with a full list of 88
// people edited over ten years, read and merged.
#include "giftlist/sharing/DeviceFile.h"
#include "giftlist/sharing/OperationLog.h"
#include "giftlist/sharing/SharedFields.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace quorvel::sharing;

namespace {

constexpr int kPeople = 88;
constexpr int kYears = 10;
constexpr std::int64_t kYearMs = 365LL * 24 * 3600 * 1000;
const std::vector<QString> kStatuses = {QStringLiteral("Idea"), QStringLiteral("Ordered"), QStringLiteral("Bought"),
                                        QStringLiteral("Wrapped"), QStringLiteral("Given")};

// Each device adds the 88 people once and changes present, cost and status every year.
std::vector<QByteArray> familyFiles(int devices)
{
    std::vector<QString> people;
    for (int i = 0; i < kPeople; ++i)
        people.push_back(NewSharedId());
    std::vector<QByteArray> files;
    for (int d = 0; d < devices; ++d) {
        std::int64_t wall = 1'500'000'000'000 + d;
        HybridClock clock([&wall] { return wall; });
        OperationLog log(NewSharedId(), clock);
        PeopleSnapshot list;
        SharedPeople merged;
        for (int year = 0; year < kYears; ++year, wall += kYearMs) {
            for (int i = 0; i < kPeople; ++i) {
                PersonFields& fields = list[people[i]];
                fields[Field::Category] = QStringLiteral("Family");
                fields[Field::Order] = QString::number(i);
                fields[Field::Name] = QStringLiteral("Person %1").arg(i);
                fields[Field::Likes] = QStringLiteral("books, music");
                fields[Field::Email] = QStringLiteral("p%1@example.com").arg(i);
                fields[Field::Present] = QStringLiteral("Gift %1 of %2").arg(i).arg(year);
                fields[Field::Cost] = QStringLiteral("$%1.50").arg(10 + i + year);
                fields[Field::Status] = kStatuses[year % kStatuses.size()];
                fields[Field::StatusBy] = QStringLiteral("Device %1").arg(d);
            }
            log.record(merged, list);
            merged = MergeOperations(std::vector<std::vector<Operation>>{log.operations()});
        }
        files.push_back(EncodeDeviceFile({log.device(), QStringLiteral("Device %1").arg(d), log.operations()}));
    }
    return files;
}

const std::vector<QByteArray>& threeFamilyFiles()
{
    static const std::vector<QByteArray> files = familyFiles(3);
    return files;
}

std::vector<std::vector<Operation>> readAll(const std::vector<QByteArray>& files)
{
    std::vector<std::vector<Operation>> logs;
    for (const QByteArray& file : files)
        logs.push_back(DecodeDeviceFile(file).log.operations);
    return logs;
}

constexpr double kOperations = 3 * kPeople * (9 + 3 * (kYears - 1));

// The whole step: the measure that counts.
void BM_ReadAndMergeThreeDevices(benchmark::State& state)
{
    const std::vector<QByteArray>& files = threeFamilyFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(MergeOperations(readAll(files)));
    state.counters["operations"] = kOperations;
}
BENCHMARK(BM_ReadAndMergeThreeDevices)->Unit(benchmark::kMillisecond);

// Its two halves.
void BM_ReadThreeDevices(benchmark::State& state)
{
    const std::vector<QByteArray>& files = threeFamilyFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(files));
}
BENCHMARK(BM_ReadThreeDevices)->Unit(benchmark::kMillisecond);

void BM_MergeThreeDevices(benchmark::State& state)
{
    const std::vector<std::vector<Operation>> logs = readAll(threeFamilyFiles());
    for (auto _ : state)
        benchmark::DoNotOptimize(MergeOperations(logs));
}
BENCHMARK(BM_MergeThreeDevices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
