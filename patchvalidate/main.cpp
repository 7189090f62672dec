// patchvalidate: checks any module of the editor add-on interface against the contract.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include <patcheditor/Version.h>

#include <QTemporaryDir>
#include <QTemporaryFile>

#include "hostkit/RuntimeFolder.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckEnvironment.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/Options.h"
#include "patchvalidate/Reports.h"
#include "patchvalidate/Runner.h"
#include "patchvalidate/hosts/HostProcesses.h"
#include "session/FuzzInput.h"
#include "session/SessionText.h"

namespace {

// The exit statuses, as --help and docs/VALIDATOR.md give them.
constexpr int exitPassed = 0;
constexpr int exitFailed = 1;
constexpr int exitNotLoaded = 2;
constexpr int exitUsage = 3;
constexpr int exitBadFile = 4;

bool readFile(const std::string& path, std::string& contents)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    contents.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

int listChecks()
{
    std::printf("%-44s %-12s %-5s %s\n", "test", "group", "level", "what it checks");
    for (const Check& test : allChecks()) {
        if (test.level > 0)
            std::printf("%-44s %-12s %5d %s%s\n", test.name, test.group, test.level, test.summary,
                        test.opensWindows ? " [gui]" : "");
    }
    std::printf("A test runs at its level and above (--strictness, default 5).\n");
    return exitPassed;
}

int printFuzzInput(const std::string& path)
{
    std::string bytes;
    if (!readFile(path, bytes)) {
        std::fprintf(stderr, "patchvalidate: cannot read %s\n", path.c_str());
        return exitBadFile;
    }
    const Session session = decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size(), bytes.size());
    std::fputs(printSession(session).c_str(), stdout);
    return exitPassed;
}

int writeFuzzInput(const std::string& sessionPath, const std::string& outputPath)
{
    std::string text;
    if (!readFile(sessionPath, text)) {
        std::fprintf(stderr, "patchvalidate: cannot read %s\n", sessionPath.c_str());
        return exitBadFile;
    }
    const ParsedSession session = parseSessionText(text);
    if (!session.error.empty()) {
        std::fprintf(stderr, "patchvalidate: %s %s\n", sessionPath.c_str(), session.error.c_str());
        return exitBadFile;
    }
    const std::vector<std::uint8_t> bytes = encodeFuzzInput(session.steps);
    std::ofstream out(outputPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "patchvalidate: cannot write %s\n", outputPath.c_str());
        return exitBadFile;
    }
    return exitPassed;
}

// The child's side: one test, or only loading the module, reported on descriptor 3.
int runChildPart(const Options& options)
{
    reportToRunner();
    CheckEnvironment environment(options.module);
    ModuleUnderCheck& module = environment.module();
    CheckResult result{options.runOne, "", Outcome::Passed, 0, {}};
    if (!module.error().empty()) {
        result.outcome = Outcome::Failed;
        result.message = module.error();
    } else if (options.probe) {
        result.message = module.probeFactory();
        result.outcome = result.message.empty() ? Outcome::Passed : Outcome::Failed;
    } else if (const Check* test = findCheck(options.runOne)) {
        result = runCheckHere(*test, module, environment.dispatcher(), options.strictness,
                              options.seed, options.replayFile);
    } else {
        result.outcome = Outcome::Failed;
        result.message = "no test named " + options.runOne;
    }
    reportResult(result);
    return exitPassed;
}

void printSummary(const RunSummary& run, const Options& options, double seconds)
{
    std::printf("\n%zu tests: %d passed, %d failed, %d crashed, %d timed out, %d skipped "
                "(%.1f s)\n",
                run.tests.size(), run.count(Outcome::Passed), run.count(Outcome::Failed),
                run.count(Outcome::Crashed), run.count(Outcome::TimedOut),
                run.count(Outcome::Skipped), seconds);
    if (run.bad() == 0)
        return;
    std::printf("Failed:");
    for (const CheckResult& test : run.tests) {
        if (test.bad())
            std::printf(" %s", test.name.c_str());
    }
    // Each repetition that failed, by the seed that replays it.
    std::vector<std::uint64_t> seeds;
    for (const CheckResult& test : run.tests) {
        if (test.bad() && std::find(seeds.begin(), seeds.end(), test.seed) == seeds.end())
            seeds.push_back(test.seed);
    }
    const std::string replay = options.replayFile.empty() ? "" : " --replay " + options.replayFile;
    std::printf("\n");
    for (std::uint64_t seed : seeds)
        std::printf("Seed %llu: run again with%s --seed %llu --strictness %d to replay.\n",
                    static_cast<unsigned long long>(seed), replay.c_str(),
                    static_cast<unsigned long long>(seed), options.strictness);
}

} // namespace

