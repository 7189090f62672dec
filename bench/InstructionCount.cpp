#include "InstructionCount.h"

#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_START_INSTRUMENTATION
#endif

#include "Operations.h"

namespace bench {

namespace {

constexpr int warmUpRuns = 2;

} // namespace

int countInstructions(const std::string& name, int runs)
{
    const Operation* operation = findOperation(name);
    if (!operation || runs < 1) {
        std::fprintf(stderr, "patcheditor_bench: no case %s, or no runs\n", name.c_str());
        return 2;
    }
    for (int i = 0; i < warmUpRuns; ++i) {
        operation->prepare();
        operation->run();
        operation->tidy();
    }
    // Under --instr-atstart=no the start-up and the warm-up run at full speed; the counts are
    // collected only between the toggles either way.
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < runs; ++i) {
        operation->prepare();
        CALLGRIND_TOGGLE_COLLECT;
        operation->run();
        CALLGRIND_TOGGLE_COLLECT;
        operation->tidy();
    }
    std::printf("%s %d %d\n", name.c_str(), operation->units, runs);
    return 0;
}

} // namespace bench
