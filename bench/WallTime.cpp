#include "WallTime.h"

#include <chrono>

#include <benchmark/benchmark.h>

#include "Operations.h"

namespace bench {

namespace {

void runTimed(const Operation& operation, benchmark::State& state)
{
    // First-use costs (fonts, styles, lazily built tables) stay out of the figures.
    operation.prepare();
    operation.run();
    operation.tidy();

    double seconds = 0;
    for (auto _ : state) {
        operation.prepare();
        const auto start = std::chrono::steady_clock::now();
        operation.run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
        operation.tidy();
    }
    state.counters["ns_each"] =
        benchmark::Counter(seconds * 1e9 / operation.units, benchmark::Counter::kAvgIterations);
}

} // namespace

void registerWallTimeBenchmarks()
{
    for (const Operation& operation : operations()) {
        // The lambda keeps a reference, so the operation must outlive the benchmark run.
        benchmark::RegisterBenchmark(
            operation.name.c_str(),
            [&operation](benchmark::State& state) { runTimed(operation, state); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace bench
