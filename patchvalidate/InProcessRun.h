#pragma once

#include <functional>
#include <string>

#include "patchvalidate/CheckResult.h"

// An in-process run has no parent to watch it, so it watches itself: a check that overruns the
// time limit, or a module that calls exit(), still leaves the reports (saying why the run ended)
// and a failing exit status. `endEarly` writes them and ends the process; it is called at most
// once, on the watching thread or in the exit handler, with the check that was running (empty
// outside one), how it ended (timed out, or crashed for an exit) and why. A module that calls
// _exit() or is killed passes by all of this: the reports then say that the run did not finish.
using EndEarly =
    std::function<void(const std::string& check, Outcome outcome, const std::string& why)>;
void guardInProcessRun(EndEarly endEarly, int timeoutMs);

// The run ended as it should: exit() from now on is the program's own.
void finishInProcessRun();

// The time limit of one check, from construction to met() (or destruction); nothing unless
// `active`.
class InProcessDeadline {
public:
    InProcessDeadline(bool active, const char* check);
    ~InProcessDeadline() { met(); }
    InProcessDeadline(const InProcessDeadline&) = delete;
    InProcessDeadline& operator=(const InProcessDeadline&) = delete;
    void met();

private:
    bool active_;
};
