#pragma once

namespace bench {

// Prints the heap in use (glibc mallinfo2) of one window before any content and after one page,
// beside the two QTabWidget anchors; per window with 1 to 1000 open; and after 100 and 10,000
// open/close cycles. Meant for GLIBC_TUNABLES=glibc.malloc.tcache_count=0, so that freed blocks
// are not held back in per-thread caches. Returns the exit status.
int printHeapReport();
// The window figures alone, one "<name> <bytes>" line each, for the instruction-count gate:
// heap/window-before-content, heap/window-after-one-page and heap/tabwidget-empty.
int printWindowHeap();

} // namespace bench
