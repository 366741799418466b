#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace quorvel::bench {

// The main() of a benchmark program: the Qt application its code needs (a GUI one draws
// offscreen unless a platform is chosen), then the benchmarks the command line selects.
template <typename Application = QCoreApplication>
int RunBenchmarks(int argc, char** argv)
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorvel::bench
