#pragma once

// Bytes of heap in use now: the sanitizer's count in sanitizer builds, glibc's otherwise (the
// arena's blocks and the blocks mapped on their own).
long heapInUse();

// Skips the check when this process cannot see its heap exactly (glibc's per-thread cache keeps
// freed blocks counted unless GLIBC_TUNABLES=glibc.malloc.tcache_count=0; the runner sets it).
void requireMeasurableHeap();

// Runs `cycle` `warmUp` times, then `cycles` times, and fails with `what` when the heap grew by
// more than a few bytes per cycle over the measured ones.
void requireFlatHeap(int warmUp, int cycles, void (*cycle)(void*), void* data, const char* what);
