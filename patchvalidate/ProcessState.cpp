/*
 * Takes a snapshot of what code can change for its whole process, puts the differences between two
 * snapshots into words, and brings the process back to the earlier one. Both changesIn() and
 * restore() belong to the earlier snapshot; restore() takes a new one of its own to find what was
 * added since. Signal actions are stored from signal 1 upwards, so signal n is at index n - 1
 * wherever they are read. Threads left running are reported, but restore() does not end them.
 */
#include "patchvalidate/ProcessState.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "patchvalidate/ProcessTree.h"

extern char** environ;

namespace {

// Listing the folder opens a descriptor itself; it is left out, as it is closed again before the
// set is used. The entries "." and ".." fail the number test. Without /proc the set is empty.
std::set<int> openDescriptors()
{
    std::set<int> open;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return open;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != own)
            open.insert(int(fd));
    }
    closedir(folder);
    return open;
}

int threadCount()
{
    int count = 0;
    DIR* folder = opendir("/proc/self/task");
    if (!folder)
        return 0;
    // Each thread is one entry in this folder; the comparison adds 1 for it and 0 for "." and
    // "..".
    while (const dirent* entry = readdir(folder))
        count += entry->d_name[0] != '.';
    closedir(folder);
    return count;
}

// sa_handler and sa_sigaction may share storage, and SA_SIGINFO tells which of them was set, so
// only that one is read.
void* handlerOf(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                          : reinterpret_cast<void*>(action.sa_handler);
}

std::string handlerName(const struct sigaction& action)
{
    void* handler = handlerOf(action);
    if (handler == reinterpret_cast<void*>(SIG_DFL))
        return "default";
    if (handler == reinterpret_cast<void*>(SIG_IGN))
        return "ignored";
    return "a handler";
}

// sigabbrev_np gives the name without its prefix, "SEGV" for 11, and null for a signal that has
// none, such as the real-time ones; those are given by number.
std::string signalAbbreviation(int signal)
{
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode));
    return text;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? ", " : "") + items[i];
    return text;
}

std::string variableName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

} // namespace

ProcessState ProcessState::now()
{
    ProcessState state;
    // alarm() tells the seconds left only by replacing the alarm, so this cancels it and the next
    // lines set it again.
    state.alarmLeft = alarm(0);
    if (state.alarmLeft)
        alarm(state.alarmLeft);
    sigprocmask(SIG_SETMASK, nullptr, &state.mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        // The entry starts zeroed and is added even if sigaction refuses the signal; skipping it
        // would shift the index of every later signal.
        state.actions.emplace_back();
        sigaction(signal, nullptr, &state.actions.back());
    }
    char folder[PATH_MAX];
    state.folder = getcwd(folder, sizeof folder) ? folder : "";
    // The mask can be read only by setting another, so it is put back at once.
    state.creationMask = umask(0);
    umask(state.creationMask);
    for (char** entry = environ; entry && *entry; ++entry)
        state.environment.insert(*entry);
    state.descriptors = openDescriptors();
    state.children = livingChildren();
    state.zombies = unreapedChildren();
    state.threads = threadCount();
    return state;
}

