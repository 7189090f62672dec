#pragma once

#include <cstdint>
#include <string>

#include "patchvalidate/CheckResult.h"

class ModuleUnderCheck;
class DispatcherProbe;
struct Check;

// Runs `test` in this process, which has its application object, dispatcher and loaded module.
// Whatever the test or the module throws becomes the result.
CheckResult runCheckHere(const Check& test, ModuleUnderCheck& module, DispatcherProbe& dispatcher,
                         int strictness, std::uint64_t seed, const std::string& replayFile);

// The seed of one test: the run's seed mixed with the test's name, so that a filter or another
// order does not change what a test draws.
std::uint64_t checkSeed(std::uint64_t runSeed, const std::string& name);

// The child's side of an isolated test: once reportToRunner() is called, writes where it is and
// the result to descriptor 3.
void reportToRunner();
void reportPlace(const std::string& where);
void reportResult(const CheckResult& result);
// Reads what a child reported: the result (empty when none came) and the last place.
bool parseReport(const std::string& report, CheckResult& result, std::string& lastPlace);
