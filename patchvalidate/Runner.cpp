#include "Runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <sstream>

#include "ChildProcess.h"
#include "ModuleUnderTest.h"
#include "Options.h"
#include "TestEnvironment.h"
#include "TestProcess.h"
#include "ValidationTest.h"

namespace {

std::vector<std::string> childArguments(const Options& options, const std::string& mode)
{
    std::vector<std::string> args{"patchvalidate"};
    if (mode == "--probe") {
        args.push_back("--probe");
    } else {
        args.insert(args.end(), {"--run-one", mode, "--seed", std::to_string(options.seed),
                                 "--strictness", std::to_string(options.strictness)});
        if (!options.replayFile.empty())
            args.insert(args.end(), {"--replay", options.replayFile});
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

std::string signalName(int signal)
{
    const char* description = strsignal(signal);
    return "signal " + std::to_string(signal) +
           (description ? std::string(" (") + description + ")" : "");
}

TestResult isolated(const Options& options, const ValidationTest& test)
{
    const ChildOutcome outcome = runChild(childArguments(options, test.name), options.timeoutMs);
    TestResult result{test.name, test.group, "", outcome.seconds, {}};
    std::string place;
    const bool reported = parseReport(outcome.report, result, place);
    const std::string where = place.empty() ? "" : " at " + place;
    const std::string output = lastLines(outcome.output, 12);
    if (outcome.end == ChildOutcome::End::TimedOut) {
        result.result = "timed out";
        result.message = "killed after " + std::to_string(options.timeoutMs) + " ms" + where;
    } else if (outcome.end == ChildOutcome::End::Signalled) {
        result.result = "crashed";
        result.message = "killed by " + signalName(outcome.status) + where;
    } else if (reported && outcome.status != 0 && result.result == "failed") {
        // A sanitizer's report of what the failure left behind: the failure is the news.
        result.message +=
            "\n(the process then exited with status " + std::to_string(outcome.status) + ")";
    } else if (!reported || outcome.status != 0) {
        // A sanitizer's report after the test, or an exit from inside the module.
        const std::string after =
            reported ? " after the test " + result.result +
                           (result.message.empty() ? "" : " (" + result.message + ")")
                     : where;
        result.result = "crashed";
        result.message = "exited with status " + std::to_string(outcome.status) + after;
    }
    if (result.result == "crashed" || result.result == "timed out")
        result.message += output.empty() ? "" : "\n" + output;
    return result;
}

void printProgress(std::size_t index, std::size_t total, const TestResult& result)
{
    const bool bad = result.bad();
    std::printf("[%3zu/%zu] %-44s %-9s %7.2f s\n", index, total, result.name.c_str(),
                bad ? (result.result == "failed"    ? "FAILED"
                       : result.result == "crashed" ? "CRASHED"
                                                    : "TIMED OUT")
                    : result.result.c_str(),
                result.seconds);
    // A passing test's note is shown only for figures, for the parts that did not apply and for
    // warnings.
    const bool whole = bad || result.result == "skipped" || result.group == std::string("figures");
    std::istringstream lines(result.message);
    for (std::string line; std::getline(lines, line);) {
        if (whole || line.rfind(notApplicablePrefix, 0) == 0 || line.rfind(warningPrefix, 0) == 0)
            std::printf("        %s\n", line.c_str());
    }
    std::fflush(stdout);
}

} // namespace

std::vector<const ValidationTest*> selectTests(const Options& options, std::string& error)
{
    std::vector<const ValidationTest*> selected;
    std::regex filter;
    try {
        filter = std::regex(options.testFilter.empty() ? ".*" : options.testFilter);
    } catch (const std::regex_error& e) {
        error = "--test-filter is not a regular expression: " + options.testFilter;
        return selected;
    }
    for (const ValidationTest& test : allTests()) {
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
        TestEnvironment environment(options.module);
        if (!environment.module().error().empty())
            return environment.module().error();
        return environment.module().probeFactory();
    }
    const ChildOutcome outcome = runChild(childArguments(options, "--probe"), options.timeoutMs);
    TestResult result;
    std::string place;
    // What the child said counts, whatever its exit: a sanitizer's leak report at exit is the
    // tests' business, not loading's.
    if (parseReport(outcome.report, result, place))
        return result.result == "passed" ? std::string() : result.message;
    if (outcome.end == ChildOutcome::End::TimedOut)
        return "loading the module did not finish within " + std::to_string(options.timeoutMs) +
               " ms";
    if (outcome.end == ChildOutcome::End::Signalled)
        return "loading the module crashed (" + signalName(outcome.status) + ")";
    return "loading the module ended the process with status " + std::to_string(outcome.status);
}

RunSummary runTests(const Options& options, const std::vector<const ValidationTest*>& tests)
{
    RunSummary run{options.module, options.strictness, options.seed, {}};
    std::unique_ptr<TestEnvironment> environment;
    if (options.inProcess)
        environment = std::make_unique<TestEnvironment>(options.module);
    std::mt19937_64 order(options.seed);
    const std::size_t total = tests.size() * std::size_t(options.repeat);
    for (int round = 0; round < options.repeat; ++round) {
        std::vector<const ValidationTest*> list = tests;
        if (options.randomise)
            std::shuffle(list.begin(), list.end(), order);
        for (const ValidationTest* test : list) {
            TestResult result =
                options.inProcess
                    ? runTestHere(*test, environment->module(), environment->dispatcher(),
                                  options.strictness, options.seed, options.replayFile)
                    : isolated(options, *test);
            run.tests.push_back(result);
            printProgress(run.tests.size(), total, result);
        }
    }
    return run;
}
