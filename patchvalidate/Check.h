#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostkit/HresultText.h"

class ModuleUnderCheck;
class DispatcherProbe;

// The code says check for what the command line, --list-tests and the reports call a test: those
// keep the word their users and CI systems know.

// What a check finds wrong; the runner reports its message as the check's failure.
class CheckFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A check that cannot run here (for example no way to measure the heap in this build).
class CheckSkipped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts each line of a passing check's note that says which part of it does not apply to the
// module; the progress shows those lines.
constexpr char notApplicablePrefix[] = "not applicable: ";

// Starts each line of a passing check's note that reports something short of a failure at this
// strictness; the progress shows those lines too.
constexpr char warningPrefix[] = "warning: ";

inline void check(bool condition, const std::string& what)
{
    if (!condition)
        throw CheckFailed(what);
}

// What a check has to work with: the loaded module, the process's dispatcher, the run's settings.
struct CheckContext {
    ModuleUnderCheck& module;
    DispatcherProbe& dispatcher;
    int strictness;
    std::uint64_t seed;
    std::mt19937_64 random;
    // Said beside a passing result: figures, or what was covered.
    std::string note;
    // Tells the runner where the check is, so that a crash can be placed.
    void (*at)(const std::string& where);
    // A session file for sessions.replay.
    std::string replayFile;
    // The test's time limit (--timeout-ms), within which a check that can run long ends itself.
    int timeoutMs;

    // Says in the note that a part of the check does not apply to this module, and why.
    void notApplicable(const std::string& why)
    {
        note += (note.empty() ? "" : "\n") + (notApplicablePrefix + why);
    }

    // Reports in the note what fails only at a higher strictness.
    void warn(const std::string& what)
    {
        note += (note.empty() ? "" : "\n") + (warningPrefix + what);
    }

    // A count that grows with the strictness.
    int scaled(int perLevel) const { return perLevel * strictness; }
};

struct Check {
    const char* name;
    const char* group;
    // The lowest strictness that runs it, 1 to 10. 0: no strictness runs it and --list-tests
    // leaves it out; only its own option runs it (sessions.replay, by --replay).
    int level;
    // Whether it opens windows (left out by --skip-gui-tests).
    bool opensWindows;
    const char* summary;
    void (*run)(CheckContext&);
};

// Every check, group by group (each group's file adds its own).
const std::vector<Check>& allChecks();
const Check* findCheck(const std::string& name);
