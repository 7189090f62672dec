#pragma once

// patchhost's exit statuses, as --help and docs/PATCHHOST.md list them.
constexpr int exitDone = 0;
constexpr int exitUsage = 1;
constexpr int exitModule = 2;
constexpr int exitHostFailure = 3;
// The module crashed, threw, did not return in time, ended the process or did not do what it was
// asked (a window that never showed its page).
constexpr int exitModuleFault = 4;
