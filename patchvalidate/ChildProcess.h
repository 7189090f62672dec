#pragma once

#include <string>
#include <vector>

// One run of this program in a child process, with a deadline. The child reports on a channel of
// its own (ReportChannel.h): a pipe at a descriptor drawn at random, each line carrying a token
// drawn for this child alone, both handed over at start on descriptor 3 and nowhere else. Lines
// without the token are dropped, so a module that writes a result of its own is not heard. The
// child's standard output and error are kept apart (their tail is kept).
struct ChildOutcome {
    // Lost: the child could not be started, or its end could not be observed (`lost` says which).
    enum class End { Exited, Signalled, TimedOut, Interrupted, Lost } end = End::Exited;
    int status = 0; // the exit status, or the signal
    std::string lost;
    // The child's report lines, without the token.
    std::string report;
    std::string output;
    double seconds = 0;
};

ChildOutcome runChild(const std::vector<std::string>& arguments, int timeoutMs);

// "signal 11 (Segmentation fault)", as a report names the signal that ended a child.
std::string signalName(int signal);

// The data limit of every process that loads the module (4 GiB; none in sanitizer builds, which
// reserve more address space than that): a module that allocates without end meets bad_alloc.
void limitMemory();

// Ctrl+C, SIGTERM and SIGHUP end the child running now and every process descended from it;
// runChild then answers Interrupted, and interrupted() stays true.
void stopOnInterrupt();
bool interrupted();
