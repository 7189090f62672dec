#include "patchvalidate/checks/HeapInUse.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "patchvalidate/Check.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes in use (declared in its allocator_interface.h, which not
// every compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Below one small block per cycle: a buffer a library takes once is not a leak.
constexpr long allowancePerCycle = 8;
constexpr long allowance = 4096;

} // namespace

long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes());
#else
    // Blocks of 128 KiB and more are mapped on their own, outside the arena's count.
    const struct mallinfo2 figures = mallinfo2();
    return long(figures.uordblks + figures.hblkhd);
#endif
}

void requireMeasurableHeap()
{
    void* blocks[32];
    for (void*& block : blocks)
        block = std::malloc(200);
    const long before = heapInUse();
    for (void* block : blocks)
        std::free(block);
    if (before - heapInUse() < 32 * 200)
        throw CheckSkipped("the heap in use cannot be measured here (glibc's per-thread cache "
                           "is on: set GLIBC_TUNABLES=glibc.malloc.tcache_count=0)");
}

void requireFlatHeap(int warmUp, int cycles, void (*cycle)(void*), void* data, const char* what)
{
    requireMeasurableHeap();
    for (int i = 0; i < warmUp; ++i)
        cycle(data);
    const long before = heapInUse();
    for (int i = 0; i < cycles; ++i)
        cycle(data);
    const long growth = heapInUse() - before;
    check(growth <= allowance + allowancePerCycle * cycles,
          std::string(what) + ": the heap grew by " + std::to_string(growth) + " bytes over " +
              std::to_string(cycles) + " cycles");
}
