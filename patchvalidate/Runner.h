#pragma once

#include <string>
#include <vector>

#include "patchvalidate/Reports.h"

struct Options;
struct Check;

// The checks that the options select, in the order given by the registry. A filter that is not a
// regular expression, or that selects no check, is a usage error in `error`.
std::vector<const Check*> selectChecks(const Options& options, std::string& error);

// Runs the selected checks into `run` (each in its own child process unless in-process), printing
// progress, each repetition with a seed of its own (nextRepetitionSeed). A replay file runs
// sessions.replay on it instead. An interrupt ends the run early: `run.complete` stays false.
void runChecks(const Options& options, const std::vector<const Check*>& checks, RunSummary& run);

// The seed of the repetition after the one that ran with `seed`: each repetition explores anew,
// and each one's seed, given to --seed, replays it.
std::uint64_t nextRepetitionSeed(std::uint64_t seed);

// Loads the module and calls its factory once, in a child process unless in-process. Returns the
// one-line reason when that fails.
std::string probeModule(const Options& options);
