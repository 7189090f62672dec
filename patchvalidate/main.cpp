// patchvalidate: checks any module of the editor add-on interface against the contract.
#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include <patcheditor/Version.h>

#include <QTemporaryDir>
#include <QTemporaryFile>

#include "hostkit/RuntimeFolder.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckEnvironment.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/ChildProcess.h"
#include "patchvalidate/CrashCause.h"
#include "patchvalidate/InProcessRun.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/Options.h"
#include "patchvalidate/ProcessTree.h"
#include "patchvalidate/ReportChannel.h"
#include "patchvalidate/ReportFile.h"
#include "patchvalidate/Reports.h"
#include "patchvalidate/Runner.h"
#include "patchvalidate/hosts/HostProcesses.h"
#include "session/FuzzInput.h"
#include "session/SessionText.h"

namespace {

// The exit statuses, as --help and docs/VALIDATOR.md give them.
constexpr int exitPassed = 0;
// Comes from a run with at least one bad check and from the in-process guard. A child does not use
// it: a failed check there still exits 0, since the verdict goes over the report channel.
constexpr int exitFailed = 1;
// Given only if the report of the load failure was written as well; otherwise the run ends with
// exitBadFile.
constexpr int exitNotLoaded = 2;
constexpr int exitUsage = 3;
// Covers input that cannot be read or parsed as well as output, report or replay copy that cannot
// be written.
constexpr int exitBadFile = 4;

// A run that a signal ended, as a shell gives it: 128 + SIGINT.
constexpr int exitInterrupted = 130;

// On false the reason is already on stderr, so callers just return exitBadFile.
bool readFile(const std::string& path, std::string& contents)
{
    const std::string error = readWholeFile(path, contents);
    if (!error.empty())
        std::fprintf(stderr, "patchvalidate: cannot read %s: %s\n", path.c_str(), error.c_str());
    return error.empty();
}

int listChecks()
{
    std::printf("%-44s %-12s %-5s %s\n", "test", "group", "level", "what it checks");
    for (const Check& check : allChecks()) {
        // Checks of level 0 or below are left out of the list.
        if (check.level > 0)
            std::printf("%-44s %-12s %5d %s%s\n", check.name, check.group, check.level,
                        check.summary, check.opensWindows ? " [gui]" : "");
    }
    std::printf("A test runs at its level and above (--strictness, default 5).\n");
    return exitPassed;
}

int printFuzzInput(const std::string& path)
{
    std::string bytes;
    if (!readFile(path, bytes))
        return exitBadFile;
    const Session session = decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size(), bytes.size());
    std::fputs(printSession(session).c_str(), stdout);
    return exitPassed;
}

// The output is not touched until the session has been read and parsed, so a faulty session leaves
// an existing output file as it was.
int writeFuzzInput(const std::string& sessionPath, const std::string& outputPath)
{
    std::string text;
    if (!readFile(sessionPath, text))
        return exitBadFile;
    const ParsedSession session = parseSessionText(text);
    if (!session.error.empty()) {
        std::fprintf(stderr, "patchvalidate: %s %s\n", sessionPath.c_str(), session.error.c_str());
        return exitBadFile;
    }
    const std::vector<std::uint8_t> bytes = encodeFuzzInput(session.steps);
    // Built from a range, not a C string, so zero bytes among the encoded input are kept.
    const std::string error = writeWholeFile(outputPath, std::string(bytes.begin(), bytes.end()));
    if (!error.empty()) {
        std::fprintf(stderr, "patchvalidate: cannot write %s: %s\n", outputPath.c_str(),
                     error.c_str());
        return exitBadFile;
    }
    return exitPassed;
}

// The child's side: one check, or only loading the module, reported on the report channel.
int runChildPart(const Options& options)
{
    CheckEnvironment environment(options.module);
    CheckResult result{options.runOne, "", Outcome::Passed, 0, {}};
    // A load error comes before everything else: neither the probe nor a check is tried on a
    // module that did not load.
    if (!environment.module().error().empty()) {
        result.outcome = Outcome::Failed;
        result.message = environment.module().error();
    } else if (options.probe) {
        // An empty text from the probe means success; any other text becomes the failure message.
        result.message = environment.probe();
        result.outcome = result.message.empty() ? Outcome::Passed : Outcome::Failed;
    } else if (const Check* check = findCheck(options.runOne)) {
        // Replaces the whole result prepared above, group and seconds included.
        result = runCheckHere(*check, environment, options.strictness, options.seed,
                              options.replayFile, options.timeoutMs);
    } else {
        // An unknown name is reported as a failed check, not as a usage error, so the reader of
        // the channel still gets a verdict.
        result.outcome = Outcome::Failed;
        result.message = "no test named " + options.runOne;
    }
    reportResult(result);
    // The status tells only whether the verdict got through, which is why it is asked for after
    // reportResult.
    return reportChannelLost() ? exitChannelLost : exitPassed;
}

