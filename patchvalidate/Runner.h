#pragma once

#include <string>
#include <vector>

#include "patchvalidate/Reports.h"

struct Options;
struct Check;

// The tests that the options select, in the order given by the registry.
std::vector<const Check*> selectChecks(const Options& options, std::string& error);

// Runs the selected tests (each in its own child process unless in-process), printing progress,
// and gives the results, each repetition with a seed of its own (nextRepetitionSeed). A replay
// file runs sessions.replay on it instead.
RunSummary runTests(const Options& options, const std::vector<const Check*>& tests);

// The seed of the repetition after the one that ran with `seed`: each repetition explores anew,
// and each one's seed, given to --seed, replays it.
std::uint64_t nextRepetitionSeed(std::uint64_t seed);

// Loads the module and calls its factory once, in a child process unless in-process. Returns the
// one-line reason when that fails.
std::string probeModule(const Options& options);