std::vector<std::string> ProcessState::changesIn(const ProcessState& later) const
{
    std::vector<std::string> changes;
    // Reported only when no alarm was pending before; one that the host had set itself is no
    // change.
    if (later.alarmLeft && !alarmLeft)
        changes.push_back("an alarm was left pending (" + std::to_string(later.alarmLeft) +
                          " s to go)");
    std::vector<std::string> blocked;
    std::vector<std::string> dispositions;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&mask, signal) != sigismember(&later.mask, signal))
            blocked.push_back(signalAbbreviation(signal) +
                              (sigismember(&later.mask, signal) ? " blocked" : " unblocked"));
        const struct sigaction& before = actions[std::size_t(signal - 1)];
        const struct sigaction& after = later.actions[std::size_t(signal - 1)];
        // Compares the handlers alone, not their flags or masks. One handler replaced by another
        // reads "from a handler to a handler".
        if (handlerOf(before) != handlerOf(after))
            dispositions.push_back(signalAbbreviation(signal) + " from " + handlerName(before) +
                                   " to " + handlerName(after));
    }
    // Long lists are cut to four names and "...": six blocked signals give four names and the
    // dots.
    constexpr std::size_t named = 4;
    if (blocked.size() > named)
        blocked.resize(named), blocked.push_back("...");
    if (!blocked.empty())
        changes.push_back("the signal mask was changed (" + listed(blocked) + ")");
    if (dispositions.size() > named)
        dispositions.resize(named), dispositions.push_back("...");
    if (!dispositions.empty())
        changes.push_back("signal dispositions were changed (" + listed(dispositions) + ")");
    if (later.folder != folder)
        changes.push_back("the working directory was changed from " + folder + " to " +
                          later.folder);
    if (later.creationMask != creationMask)
        changes.push_back("the file creation mask was changed from " + octal(creationMask) +
                          " to " + octal(later.creationMask));
    // A variable with a new value differs in both directions: LANG=C is missing later and LANG=de
    // was missing before. The set makes one LANG of the two, and only names are reported, not
    // values.
    std::set<std::string> variables;
    for (const std::string& entry : environment) {
        if (!later.environment.count(entry))
            variables.insert(variableName(entry));
    }
    for (const std::string& entry : later.environment) {
        if (!environment.count(entry))
            variables.insert(variableName(entry));
    }
    if (!variables.empty())
        changes.push_back("the environment was changed (" +
                          listed({variables.begin(), variables.end()}) + ")");
    std::vector<std::string> opened;
    // Descriptors are compared by number, so one that was closed and whose number was then used
    // again shows in neither list.
    for (int fd : later.descriptors) {
        if (!descriptors.count(fd))
            opened.push_back(std::to_string(fd));
    }
    std::vector<std::string> closed;
    for (int fd : descriptors) {
        if (!later.descriptors.count(fd))
            closed.push_back(std::to_string(fd));
    }
    if (!opened.empty())
        changes.push_back("descriptors were left open (" + listed(opened) + ")");
    if (!closed.empty())
        changes.push_back("descriptors of the host were closed (" + listed(closed) + ")");
    if (later.children.size() > children.size())
        changes.push_back(std::to_string(later.children.size() - children.size()) +
                          " child processes were left running");
    if (later.zombies.size() > zombies.size())
        changes.push_back(std::to_string(later.zombies.size() - zombies.size()) +
                          " child processes that ended were never waited for");
    if (later.threads > threads)
        changes.push_back(std::to_string(later.threads - threads) + " threads were left running");
    return changes;
}

// Call this on the snapshot taken first. An alarm starts again with the seconds it had then, and 0
// cancels one that was set since.
void ProcessState::restore() const
{
    alarm(alarmLeft);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) {
        // The system refuses to change the action of SIGKILL and SIGSTOP, so there is nothing to
        // put back.
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaction(signal, &actions[std::size_t(signal - 1)], nullptr);
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        std::perror("patchvalidate: cannot return to the working directory");
    umask(creationMask);
    const ProcessState current = now();
    // Removing has to come before setting. If LANG=C became LANG=de, the new entry is unknown to
    // this snapshot and LANG is unset here; the next loop sets it to C again. The other way round,
    // LANG would end up missing. `current` holds copies, so unsetenv does not disturb the loop.
    for (const std::string& entry : current.environment) {
        if (!environment.count(entry))
            unsetenv(variableName(entry).c_str());
    }
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    // Closes what was opened since; a descriptor that was closed meanwhile cannot be brought back.
    for (int fd : current.descriptors) {
        if (!descriptors.count(fd))
            close(fd);
    }
    // Every process this one has now is the module's, unless it had some at the start.
    if (children.empty() && zombies.empty()) {
        endAllChildren();
        return;
    }
    // The process had children of its own at the start, so only those not in the earlier list are
    // ended, each with its descendants.
    for (pid_t child : current.children) {
        if (std::find(children.begin(), children.end(), child) == children.end())
            endProcessTree(child);
    }
}

std::string joinChanges(const std::vector<std::string>& changes)
{
    std::string text;
    for (std::size_t i = 0; i < changes.size(); ++i)
        text += (i ? "; " : "") + changes[i];
    return text;
}
