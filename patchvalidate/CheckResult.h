#pragma once

#include <cstdint>
#include <string>

// How one check ended.
enum class Outcome { Passed, Failed, Crashed, TimedOut, Skipped };

// The word the reports and the child's report use: "passed", "failed", "crashed", "timed out",
// "skipped".
const char* outcomeName(Outcome outcome);
// The outcome a word names; false when it names none.
bool parseOutcome(const std::string& name, Outcome& outcome);

// The result of one check as the reports give it.
struct CheckResult {
    std::string name;
    std::string group;
    Outcome outcome = Outcome::Passed;
    double seconds = 0;
    std::string message;
    // The seed of the repetition it ran in (the run's own seed in the first).
    std::uint64_t seed = 0;
    // The lowest strictness that runs it.
    int level = 0;

    bool bad() const
    {
        return outcome == Outcome::Failed || outcome == Outcome::Crashed ||
               outcome == Outcome::TimedOut;
    }
};
