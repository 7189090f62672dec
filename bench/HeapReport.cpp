/*
 * Measures heap use as the difference between two readings of glibc's in-use byte count, taken
 * around the making of windows or tab widgets. The readings cover the whole process, so each
 * measurement deletes what it made before the next begins, and both reports warm up before their
 * first reading. Single-window and tab widget figures are medians of repeated trials, while the
 * figures for many open windows are averages over one batch.
 */
#include "HeapReport.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QTabWidget>
#include <QWidget>

#include "Anchors.h"
#include "BenchHost.h"
#include "BenchWindows.h"
#include "Operations.h"

namespace bench {

namespace {

// An odd number, so the median has as many trials below it as above.
constexpr int trials = 7;

long long heapInUse()
{
    // The field is unsigned; the signed type lets a difference between two readings come out
    // negative.
    return static_cast<long long>(mallinfo2().uordblks);
}

long long median(std::vector<long long> values)
{
    // Only the middle element has to be in its sorted place: with 7 values that is index 3, the
    // fourth smallest. The list must not be empty.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct WindowHeap {
    long long beforeContent;
    long long afterOnePage;
};

WindowHeap measureWindow()
{
    std::vector<long long> before;
    std::vector<long long> after;
    for (int i = 0; i < trials; ++i) {
        // Read before the window is made, because awaitFirstPage waits for the count to rise above
        // this value.
        const int embedded = BenchHost::instance().componentHost().embedded();
        const long long start = heapInUse();
        QWidget* window = createEditorWindow();
        // The loop has not turned since the window was made, so its first page request is still
        // queued and is part of this figure.
        before.push_back(heapInUse() - start);
        awaitFirstPage(window, embedded);
        // One more turn frees what delivery of the request scheduled for deletion, which would
        // otherwise be counted as part of the window.
        settle();
        after.push_back(heapInUse() - start);
        delete window;
        settle();
    }
    return {median(before), median(after)};
}

long long measureTabWidget(QTabWidget* (*make)())
{
    std::vector<long long> sizes;
    for (int i = 0; i < trials; ++i) {
        const long long start = heapInUse();
        QTabWidget* tabs = make();
        sizes.push_back(heapInUse() - start);
        delete tabs;
    }
    return median(sizes);
}

long long heapPerWindow(int count)
{
    std::vector<QWidget*> windows;
    // Reserved before the first reading, so the list's own storage stays out of the result.
    windows.reserve(count);
    const long long start = heapInUse();
    for (int i = 0; i < count; ++i)
        windows.push_back(createEditorWindow());
    const long long used = heapInUse() - start;
    for (QWidget* window : windows)
        delete window;
    // These windows were deleted with their first requests still queued. Turning the loop here
    // keeps those leftovers out of the next count's starting figure.
    settle();
    return used / count;
}

void runCycles(const Operation& cycle, int count)
{
    for (int i = 0; i < count; ++i) {
        cycle.run();
        // For open/module this closes the window that the run left open and turns the loop, so
        // windows don't pile up over the cycles.
        cycle.tidy();
    }
}

void printRatio(const char* what, long long ours, long long anchor, double target)
{
    // With ours 640 and an anchor of 1000 the ratio is 0.640, which meets a target of 0.68; 700
    // gives 0.700 and is marked MISSED. The mark doesn't affect the exit status.
    const double value = double(ours) / double(anchor);
    std::printf("  %-52s %7.3f  (target <= %.3g%s)\n", what, value, target,
                value <= target ? "" : ", MISSED");
}

void warmUpForHeap(const Operation& cycle)
{
    // First-use allocations (fonts, styles, caches) stay out of the figures.
    runCycles(cycle, 3);
    delete newRealPageTabWidget();
}

} // namespace

int printWindowHeap()
{
    // The result of findOperation is used without a null check, so this name must match an entry
    // in the table of cases.
    warmUpForHeap(*findOperation("open/module"));
    const WindowHeap window = measureWindow();
    const long long emptyTabs = measureTabWidget(newEmptyPageTabWidget);
    std::printf("heap/window-before-content %lld\n", window.beforeContent);
    std::printf("heap/window-after-one-page %lld\n", window.afterOnePage);
    std::printf("heap/tabwidget-empty %lld\n", emptyTabs);
    return 0;
}

int printHeapReport()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, "glibc.malloc.tcache_count=0"))
        std::printf("note: GLIBC_TUNABLES=glibc.malloc.tcache_count=0 is not set; "
                    "freed blocks may hide in the per-thread cache\n");

    const Operation* cycle = findOperation("open/module");
    warmUpForHeap(*cycle);

    const WindowHeap window = measureWindow();
    const long long emptyTabs = measureTabWidget(newEmptyPageTabWidget);
    const long long realTabs = measureTabWidget(newRealPageTabWidget);

    std::printf("Heap in use (glibc mallinfo2 uordblks), bytes, median of %d:\n", trials);
    std::printf("  %-52s %9lld\n", "module window before content (request queued)",
                window.beforeContent);
    std::printf("  %-52s %9lld\n", "module window after one page (request freed)",
                window.afterOnePage);
    std::printf("  %-52s %9lld\n", "QTabWidget, six empty pages", emptyTabs);
    std::printf("  %-52s %9lld\n", "QTabWidget, six real pages (32 x 8 tables)", realTabs);
    printRatio("before content / empty-page QTabWidget", window.beforeContent, emptyTabs, 0.68);

    std::printf("Heap per window, windows open before content:\n");
    for (int count : {1, 10, 100, 1000})
        std::printf("  %-52d %9lld\n", count, heapPerWindow(count));

    runCycles(*cycle, 100);
    const long long after100 = heapInUse();
    // Continues from the 100 cycles above, making 10,000 in all, so the two readings are 9,900
    // cycles apart.
    runCycles(*cycle, 9900);
    const long long after10000 = heapInUse();
    // Growth from 2,000,000 to 2,010,000 bytes gives +0.500% and +1.01 bytes per cycle. The target
    // is two-sided: a fall of more than 1% is marked as missed too.
    const double change = 100.0 * double(after10000 - after100) / double(after100);
    std::printf("Open/close cycles (open to first page, close, settle), process heap in use:\n");
    std::printf("  %-52s %9lld\n", "after 100 cycles", after100);
    std::printf("  %-52s %9lld\n", "after 10,000 cycles", after10000);
    std::printf("  %-52s %+8.3f%%  (%+.2f bytes per cycle; target within 1%%%s)\n", "change",
                change, double(after10000 - after100) / 9900.0,
                change <= 1.0 && change >= -1.0 ? "" : ", MISSED");
    return 0;
}

} // namespace bench
