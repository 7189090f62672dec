#pragma once

#include <signal.h>
#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

// What a module may change for the whole process it is loaded in, and every host after it would
// live with: a pending alarm, the signal mask and dispositions, the working directory, the file
// creation mask, the environment, the open descriptors, child processes and threads.
class ProcessState {
public:
    // The state now.
    static ProcessState now();

    // What differs in `later`, one phrase each ("an alarm was left pending", "the working
    // directory was changed from /a to /b", ...).
    std::vector<std::string> changesIn(const ProcessState& later) const;

    // Puts the process back as it was here, as far as it can be: cancels an alarm, sets the
    // mask, the dispositions, the folder, the mask of new files and the environment back, closes
    // the descriptors opened since and ends every child process and what it started. Threads
    // cannot be ended from outside; they stay.
    void restore() const;

private:
    unsigned alarmLeft = 0;
    sigset_t mask{};
    std::vector<struct sigaction> actions;
    std::string folder;
    mode_t creationMask = 0;
    std::set<std::string> environment;
    std::set<int> descriptors;
    std::vector<pid_t> children;
    std::vector<pid_t> zombies;
    int threads = 0;
};

// The changes in one line, "...; ...".
std::string joinChanges(const std::vector<std::string>& changes);
