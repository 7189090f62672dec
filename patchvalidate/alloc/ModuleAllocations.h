#pragma once

#include <cstdint>

// Makes the module's own allocations fail on demand. The program that links this library replaces
// the global operator new (throwing and nothrow, single and array); while armed, it counts the
// allocations made on the arming thread by code inside the ranges given with addCode (the module's
// objects) and fails the chosen one: the nothrow forms give null, the others throw std::bad_alloc.
namespace ModuleAllocations {

// Counts calls from the code in [begin, end). Up to 64 ranges; call before arming.
void addCode(std::uintptr_t begin, std::uintptr_t end);

// From now on the `failAt`-th counted allocation (1 is the next) fails; 0 only counts.
void arm(int failAt);

struct Run {
    int counted = 0;       // allocations counted while armed
    bool injected = false; // whether the chosen one was reached and failed
};

// Stops counting and failing.
Run disarm();

} // namespace ModuleAllocations
