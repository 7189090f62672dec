#pragma once

#include <string>

namespace bench {

// The fixed-count mode for callgrind (run with --collect-atstart=no, and --instr-atstart=no for a
// quick start): warms the case up, then collects exactly `runs` runs of it and prints
// "<name> <units per run> <runs>". Instructions per unit are callgrind's collected total /
// (units * runs). Returns the exit status.
int countInstructions(const std::string& name, int runs);

} // namespace bench