void printSummary(const RunSummary& run, const Options& options)
{
    // The sum of the checks' own times, not the time the whole run took.
    double seconds = 0;
    for (const CheckResult& check : run.checks)
        seconds += check.seconds;
    std::printf("\n%zu tests: %d passed, %d failed, %d crashed, %d timed out, %d skipped "
                "(%.1f s)\n",
                run.checks.size(), run.count(Outcome::Passed), run.count(Outcome::Failed),
                run.count(Outcome::Crashed), run.count(Outcome::TimedOut),
                run.count(Outcome::Skipped), seconds);
    if (run.bad() == 0)
        return;
    // Many checks may crash of one fault: the first failure with a message of its own comes first.
    if (run.bad() > 1) {
        const CheckResult* first = run.firstCause();
        // Only the first line of the message is shown. Without a line break find gives npos, and
        // substr then keeps the whole text.
        std::printf("First cause: %s %s: %s\n", first->name.c_str(), outcomeName(first->outcome),
                    first->message.substr(0, first->message.find('\n')).c_str());
    }
    std::printf("Failed:");
    for (const CheckResult& check : run.checks) {
        if (check.bad())
            std::printf(" %s", check.name.c_str());
    }
    // Each repetition that failed, by the seed that replays it.
    std::vector<std::uint64_t> seeds;
    // Keeps each seed once, in order of first failure: bad checks with seeds 7, 7 and 8 give two
    // replay lines, for 7 and for 8.
    for (const CheckResult& check : run.checks) {
        if (check.bad() && std::find(seeds.begin(), seeds.end(), check.seed) == seeds.end())
            seeds.push_back(check.seed);
    }
    // Names the file the user gave, not the temporary copy the checks read, which is gone once the
    // process ends.
    const std::string replay = options.replayFile.empty() ? "" : " --replay " + options.replayFile;
    std::printf("\n");
    for (std::uint64_t seed : seeds)
        std::printf("Seed %llu: run again with%s --seed %llu --strictness %d to replay.\n",
                    static_cast<unsigned long long>(seed), replay.c_str(),
                    static_cast<unsigned long long>(seed), options.strictness);
}

// Report paths as given at the start: a module that changes the working directory does not move
// them.
void fixReportPaths(Options& options)
{
    // Goes through pointers so that the options themselves change. An empty path stays empty and
    // an absolute one is kept as given; with /work as the current directory, out/../r.json becomes
    // /work/r.json.
    for (std::string* path : {&options.jsonFile, &options.junitFile}) {
        if (!path->empty() && (*path)[0] != '/')
            *path = std::filesystem::absolute(*path).lexically_normal().string();
    }
}

// Writes the reports; false (having said why) when one could not be written.
bool reported(const RunSummary& run, const Options& options)
{
    // Called before the run and again at each way out of it, so the later report takes the place
    // of the earlier one.
    const std::string errors = writeReports(run, options.jsonFile, options.junitFile);
    if (!errors.empty())
        std::fprintf(stderr, "patchvalidate: %s", errors.c_str());
    std::fflush(stderr);
    return errors.empty();
}

} // namespace

