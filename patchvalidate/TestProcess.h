#pragma once

#include <cstdint>
#include <string>

#include "TestResult.h"

class ModuleUnderTest;
class DispatcherProbe;
struct ValidationTest;

// Runs `test` in this process, which has its application object, dispatcher and loaded module.
// Whatever the test or the module throws becomes the result.
TestResult runTestHere(const ValidationTest& test, ModuleUnderTest& module,
                       DispatcherProbe& dispatcher, int strictness, std::uint64_t seed,
                       const std::string& replayFile);

// The seed of one test: the run's seed mixed with the test's name, so that a filter or another
// order does not change what a test draws.
std::uint64_t testSeed(std::uint64_t runSeed, const std::string& name);

// The child's side of an isolated test: once reportToRunner() is called, writes where it is and
// the result to descriptor 3.
void reportToRunner();
void reportPlace(const std::string& where);
void reportResult(const TestResult& result);
// Reads what a child reported: the result (empty when none came) and the last place.
bool parseReport(const std::string& report, TestResult& result, std::string& lastPlace);
