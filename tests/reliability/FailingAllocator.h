#pragma once

// Makes allocations fail on demand. The program that links FailingAllocator.cpp replaces the global
// `operator new` and its nothrow form; while armed, it counts the allocations of the kind armed
// that are made on the arming thread by the code under test, and lets the chosen one fail: a
// nothrow allocation yields null, a throwing one throws std::bad_alloc. The code under test is
// this program's own (the module's code linked in, not the toolkit's libraries) unless
// countCallersIn says otherwise.
namespace FailingAllocator {

enum class Kind { Nothrow, Throwing };

// From now on the `failAt`-th counted allocation of `kind` (1 is the next) fails.
void arm(int failAt, Kind kind = Kind::Nothrow);

struct Run {
    int counted = 0;       // allocations counted while armed
    bool injected = false; // whether the chosen one was reached and failed
};

// Stops counting and failing.
Run disarm();

// Counts the allocations made by the code of the loaded object (program or library) that holds
// `address`, a module loaded with dlopen for instance.
void countCallersIn(const void* address);

} // namespace FailingAllocator
