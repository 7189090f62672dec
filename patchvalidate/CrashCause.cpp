#include "patchvalidate/CrashCause.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostkit/InterruptedInstruction.h"
#include "patchvalidate/ReportChannel.h"

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int maximumObjects = 64;

// The objects the process held before the module was loaded: the validator and the libraries it
// links. Every other object is the module's, also those it loads itself later (a module that
// wraps another loads that one at its first factory call).
const void* hostObjects[maximumObjects];
int hostObjectCount = 0;
bool modulePlaced = false;
const void* programObject = nullptr;
struct sigaction previous[NSIG];
// Room for the handler when the stack itself overflowed.
alignas(16) char alternateStack[64 * 1024];

bool isModuleObject(const void* base)
{
    if (!modulePlaced || base == programObject)
        return false;
    for (int i = 0; i < hostObjectCount; ++i) {
        if (hostObjects[i] == base)
            return false;
    }
    return true;
}

bool inProgram(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fbase == programObject;
}

// The return address on top of the stack, when the fault was the fetch of the instruction itself:
// a call through a stale pointer that jumped to memory holding no code, where the unwinder finds
// no frame (and may fault itself).
const void* callerOfAJumpIntoNoCode(const siginfo_t* info, void* context)
{
#if defined(__x86_64__)
    const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
    if (info->si_addr != interruptedInstruction(context))
        return nullptr;
    return *reinterpret_cast<const void* const*>(machine->gregs[REG_RSP]);
#else
    (void)info;
    (void)context;
    return nullptr;
#endif
}

// "in the module's code (libx.so+0x1a2b)", "in the validator's host (...)", or nothing.
bool describe(const void* address, char* text, std::size_t size)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fbase)
        return false;
    const bool module = isModuleObject(info.dli_fbase);
    if (!module && info.dli_fbase != programObject)
        return false;
    const char* file = info.dli_fname ? info.dli_fname : "?";
    if (const char* slash = std::strrchr(file, '/'))
        file = slash + 1;
    std::snprintf(text, size, "crash\t%s (%s+0x%lx)",
                  module ? "in the module's code" : "in the validator's host", file,
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address) -
                                             reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
    return true;
}

void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    char line[512];
    const void* fault = interruptedInstruction(context);
    const void* caller = callerOfAJumpIntoNoCode(info, context);
    bool placed = describe(caller ? caller : fault, line, sizeof line);
    void* frames[64];
    // Unwinding from a jump into no code can fault in the unwinder: that caller was the answer.
    const int depth = placed || caller ? 0 : backtrace(frames, 64);
    // The stack starts in this handler (and in a sanitizer's wrapper of backtrace); what was
    // interrupted starts at the faulting instruction, or else past the handler's frames.
    int first = 0;
    while (first < depth && frames[first] != fault)
        ++first;
    if (first == depth) {
        first = 0;
        while (first < depth && inProgram(frames[first]))
            ++first;
    }
    for (int i = first; i < depth && !placed; ++i)
        placed = describe(frames[i], line, sizeof line);
    if (placed)
        reportLineFromSignal(line);
    sigaction(signal, &previous[signal], nullptr);
    if (previous[signal].sa_flags & SA_SIGINFO && previous[signal].sa_sigaction)
        previous[signal].sa_sigaction(signal, info, context);
    else if (previous[signal].sa_handler != SIG_DFL && previous[signal].sa_handler != SIG_IGN)
        previous[signal].sa_handler(signal);
    else
        raise(signal);
}

} // namespace

void placeCrashesIn(const void* moduleFunction, int objectsBefore)
{
    struct Scan {
        int index;
        int before;
    } scan{0, objectsBefore};
    hostObjectCount = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Scan*>(data);
            if (s.index++ < s.before && hostObjectCount < maximumObjects)
                hostObjects[hostObjectCount++] = reinterpret_cast<const void*>(info->dlpi_addr);
            return 0;
        },
        &scan);
    // The object holding the module's function is the module's, whatever the count said.
    Dl_info info{};
    if (moduleFunction && dladdr(moduleFunction, &info)) {
        for (int i = 0; i < hostObjectCount; ++i) {
            if (hostObjects[i] == info.dli_fbase)
                hostObjects[i] = nullptr;
        }
    }
    modulePlaced = true;
}

void handleFatalSignals()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&handleFatalSignals), &info))
        programObject = info.dli_fbase;
    // Loads the unwinder now, not in the handler.
    void* frames[4];
    backtrace(frames, 4);
    const stack_t stack{alternateStack, 0, sizeof alternateStack};
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        sigaction(signal, &action, &previous[signal]);
}
