#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>

class QString;

// steady_clock's time in nanoseconds, which is the same in every process of the machine: the
// unit of ModuleCallRecord::deadline.
std::int64_t steadyNanoseconds();

// What the process that runs the module is doing, in memory that its supervisor
// (ModuleSupervisor.h) reads when the process ends or stops responding: the module, the call into
// it in progress, the exception or the crash that ended it, and the time by which the call must
// return.
struct ModuleCallRecord {
    // When the call in progress must have returned (steadyNanoseconds); 0 for no limit.
    std::atomic<std::int64_t> deadline{0};
    // main has returned: what ends the process now is its exit, and its status is patchhost's.
    std::atomic<bool> mainReturned{false};
    // The limit of one call, in milliseconds; 0 for none (the user's own session).
    int limitMs = 0;
    // Each a NUL-terminated text, cut to fit.
    char module[1024] = {};
    char call[192] = {};
    char exception[512] = {};
    // The file whose code was running where the process crashed, when a crash was seen.
    char crashSite[256] = {};
};

// The record of this process: the one shared with the supervisor once it has started one, else a
// record of the process's own that nobody reads.
ModuleCallRecord& moduleCallRecord();
void useModuleCallRecord(ModuleCallRecord* shared);

// Names the module whose calls follow, for the supervisor's reports.
void recordModule(const QString& path);

// The signals by which a process crashes, as opposed to being ended by someone.
inline constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// The call that loads the module: a fault there means the module could not be loaded.
inline constexpr char moduleLoadingCall[] = "dlopen, loading the module";

// A call into the module, named in the record while it lasts and held to the record's limit; an
// inner call names itself until it returns. Left by an exception, it stays named: the exception is
// what the supervisor reports, in the call it came from.
class ModuleCall {
public:
    // `what` (a literal) names the call; `argument`, when given, follows in parentheses.
    explicit ModuleCall(const char* what);
    ModuleCall(const char* what, int argument);
    ModuleCall(const ModuleCall&) = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;
    ~ModuleCall();

    // The call in progress is still making progress (a loop that turns): its limit starts afresh.
    static void stillResponding();

private:
    char outer_[sizeof(ModuleCallRecord::call)];
    int exceptionsAtStart_;
};

// Runs `call` as the call into the module named `what` (with `argument`), and returns what it
// returns.
template <typename Call> auto inModuleCall(const char* what, Call&& call)
{
    const ModuleCall named(what);
    return call();
}
template <typename Call> auto inModuleCall(const char* what, int argument, Call&& call)
{
    const ModuleCall named(what, argument);
    return call();
}

// Names in the record the exception that ends the process (before it aborts), and the file whose
// code ran where the process crashes; the crash then goes on as it would have. Installed once, in
// the process that runs the module.
void recordHowTheProcessEnds();
