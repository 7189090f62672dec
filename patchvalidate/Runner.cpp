#include "patchvalidate/Runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <regex>
#include <sstream>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckEnvironment.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/ChildProcess.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/Options.h"

namespace {

std::vector<std::string> childArguments(const Options& options, const std::string& mode)
{
    std::vector<std::string> args{"patchvalidate"};
    if (mode == "--probe") {
        args.push_back("--probe");
    } else {
        args.insert(args.end(), {"--run-one", mode, "--seed", std::to_string(options.seed),
                                 "--strictness", std::to_string(options.strictness)});
        if (!options.replayCopy.empty())
            args.insert(args.end(), {"--replay", options.replayCopy});
    }
    args.push_back(options.module);
    return args;
}

std::string lastLines(const std::string& text, std::size_t count)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string tail;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : "\n") + lines[i];
    return tail;
}

CheckResult isolated(const Options& options, const Check& test)
{
    const ChildOutcome outcome = runChild(childArguments(options, test.name), options.timeoutMs);
    CheckResult result{test.name, test.group, Outcome::Passed, outcome.seconds, {}};
    std::string place;
    const bool reported = parseReport(outcome.report, result, place);
    const std::string where = place.empty() ? "" : " at " + place;
    const std::string output = lastLines(outcome.output, 12);
    if (outcome.end == ChildOutcome::End::TimedOut) {
        result.outcome = Outcome::TimedOut;
        result.message = "killed after " + std::to_string(options.timeoutMs) + " ms" + where;
    } else if (outcome.end == ChildOutcome::End::Signalled) {
        result.outcome = Outcome::Crashed;
        result.message = "killed by " + signalName(outcome.status) + where;
    } else if (reported && outcome.status != 0 && result.outcome == Outcome::Failed) {
        // A sanitizer's report of what the failure left behind: the failure is the news.
        result.message +=
            "\n(the process then exited with status " + std::to_string(outcome.status) + ")";
    } else if (!reported || outcome.status != 0) {
        // A sanitizer's report after the test, or an exit from inside the module.
        const std::string after =
            reported ? " after the test " + std::string(outcomeName(result.outcome)) +
                           (result.message.empty() ? "" : " (" + result.message + ")")
                     : where;
        result.outcome = Outcome::Crashed;
        result.message = "exited with status " + std::to_string(outcome.status) + after;
    }
    if (result.outcome == Outcome::Crashed || result.outcome == Outcome::TimedOut)
        result.message += output.empty() ? "" : "\n" + output;
    return result;
}

void printProgress(std::size_t index, std::size_t total, const CheckResult& result)
{
    const bool bad = result.bad();
    std::printf("[%3zu/%zu] %-44s %-9s %7.2f s\n", index, total, result.name.c_str(),
                bad ? (result.outcome == Outcome::Failed    ? "FAILED"
                       : result.outcome == Outcome::Crashed ? "CRASHED"
                                                            : "TIMED OUT")
                    : outcomeName(result.outcome),
                result.seconds);
    // A passing check's note is shown only for figures, for the parts that did not apply and for
    // warnings.
    const bool whole =
        bad || result.outcome == Outcome::Skipped || result.group == std::string("figures");
    std::istringstream lines(result.message);
    for (std::string line; std::getline(lines, line);) {
        if (whole || line.rfind(notApplicablePrefix, 0) == 0 || line.rfind(warningPrefix, 0) == 0)
            std::printf("        %s\n", line.c_str());
    }
    std::fflush(stdout);
}

} // namespace

std::vector<const Check*> selectChecks(const Options& options, std::string& error)
{
    std::vector<const Check*> selected;
    std::regex filter;
    try {
        filter = std::regex(options.testFilter.empty() ? ".*" : options.testFilter);
    } catch (const std::regex_error& e) {
        error = "--test-filter is not a regular expression: " + options.testFilter;
        return selected;
    }
    for (const Check& test : allChecks()) {
        if (!options.replayFile.empty()) {
            if (test.name == std::string("sessions.replay"))
                selected.push_back(&test);
            continue;
        }
        if (test.level == 0 || test.level > options.strictness)
            continue;
        if (options.skipGuiTests && test.opensWindows)
            continue;
        if (std::regex_search(test.name, filter))
            selected.push_back(&test);
    }
    return selected;
}

std::string probeModule(const Options& options)
{
    if (options.inProcess) {
        CheckEnvironment environment(options.module);
        if (!environment.module().error().empty())
            return environment.module().error();
        return environment.module().probeFactory();
    }
    const ChildOutcome outcome = runChild(childArguments(options, "--probe"), options.timeoutMs);
    CheckResult result;
    std::string place;
    // What the child said counts, whatever its exit: a sanitizer's leak report at exit is the
    // tests' business, not loading's.
    if (parseReport(outcome.report, result, place))
        return result.outcome == Outcome::Passed ? std::string() : result.message;
    if (outcome.end == ChildOutcome::End::TimedOut)
        return "loading the module did not finish within " + std::to_string(options.timeoutMs) +
               " ms";
    if (outcome.end == ChildOutcome::End::Signalled)
        return "loading the module crashed (" + signalName(outcome.status) + ")";
    return "loading the module ended the process with status " + std::to_string(outcome.status);
}

std::uint64_t nextRepetitionSeed(std::uint64_t seed)
{
    // splitmix64, kept within what --seed accepts.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (z ^ (z >> 31)) & 0x7FFFFFFFFFFFFFFFull;
}

RunSummary runTests(const Options& options, const std::vector<const Check*>& tests)
{
    RunSummary run{options.module, options.strictness, options.seed, {}};
    std::unique_ptr<CheckEnvironment> environment;
    if (options.inProcess)
        environment = std::make_unique<CheckEnvironment>(options.module);
    std::mt19937_64 order(options.seed);
    const std::size_t total = tests.size() * std::size_t(options.repeat);
    Options repetition = options;
    for (int round = 0; round < options.repeat; ++round) {
        if (round > 0) {
            repetition.seed = nextRepetitionSeed(repetition.seed);
            std::printf("repetition %d of %d, seed %llu\n", round + 1, options.repeat,
                        static_cast<unsigned long long>(repetition.seed));
        }
        std::vector<const Check*> list = tests;
        if (options.randomise)
            std::shuffle(list.begin(), list.end(), order);
        for (const Check* test : list) {
            CheckResult result =
                options.inProcess
                    ? runCheckHere(*test, environment->module(), environment->dispatcher(),
                                   options.strictness, repetition.seed, options.replayCopy)
                    : isolated(repetition, *test);
            result.seed = repetition.seed;
            run.tests.push_back(result);
            printProgress(run.tests.size(), total, result);
        }
    }
    return run;
}
