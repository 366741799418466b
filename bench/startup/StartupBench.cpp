// Start-up to a visible main window: the program is started with --no-splash and ends itself after
// the main window's first paint (QUORVEL_QUIT_WHEN_SHOWN). Runs on $DISPLAY when set, otherwise on
// Qt's offscreen platform. Settings go to a private folder, so the user's lists stay untouched.

#include "bench/support/BenchMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// CPU time (user and system) of the finished child processes so far, in milliseconds. Unlike the
// wall time it hardly moves when other work shares the machine.
double childrenCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_StartUpToVisibleMainWindow(benchmark::State& state)
{
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QUORVEL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = childrenCpuMilliseconds();
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUORVEL_PROGRAM_PATH), {QStringLiteral("--no-splash")});
        if (!program.waitForFinished(10000) || program.exitCode() != 0) {
            state.SkipWithError("the program did not start and end by itself");
            program.kill();
            program.waitForFinished();
            return;
        }
        cpu += childrenCpuMilliseconds() - cpuBefore;
    }
    state.counters["program_cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
}
BENCHMARK(BM_StartUpToVisibleMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks(argc, argv);
}
