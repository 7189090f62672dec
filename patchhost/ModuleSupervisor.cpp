#include "patchhost/ModuleSupervisor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iterator>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QFileInfo>
#include <QString>

#include "patchhost/Diagnostics.h"
#include "patchhost/ExitStatus.h"
#include "patchhost/ModuleCall.h"

namespace {

// The child, for the parent's signal handler.
volatile pid_t watchedChild = 0;

// Signals sent to the parent by another process (kill, a test's terminate) are passed on; those
// the terminal sends to its foreground group (Ctrl+C, Ctrl+\) reach the child by themselves.
void passOn(int signal, siginfo_t* info, void*)
{
    if (info->si_code <= 0 && watchedChild > 0)
        kill(watchedChild, signal);
}

constexpr int passedOnSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

bool isCrash(int signal)
{
    return std::find(std::begin(crashSignals), std::end(crashSignals), signal) !=
           std::end(crashSignals);
}

// Whose code was running where the process crashed: the module's own, or the file of the code
// it called or was called by; empty when unknown (or when the end was an exception's).
QString crashSite(const ModuleCallRecord& record)
{
    if (!record.crashSite[0] || record.exception[0])
        return {};
    const QFileInfo site(QString::fromLocal8Bit(record.crashSite));
    return site == QFileInfo(QString::fromLocal8Bit(record.module)) ? QStringLiteral("its own code")
                                                                    : site.fileName();
}

// The call named in the record, as the report writes it.
QString callIn(const ModuleCallRecord& record)
{
    return QString::fromLocal8Bit(record.call);
}

// Ends this process as the child ended: by the same signal, where the child was ended by one that
// is not a crash of the module's (a kill, a closed pipe).
[[noreturn]] void endBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// The status to exit with for a child that ended with `status` (waitpid's).
int statusFor(int status, const ModuleCallRecord& record)
{
    const bool inCall = record.module[0] && record.call[0];
    const QString site = crashSite(record);
    QString how;
    if (WIFEXITED(status)) {
        if (record.mainReturned || !inCall)
            return WEXITSTATUS(status);
        // A sanitizer reports a crash and ends the process itself.
        how = QStringLiteral("ended the process (exit status %1)").arg(WEXITSTATUS(status));
        if (!site.isEmpty())
            how += QStringLiteral(" after crashing in ") + site;
    } else {
        const int signal = WTERMSIG(status);
        if (!inCall || !isCrash(signal))
            endBySignal(signal);
        how = record.exception[0]
                  ? QStringLiteral("threw %1").arg(QString::fromLocal8Bit(record.exception))
                  : QStringLiteral("crashed (signal %1, %2)")
                        .arg(signal)
                        .arg(QString::fromLocal8Bit(strsignal(signal)));
        if (!site.isEmpty())
            how += QStringLiteral(" in ") + site;
    }
    const QString module = QString::fromLocal8Bit(record.module);
    if (std::strcmp(record.call, moduleLoadingCall) == 0) {
        reportError(
            QStringLiteral("cannot load module %1: it %2 while being loaded").arg(module, how));
        return exitModule;
    }
    reportError(QStringLiteral("the module %1 %2 during %3").arg(module, how, callIn(record)));
    return exitModuleFault;
}

// Waits for the child to end, stopping it when a call is past its deadline. Returns the status
// to exit with.
int waitFor(pid_t child, const ModuleCallRecord& record)
{
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, record.limitMs > 0 ? WNOHANG : 0);
        if (ended == child)
            return statusFor(status, record);
        if (ended < 0 && errno != EINTR) {
            reportError(QStringLiteral("lost the process that runs the module: %1")
                            .arg(QString::fromLocal8Bit(strerror(errno))));
            return exitHostFailure;
        }
        const std::int64_t deadline = record.deadline;
        if (deadline != 0 && steadyNanoseconds() > deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            reportError(QStringLiteral("the module %1 did not return from %2 within %3 ms "
                                       "(--timeout); patchhost stopped it")
                            .arg(QString::fromLocal8Bit(record.module), callIn(record))
                            .arg(record.limitMs));
            return exitModuleFault;
        }
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

ModuleSupervisor::ModuleSupervisor(int limitMs)
{
    void* shared = mmap(nullptr, sizeof(ModuleCallRecord), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return;
    auto* record = new (shared) ModuleCallRecord;
    record->limitMs = limitMs;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        munmap(shared, sizeof(ModuleCallRecord));
        return;
    }
    if (child == 0) {
        // The child does not outlive its watcher, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(exitHostFailure);
        child_ = true;
        useModuleCallRecord(record);
        recordHowTheProcessEnds();
        return;
    }
    watchedChild = child;
    struct sigaction action = {};
    action.sa_sigaction = passOn;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : passedOnSignals)
        sigaction(signal, &action, nullptr);
    parentStatus_ = waitFor(child, *record);
}

ModuleSupervisor::~ModuleSupervisor()
{
    if (child_)
        finished();
}

void ModuleSupervisor::finished()
{
    ModuleCallRecord& record = moduleCallRecord();
    record.mainReturned = true;
    // The module's static destructors run at exit: a fault there is still named.
    std::snprintf(record.call, sizeof record.call, "%s",
                  "the exit (static destructors, the module's among them)");
    ModuleCall::stillResponding();
}