// One program plays both sides. With a host process, a probe or a single check among the options
// it is a child that answers on the report channel; otherwise, once the options that only print or
// convert are dealt with, it is the parent that selects checks, runs them and reports.
int main(int argc, char** argv)
{
    // Whatever a process of the run leaves behind stays within reach of an ancestor that ends it.
    adoptOrphans();
    // An ignored SIGCHLD is inherited through exec, and the kernel then discards the children's
    // exit statuses, so waiting for them would fail.
    signal(SIGCHLD, SIG_DFL);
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
    if (!options.hostProcess.empty() || options.probe || !options.runOne.empty()) {
        // Channel and signal handling are set up before either branch below touches the module.
        openReportChannel();
        handleFatalSignals();
        return options.hostProcess.empty() ? runChildPart(options)
                                           : runHostProcess(options.hostProcess, options.module);
    }

    // The mask keeps a drawn seed within 0 to 2147483647: 0xFFFFFFFF becomes 0x7FFFFFFF. A given
    // seed is used unmasked, and a child never gets this far, so it keeps the seed in its options.
    if (!options.seedGiven)
        options.seed = std::random_device()() & 0x7FFFFFFF;
    // Declared out here because QTemporaryFile removes its file when destroyed, and the checks
    // need the copy until runChecks is done.
    std::unique_ptr<QTemporaryFile> replayCopy;
    if (!options.replayFile.empty()) {
        std::string text;
        if (!readFile(options.replayFile, text))
            return exitBadFile;
        const ParsedSession session = parseSessionText(text);
        if (!session.error.empty()) {
            std::fprintf(stderr, "patchvalidate: %s %s\n", options.replayFile.c_str(),
                         session.error.c_str());
            return exitBadFile;
        }
        // The checks read the text checked here, from a copy: the file given may be a pipe or
        // a FIFO that has nothing more to give.
        replayCopy = std::make_unique<QTemporaryFile>();
        // The flush matters: a reader that opens the copy by name would miss whatever is still in
        // Qt's buffer.
        if (!replayCopy->open() ||
            replayCopy->write(text.data(), qint64(text.size())) != qint64(text.size()) ||
            !replayCopy->flush()) {
            std::fprintf(stderr, "patchvalidate: cannot write a copy of %s\n",
                         options.replayFile.c_str());
            return exitBadFile;
        }
        options.replayCopy = replayCopy->fileName().toStdString();
    }
    const std::vector<const Check*> checks = selectChecks(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "patchvalidate: %s (see --help)\n", error.c_str());
        return exitUsage;
    }
    // Has to come before the first report is written and before the module is loaded.
    fixReportPaths(options);
    RunSummary run{options.module, options.strictness, options.seed, {}, false, {}, {}};
    // Written before the run, so that a path that cannot be written is found at once, and a run
    // that ends before its end leaves no older report behind.
    if (!reported(run, options))
        return exitBadFile;
    if (options.inProcess) {
        limitMemory();
        // The callback holds run and options by reference; both live in main until the process
        // ends.
        guardInProcessRun(
            [&run, &options](const std::string& check, Outcome outcome, const std::string& why) {
                // With no check known by that name, no result is added and the reason stands in
                // endedEarly alone.
                const Check* known = findCheck(check);
                if (known)
                    run.checks.push_back(
                        {check, known->group, outcome, 0, why, options.seed, known->level});
                run.endedEarly = why;
                std::fprintf(stderr, "patchvalidate: %s\n", why.c_str());
                reported(run, options);
                // Ends the process without running destructors or exit handlers, the module's
                // included. The reports must therefore be written before it.
                std::_Exit(exitFailed);
            },
            options.timeoutMs);
    } else {
        stopOnInterrupt();
    }
    std::printf("patchvalidate: %s, strictness %d, seed %llu\n", options.module.c_str(),
                options.strictness, static_cast<unsigned long long>(options.seed));
    // Were the line still buffered when a child is forked, it could be printed twice.
    std::fflush(stdout);
    run.loadError = probeModule(options);
    // Asked before the load error is looked at, so that an interrupt during the probe is not
    // reported as a module that cannot be loaded.
    if (interrupted()) {
        run.endedEarly = "interrupted";
        reported(run, options);
        return exitInterrupted;
    }
    if (!run.loadError.empty()) {
        finishInProcessRun();
        std::fprintf(stderr, "patchvalidate: cannot load %s: %s\n", options.module.c_str(),
                     run.loadError.c_str());
        // No check is to follow, so the run counts as finished rather than interrupted.
        run.complete = true;
        return reported(run, options) ? exitNotLoaded : exitBadFile;
    }
    runChecks(options, checks, run);
    finishInProcessRun();
    printSummary(run, options);
    // The summary above has already shown the checks that did finish; the report written here
    // holds them too.
    if (!run.complete) {
        run.endedEarly = "interrupted";
        std::printf("Interrupted: every process of the run has been ended.\n");
        reported(run, options);
        return exitInterrupted;
    }
    if (!reported(run, options))
        return exitBadFile;
    // Reached only with the final report written: an unwritable report outranks failed checks in
    // the exit status.
    return run.bad() == 0 ? exitPassed : exitFailed;
}
