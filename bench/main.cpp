// patcheditor_bench: the module's costs beside what a Qt developer would write instead.
//   (no mode)                 Google Benchmark wall times, then the ratios ours / anchor
//   --heap                    heap figures (run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0)
//   --heap=window             the window's heap figures alone, as the gate reads them
//   --instructions=CASE       fixed-count mode for callgrind; --runs=N (default 20)
//   --check                   proves the request cases free every carrier inside the run
//   --list                    the case names
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "HeapReport.h"
#include "InstructionCount.h"
#include "Operations.h"
#include "RatioReporter.h"
#include "RequestCheck.h"
#include "WallTime.h"
#include "hostkit/RuntimeFolder.h"

namespace {

constexpr int defaultRuns = 20;

const char* optionValue(const char* argument, const char* option)
{
    const std::size_t length = std::strlen(option);
    return std::strncmp(argument, option, length) == 0 ? argument + length : nullptr;
}

int runBenchmarks(int argc, char** argv)
{
    bench::registerWallTimeBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

int runMode(int argc, char** argv)
{
    std::string instructionCase;
    int runs = defaultRuns;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--heap") == 0)
            return bench::printHeapReport();
        if (std::strcmp(argv[i], "--heap=window") == 0)
            return bench::printWindowHeap();
        if (std::strcmp(argv[i], "--check") == 0)
            return bench::checkRequestRuns();
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const bench::Operation& operation : bench::operations())
                std::printf("%s\n", operation.name.c_str());
            return 0;
        }
        if (const char* value = optionValue(argv[i], "--instructions="))
            instructionCase = value;
        else if (const char* value = optionValue(argv[i], "--runs="))
            runs = std::atoi(value);
    }
    if (!instructionCase.empty())
        return bench::countInstructions(instructionCase, runs);
    return runBenchmarks(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QTemporaryDir> runtimeFolder = providePrivateRuntimeFolder();
    QApplication app(argc, argv);
    bench::BenchHost host;
    const int status = runMode(argc, argv);
    bench::closeOperationWindows();
    return status;
}
