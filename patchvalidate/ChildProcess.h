#pragma once

#include <string>
#include <vector>

// One run of this program in a child process, with a deadline. The child writes its report lines
// to file descriptor 3; its standard output and error are kept apart (their tail is kept).
struct ChildOutcome {
    enum class End { Exited, Signalled, TimedOut } end = End::Exited;
    int status = 0; // the exit status, or the signal
    std::string report;
    std::string output;
    double seconds = 0;
};

ChildOutcome runChild(const std::vector<std::string>& arguments, int timeoutMs);

// "signal 11 (Segmentation fault)", as a report names the signal that ended a child.
std::string signalName(int signal);
