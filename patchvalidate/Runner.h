#pragma once

#include <string>
#include <vector>

#include "patchvalidate/Reports.h"

struct Options;
struct Check;

// The tests that the options select, in the order given by the registry.
std::vector<const Check*> selectChecks(const Options& options, std::string& error);

// Runs the selected tests (each in its own child process unless in-process), printing progress,
// and gives the results. `replay` runs sessions.replay on the options' replay file instead.
RunSummary runTests(const Options& options, const std::vector<const Check*>& tests);

// Loads the module and calls its factory once, in a child process unless in-process. Returns the
// one-line reason when that fails.
std::string probeModule(const Options& options);
