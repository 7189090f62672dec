#pragma once

#include <memory>

class QTemporaryDir;

// What every GoogleTest program does before its tests: offscreen unless the caller chose a
// platform, a runtime folder of its own when the environment names none (kept while the returned
// object lives), and GoogleTest's own arguments taken from the command line.
std::unique_ptr<QTemporaryDir> prepareTestProcess(int& argc, char** argv);
