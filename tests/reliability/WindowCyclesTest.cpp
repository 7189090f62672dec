// Editor windows opened and closed over and over with requests still queued: nothing stays
// behind per cycle, and the heap in use after the run is what it was after the first hundred.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>

#include "RunLength.h"
#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/IEditorExtensions.h>

namespace {

constexpr int warmUpCycles = 100;
// Nothing may stay behind; the allowance covers a buffer the C library may take once.
constexpr long allowedGrowth = 4096;

long heapInUse()
{
    return long(mallinfo2().uordblks);
}

// Why mallinfo2's figure cannot show this program's heap exactly, or null when it can.
// Sanitizer builds allocate outside glibc's arenas; glibc's per-thread cache keeps freed blocks
// counted as in use (GLIBC_TUNABLES=glibc.malloc.tcache_count=0 turns it off).
const char* heapNotMeasurable()
{
    long before = heapInUse();
    void* block = std::malloc(64 * 1024);
    const bool seen = heapInUse() - before >= 64 * 1024;
    std::free(block);
    if (!seen)
        return "this build's allocator is outside mallinfo2's view";
    // More small blocks than the cache keeps per size: with the cache on, some stay counted.
    void* blocks[32];
    for (void*& small : blocks)
        small = std::malloc(200);
    before = heapInUse();
    for (void* small : blocks)
        std::free(small);
    if (before - heapInUse() < long(sizeof blocks / sizeof *blocks) * 200)
        return "glibc's per-thread cache holds freed blocks (set "
               "GLIBC_TUNABLES=glibc.malloc.tcache_count=0)";
    return nullptr;
}

using WindowCycles = ModuleSession;

TEST_F(WindowCycles, OpeningAndClosingWindowsWithRequestsQueuedLeavesNothingBehind)
{
    const int cycles = runLength(1000, 10000);
    long afterWarmUp = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        QWidget* window = addOn->CreateEditorWindow(cycle % 6 + 1, nullptr);
        ASSERT_NE(window, nullptr);
        QPointer<QWidget> guard(window);
        IEditorExtensions* extensions = addOn->GetEditorExtensions(window, nullptr);
        ASSERT_NE(extensions, nullptr);
        addOn->ShowEditorPage(window, (cycle + 2) % 6 + 1);
        const QVariant tab((cycle + 4) % 6);
        extensions->SetPrivateData(&tab);
        // Every other window has its requests carried out before it closes; the rest close with
        // all of them still queued.
        if (cycle % 2)
            settleEvents(1);
        addOn->ShowEditorPage(window, cycle % 6 + 1);
        window->close();
        settleEvents();
        ASSERT_TRUE(guard.isNull()) << "cycle " << cycle << ": the window was not deleted";
        ASSERT_EQ(host.liveWidgets(), 0) << "cycle " << cycle;
        ASSERT_EQ(dispatcher.liveTargets(), 0) << "cycle " << cycle;
        host.forgetHistory();
        if (cycle == warmUpCycles)
            afterWarmUp = heapInUse();
    }
    const long afterRun = heapInUse();
    RecordProperty("cycles", cycles);
    if (const char* reason = heapNotMeasurable())
        GTEST_SKIP() << cycles << " cycles run; heap growth not judged: " << reason;
    const long growth = afterRun - afterWarmUp;
    std::printf("%d cycles: heap in use %ld bytes after %d, %ld bytes after %d: %+ld bytes "
                "(%+.2f per cycle)\n",
                cycles, afterWarmUp, warmUpCycles, afterRun, cycles, growth,
                double(growth) / (cycles - warmUpCycles));
    RecordProperty("heap_growth_bytes", int(growth));
    EXPECT_LE(growth, allowedGrowth);
}

} // namespace
