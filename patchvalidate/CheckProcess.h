#pragma once

#include <cstdint>
#include <string>

#include "patchvalidate/CheckResult.h"

class CheckEnvironment;
struct Check;

// Runs `check` in this process, which has its application object, dispatcher and loaded module.
// Whatever the check or the module throws becomes the result, and so does what the module left
// changed in the process (which is then put back).
CheckResult runCheckHere(const Check& check, CheckEnvironment& environment, int strictness,
                         std::uint64_t seed, const std::string& replayFile, int timeoutMs);

// The seed of one check: the run's seed mixed with the check's name, so that a filter or another
// order does not change what a check draws.
std::uint64_t checkSeed(std::uint64_t runSeed, const std::string& name);

// The child's side of an isolated check, on the report channel (nothing without one): where it
// is, and the result.
void reportPlace(const std::string& where);
void reportResult(const CheckResult& result);
// Reads what a child reported: the result (false when none came), the last place and, when a
// fatal signal came, whose code it came in ("in the module's code (...)").
bool parseReport(const std::string& report, CheckResult& result, std::string& lastPlace,
                 std::string& crashPlace);