int main(int argc, char** argv)
{
    // Made before any application object, here or in a child (which inherits the variable).
    const std::unique_ptr<QTemporaryDir> runtimeFolder = providePrivateRuntimeFolder();
    std::string error;
    std::optional<Options> parsed = parseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "patchvalidate: %s (see --help)\n", error.c_str());
        return exitUsage;
    }
    Options options = *parsed;
    if (options.version) {
        std::puts("patchvalidate " PATCHEDITOR_VERSION_STRING);
        return 0;
    }
    if (options.help) {
        std::fputs((usage() + "\n").c_str(), stdout);
        return listChecks();
    }
    if (options.listTests)
        return listChecks();
    if (!options.printFuzzInput.empty())
        return printFuzzInput(options.printFuzzInput);
    if (!options.writeFuzzInputTo.empty())
        return writeFuzzInput(options.writeFuzzInputFrom, options.writeFuzzInputTo);
    if (!options.hostProcess.empty())
        return runHostProcess(options.hostProcess, options.module);
    if (options.probe || !options.runOne.empty())
        return runChildPart(options);

    if (!options.seedGiven)
        options.seed = std::random_device()() & 0x7FFFFFFF;
    std::unique_ptr<QTemporaryFile> replayCopy;
    if (!options.replayFile.empty()) {
        std::string text;
        if (!readFile(options.replayFile, text)) {
            std::fprintf(stderr, "patchvalidate: cannot read %s\n", options.replayFile.c_str());
            return exitBadFile;
        }
        const ParsedSession session = parseSessionText(text);
        if (!session.error.empty()) {
            std::fprintf(stderr, "patchvalidate: %s %s\n", options.replayFile.c_str(),
                         session.error.c_str());
            return exitBadFile;
        }
        // The checks read the text checked here, from a copy: the file given may be a pipe or
        // a FIFO that has nothing more to give.
        replayCopy = std::make_unique<QTemporaryFile>();
        if (!replayCopy->open() ||
            replayCopy->write(text.data(), qint64(text.size())) != qint64(text.size()) ||
            !replayCopy->flush()) {
            std::fprintf(stderr, "patchvalidate: cannot write a copy of %s\n",
                         options.replayFile.c_str());
            return exitBadFile;
        }
        options.replayCopy = replayCopy->fileName().toStdString();
    }
    std::printf("patchvalidate: %s, strictness %d, seed %llu\n", options.module.c_str(),
                options.strictness, static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    const std::string notLoaded = probeModule(options);
    if (!notLoaded.empty()) {
        std::fprintf(stderr, "patchvalidate: cannot load %s: %s\n", options.module.c_str(),
                     notLoaded.c_str());
        return exitNotLoaded;
    }
    const std::vector<const Check*> tests = selectChecks(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "patchvalidate: %s (see --help)\n", error.c_str());
        return exitUsage;
    }
    const RunSummary run = runTests(options, tests);
    double seconds = 0;
    for (const CheckResult& test : run.tests)
        seconds += test.seconds;
    printSummary(run, options, seconds);
    if (!options.jsonFile.empty() && !writeJsonReport(run, options.jsonFile))
        std::fprintf(stderr, "patchvalidate: cannot write %s\n", options.jsonFile.c_str());
    if (!options.junitFile.empty() && !writeJUnitReport(run, options.junitFile))
        std::fprintf(stderr, "patchvalidate: cannot write %s\n", options.junitFile.c_str());
    return run.bad() == 0 ? exitPassed : exitFailed;
}
