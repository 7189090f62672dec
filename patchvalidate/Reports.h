#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patchvalidate/CheckResult.h"

// A run as the reports give it. The reports say "test" where the code says check: that is the
// word of the command line and of the report formats that CI systems read.
struct RunSummary {
    std::string module;
    int strictness = 0;
    std::uint64_t seed = 0;
    // Why the module could not be loaded; then no check ran.
    std::string loadError;
    // Whether every selected check ran; when not, endedEarly says why (empty: the run had not
    // finished when the report was written).
    bool complete = false;
    std::string endedEarly;
    std::vector<CheckResult> checks;

    int count(Outcome outcome) const;
    int bad() const;
    // What to look at first when many checks went wrong: the first one that failed with a
    // message of its own, else the first that crashed or timed out; null when none did.
    const CheckResult* firstCause() const;
};

// The reports' text.
std::string jsonReport(const RunSummary& run);
std::string junitReport(const RunSummary& run);

// Writes the reports the options name (either may be empty), whole or not at all; gives one line
// per report that could not be written.
std::string writeReports(const RunSummary& run, const std::string& jsonFile,
                         const std::string& junitFile);
