#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The command line of patchvalidate.
struct Options {
    std::string module;
    int strictness = 5;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int repeat = 1;
    bool randomise = false;
    int timeoutMs = 30000;
    bool inProcess = false;
    std::string testFilter;
    bool skipGuiTests = false;
    std::string jsonFile;
    std::string junitFile;
    bool listTests = false;
    bool help = false;
    bool version = false;
    std::string replayFile;
    // The copy of the replay file's text that was checked, which the checks read.
    std::string replayCopy;
    std::string printFuzzInput;
    // --write-fuzz-input SESSION FILE: the session's text as fuzz input bytes.
    std::string writeFuzzInputFrom;
    std::string writeFuzzInputTo;
    // Internal: the child process runs one check, or only loads the module.
    std::string runOne;
    bool probe = false;
    // Internal: the process is one of the hosts in hosts/HostProcesses.h.
    std::string hostProcess;
};

// Parses argv; on a malformed command line gives the reason in `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usage();
