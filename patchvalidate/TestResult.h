#pragma once

#include <string>

// The result of one test as the reports give it.
struct TestResult {
    std::string name;
    std::string group;
    std::string result; // "passed", "failed", "crashed", "timed out" or "skipped"
    double seconds = 0;
    std::string message;

    bool bad() const { return result == "failed" || result == "crashed" || result == "timed out"; }
};
