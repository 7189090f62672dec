/*
 * Translates outcomes to words and back; parsing compares against the words outcomeName() gives,
 * so the two directions cannot drift apart.
 */
#include "patchvalidate/CheckResult.h"

namespace {

// An outcome missing from this table could be named but not parsed back.
constexpr Outcome outcomes[] = {Outcome::Passed, Outcome::Failed, Outcome::Crashed,
                                Outcome::TimedOut, Outcome::Skipped};

} // namespace

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Passed:
        return "passed";
    case Outcome::Failed:
        return "failed";
    case Outcome::Crashed:
        return "crashed";
    case Outcome::TimedOut:
        return "timed out";
    case Outcome::Skipped:
        return "skipped";
    }
    return "failed";
}

bool parseOutcome(const std::string& name, Outcome& outcome)
{
    for (Outcome candidate : outcomes) {
        if (name == outcomeName(candidate)) {
            outcome = candidate;
            return true;
        }
    }
    // The caller's outcome is left unchanged here.
    return false;
}
