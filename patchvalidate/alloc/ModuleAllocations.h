#pragma once

#include <cstdint>

struct dl_phdr_info;

// Makes the module's own allocations fail on demand. The program that links this library replaces
// the global operator new (single and array, throwing and nothrow). While a thread is armed, it
// counts the allocations of the armed forms that it makes from the module's code, told by the
// caller's return address, and fails the chosen one: a nothrow form gives null, a throwing one
// throws std::bad_alloc. Every allocation not failed goes on to the operator replaced (the
// standard library's, or a sanitizer's).
//
// 1. addCodeOf or addCodeOfObjectHolding, for each loaded object whose allocations count.
// 2. arm, on the thread whose allocations count; other threads are never counted.
// 3. The code under test, on that thread.
// 4. disarm, on the same thread.
namespace ModuleAllocations {

// The forms of operator new that count and fail.
enum class Forms { Nothrow = 1, Throwing = 2, Both = Nothrow | Throwing };

// Counts the calls made from the executable segments of `object`, as dl_iterate_phdr describes
// it. Up to 64 segments in all; one given again is not added twice. Call before arming.
void addCodeOf(const dl_phdr_info& object);

// The same for the loaded object (the program or a library) that holds `address`, a function of
// the module for instance. Returns false when no loaded object holds it.
bool addCodeOfObjectHolding(const void* address);

// Counts no object's calls any more, until added again. Call while disarmed.
void forgetCode();

// [the thread to count] From now on the `failAt`-th counted allocation (1 is the next) of `forms`
// fails; 0 only counts.
void arm(int failAt, Forms forms = Forms::Both);

struct Run {
    int counted = 0;       // allocations counted while armed
    bool injected = false; // whether the chosen one was reached and failed
};

// [the armed thread] Stops counting and failing.
Run disarm();

} // namespace ModuleAllocations
