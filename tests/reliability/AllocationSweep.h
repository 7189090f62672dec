#pragma once

// Sweeps of allocation failure: an operation run once per allocation it makes, with that one
// failing, each run judged by the caller and by LeakSanitizer where the build has it.
#include <cstdio>

#include <gtest/gtest.h>

#include "patchvalidate/alloc/ModuleAllocations.h"

#include "tests/support/LeakChecks.h"

// LeakSanitizer's verdict on everything allocated so far, where the build has it. Other builds
// cannot tell and check the module's objects by count alone.
inline void expectNothingLeaked()
{
#ifdef PATCHEDITOR_HAVE_LSAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory leaked";
#endif
}

// Where in one run the counted allocations may fail: from open() to close(), which the operation
// (or host code it runs, a hook for instance) calls itself. Closed at the latest when it goes.
class AllocationWindow {
public:
    AllocationWindow(int failAt, ModuleAllocations::Forms forms) : failAt(failAt), forms(forms) {}
    ~AllocationWindow() { close(); }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    // Once per run: the counting starts here.
    void open()
    {
        if (state != State::Unopened)
            return;
        state = State::Open;
        ModuleAllocations::arm(failAt, forms);
    }
    void close()
    {
        if (state != State::Open)
            return;
        state = State::Closed;
        counted = ModuleAllocations::disarm();
    }
    // What the window counted; nothing when it was never opened.
    ModuleAllocations::Run run() const { return counted; }

private:
    enum class State { Unopened, Open, Closed };
    const int failAt;
    const ModuleAllocations::Forms forms;
    State state = State::Unopened;
    ModuleAllocations::Run counted;
};

// Runs `operation(subject, window)` on what `prepare` made, with the 1st, 2nd, 3rd ... allocation
// of `forms` counted inside the window it opens failing, one per run (`prepare` runs first, without
// failures), and hands each result to `check` with the number of the allocation that failed (0 when
// none did). Stops after the first run in which no failure was left to inject; returns how many
// were injected.
template <typename Prepare, typename Operation, typename Check>
int failEachAllocationInWindow(const char* what, Prepare prepare, Operation operation, Check check,
                               ModuleAllocations::Forms forms)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << what << ", allocation " << n << " failing");
        auto subject = prepare();
        AllocationWindow window(n, forms);
        auto result = operation(subject, window);
        window.close();
        const ModuleAllocations::Run run = window.run();
        check(result, run.injected ? n : 0);
        expectNothingLeaked();
        if (!run.injected) {
            std::printf("%s: %d allocations, %d failures injected\n", what, run.counted, n - 1);
            return n - 1;
        }
    }
}

// The same with the window over the whole of `operation(subject)`.
template <typename Prepare, typename Operation, typename Check>
int failEachAllocationInTurn(const char* what, Prepare prepare, Operation operation, Check check,
                             ModuleAllocations::Forms forms)
{
    return failEachAllocationInWindow(
        what, prepare,
        [&](auto& subject, AllocationWindow& window) {
            window.open();
            return operation(subject);
        },
        check, forms);
}

// The same for an operation that needs nothing prepared.
template <typename Operation, typename Check>
int failEachAllocationInTurn(const char* what, Operation operation, Check check,
                             ModuleAllocations::Forms forms = ModuleAllocations::Forms::Nothrow)
{
    return failEachAllocationInTurn(
        what, [] { return 0; }, [&](int) { return operation(); }, check, forms);
}
