#pragma once

// Makes `new (std::nothrow)` fail on demand. The program that links FailingAllocator.cpp replaces
// the global nothrow `operator new`; while armed, it counts the nothrow allocations made on the
// arming thread by this program's own code (the module's code linked in, not the toolkit's
// libraries) and lets the chosen one fail.
namespace FailingAllocator {

// From now on the `failAt`-th counted allocation (1 is the next) yields null.
void arm(int failAt);

struct Run {
    int counted = 0;       // allocations counted while armed
    bool injected = false; // whether the chosen one was reached and failed
};

// Stops counting and failing.
Run disarm();

} // namespace FailingAllocator
