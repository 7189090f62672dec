#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patchvalidate/CheckResult.h"

struct RunSummary {
    std::string module;
    int strictness = 0;
    std::uint64_t seed = 0;
    std::vector<CheckResult> tests;

    int count(Outcome outcome) const;
    int bad() const;
};

// Both write the whole run to `path`; false when the file cannot be written.
bool writeJsonReport(const RunSummary& run, const std::string& path);
bool writeJUnitReport(const RunSummary& run, const std::string& path);
