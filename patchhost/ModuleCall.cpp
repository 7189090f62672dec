/*
 * Keeps note of which call into the module is running and when it must have returned, and writes
 * down how the process ends. The functions here work through `current`, which starts at a private
 * record and moves to the shared one through useModuleCallRecord. ModuleCall objects nest as the
 * calls do: the constructor saves the outer call's name and the destructor puts it back.
 * recordHowTheProcessEnds adds the handlers that fill in the exception and the crash site.
 */
#include "patchhost/ModuleCall.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <ucontext.h>

#include <QFile>
#include <QString>

#include "hostkit/InterruptedInstruction.h"

namespace {

ModuleCallRecord ownRecord;
ModuleCallRecord* current = &ownRecord;

// A limit of 250 ms gives now + 250,000,000 ns; 0 or less gives 0, no deadline. Widening before
// the multiplication matters: 3000 * 1000000 would overflow a 32-bit int.
std::int64_t deadlineFromNow(int limitMs)
{
    return limitMs > 0 ? steadyNanoseconds() + std::int64_t(limitMs) * 1000000 : 0;
}

template <std::size_t size> void copyText(char (&to)[size], const char* from)
{
    std::snprintf(to, size, "%s", from);
}

// The type's readable name, from its mangled one.
std::string readableName(const std::type_info* type)
{
    if (!type)
        return "an exception";
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : type->name();
}

[[noreturn]] void recordAndAbort()
{
    ModuleCallRecord& record = moduleCallRecord();
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& exception) {
            std::snprintf(record.exception, sizeof record.exception, "%s (\"%s\")",
                          readableName(abi::__cxa_current_exception_type()).c_str(),
                          exception.what());
        } catch (...) {
            copyText(record.exception, readableName(abi::__cxa_current_exception_type()).c_str());
        }
    }
    // Raises SIGABRT, one of crashSignals, so noteCrashSite can still run after this. The
    // exception text must be in the record by then.
    std::abort();
}

// Earlier handlers, at the same index as their signal in crashSignals.
struct sigaction before[std::size(crashSignals)];

void noteCrashSite(int signal, siginfo_t* info, void* context)
{
    Dl_info found = {};
    const void* at = interruptedInstruction(context);
    if (at && dladdr(at, &found) && found.dli_fname)
        copyText(current->crashSite, found.dli_fname);
    // The handler that was there before takes the crash as it would have (a sanitizer's report,
    // or the default end): a fault comes again when this returns, a signal sent is sent again.
    for (std::size_t i = 0; i < std::size(crashSignals); ++i) {
        if (crashSignals[i] == signal)
            sigaction(signal, &before[i], nullptr);
    }
    // A positive si_code means the kernel raised the fault, which recurs on return. One sent by a
    // process, as abort does, would not, so it is raised again for the restored handler.
    if (info->si_code <= 0)
        raise(signal);
}

} // namespace

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ModuleCallRecord& moduleCallRecord()
{
    return *current;
}

void useModuleCallRecord(ModuleCallRecord* shared)
{
    current = shared ? shared : &ownRecord;
}

void recordModule(const QString& path)
{
    copyText(current->module, QFile::encodeName(path).constData());
}

ModuleCall::ModuleCall(const char* what) : exceptionsAtStart_(std::uncaught_exceptions())
{
    // outer_ is as large as the record's field, so the name is saved uncut. It must be saved
    // before the next line overwrites it.
    copyText(outer_, current->call);
    copyText(current->call, what);
    current->deadline = deadlineFromNow(current->limitMs);
}

ModuleCall::ModuleCall(const char* what, int argument) : ModuleCall(what)
{
    // The delegated constructor has already saved the outer name and set the deadline, so just the
    // name changes: "show" with 3 becomes "show(3)".
    std::snprintf(current->call, sizeof current->call, "%s(%d)", what, argument);
}

ModuleCall::~ModuleCall()
{
    // Counts are compared because a call made by a destructor during unwinding starts at 1
    // already; ending normally, it still sees 1 and restores the outer name.
    if (std::uncaught_exceptions() > exceptionsAtStart_)
        return;
    copyText(current->call, outer_);
    // The outer call, if any, goes on from here.
    current->deadline = outer_[0] ? deadlineFromNow(current->limitMs) : 0;
}

void ModuleCall::stillResponding()
{
    if (current->call[0])
        current->deadline = deadlineFromNow(current->limitMs);
}

void recordHowTheProcessEnds()
{
    std::set_terminate(recordAndAbort);
    struct sigaction action = {};
    action.sa_sigaction = noteCrashSite;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(crashSignals); ++i)
        sigaction(crashSignals[i], &action, &before[i]);
}
