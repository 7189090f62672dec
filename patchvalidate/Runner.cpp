/*
 * Selects the checks, tries whether the module loads, and runs each check either in this process
 * or in a child of its own. For a child, childArguments makes the command line, runChild gives its
 * report, its output and the way it ended, and isolated settles these into one CheckResult.
 * runChecks goes through the list once per repetition, adds each result to the RunSummary and
 * prints it. An interruption ends the run early and leaves the summary incomplete.
 */
#include "patchvalidate/Runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include <QRegularExpression>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckEnvironment.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/ChildProcess.h"
#include "patchvalidate/InProcessRun.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/Options.h"
#include "patchvalidate/ProcessTree.h"
#include "patchvalidate/ReportChannel.h"

namespace {

// The mode is either "--probe" or the name of a check. The probe gets only the module, while a
// check also gets the seed, strictness and timeout it needs to behave as it would in this run.
std::vector<std::string> childArguments(const Options& options, const std::string& mode)
{
    std::vector<std::string> args{"patchvalidate"};
    if (mode == "--probe") {
        args.push_back("--probe");
    } else {
        args.insert(args.end(), {"--run-one", mode, "--seed", std::to_string(options.seed),
                                 "--strictness", std::to_string(options.strictness), "--timeout-ms",
                                 std::to_string(options.timeoutMs)});
        if (!options.replayCopy.empty())
            args.insert(args.end(), {"--replay", options.replayCopy});
    }
    args.push_back(options.module);
    return args;
}

// For "a\nb\nc\n" and a count of 2 it gives "b\nc": the final newline does not count as one more,
// empty line.
std::string lastLines(const std::string& text, std::size_t count)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline; find then gives npos, which min brings back to the
        // text's size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string tail;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : "\n") + lines[i];
    return tail;
}

// Whether a child's output holds a sanitizer's report, which ends the process with a status of
// its own.
bool sanitizerReport(const std::string& output)
{
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("ERROR: ThreadSanitizer") != std::string::npos ||
           output.find("runtime error: ") != std::string::npos;
}

// How a child ended, as a verb phrase: "was killed by signal 11 (...) in the module's code (...)",
// "exited with status 3".
std::string howItEnded(const ChildOutcome& outcome, const std::string& crash)
{
    switch (outcome.end) {
    case ChildOutcome::End::Signalled:
        return "was killed by " + signalName(outcome.status) + (crash.empty() ? "" : " " + crash);
    case ChildOutcome::End::Lost:
        return "was lost (" + outcome.lost + ")";
    default:
        // Tested before the plain exit, so that status 125 reads as the lost channel and not as a
        // status the module chose.
        if (outcome.status == exitChannelLost)
            return "could not report: the module closed or replaced the validator's report "
                   "channel (a descriptor it did not open)";
        return "exited with status " + std::to_string(outcome.status);
    }
}

// Weighs what the check reported against how its process ended, and the report stands unaltered
// only when the process also exited with 0. A check that reported a pass and whose process then
// exited with 1 counts as Crashed; one that reported a failure stays Failed, with the bad end
// noted.
CheckResult isolated(const Options& options, const Check& check)
{
    const ChildOutcome outcome = runChild(childArguments(options, check.name), options.timeoutMs);
    // What the module started and left behind ends with the check.
    endAllChildren();
    // Passed is only a starting value: when no report can be read, each branch below that applies
    // sets another outcome.
    CheckResult result{check.name, check.group, Outcome::Passed, outcome.seconds, {}};
    result.level = check.level;
    std::string place;
    std::string crash;
    const bool reported = parseReport(outcome.report, result, place, crash);
    const std::string where = place.empty() ? "" : " at " + place;
    // Only this tail goes into a message. The search for a sanitizer's report takes the full
    // output, because a long report pushes its heading out of the last 12 lines.
    const std::string output = lastLines(outcome.output, 12);
    const std::string checkSaid =
        reported ? "the check " + std::string(outcomeName(result.outcome)) +
                       (result.message.empty() ? "" : " (" + result.message + ")")
                 : "";
    // Comes first, so that a process that reported and then hung is still TimedOut; the message
    // then gives both facts.
    if (outcome.end == ChildOutcome::End::TimedOut) {
        result.outcome = Outcome::TimedOut;
        result.message = reported
                             ? checkSaid + ", then its process did not end within " +
                                   std::to_string(options.timeoutMs) + " ms"
                             : "killed after " + std::to_string(options.timeoutMs) + " ms" + where;
    } else if (outcome.end == ChildOutcome::End::Interrupted) {
        result.outcome = Outcome::Crashed;
        result.message = "interrupted" + where;
    } else if (!reported) {
        // An exit from inside the module, or a crash before the check could say anything.
        result.outcome = Outcome::Crashed;
        result.message =
            "the process " + howItEnded(outcome, crash) + where +
            (outcome.end != ChildOutcome::End::Exited || outcome.status == exitChannelLost ? ""
             : sanitizerReport(outcome.output)
                 ? " before the check reported a result: a sanitizer found an error (below)"
                 : " before the check reported a result: the module ended the process");
    } else if (outcome.end == ChildOutcome::End::Exited && outcome.status == 0) {
        // The ordinary end. The child's output is not added to the message.
        return result;
    } else if (result.outcome == Outcome::Failed) {
        // A sanitizer's report of what the failure left behind: the failure is the news.
        result.message += "\n(the process then " + howItEnded(outcome, crash) + ")";
        // Leaves before the output is added. The failure's own first line stays first, which is
        // the line the reports show as the summary.
        return result;
    } else {
        // A sanitizer's report, or a static destructor of the module as the process ended.
        result.outcome = Outcome::Crashed;
        result.message = checkSaid + ", then its process " + howItEnded(outcome, crash) +
                         " as it ended (static destructors, or a sanitizer's report)";
    }
    // Reached by checks that timed out, were interrupted or crashed. The output starts on a new
    // line, so the summary line stays as made above.
    result.message += output.empty() ? "" : "\n" + output;
    return result;
}

void printProgress(std::size_t index, std::size_t total, const CheckResult& result)
{
    // Bad outcomes stand in capitals to catch the eye; "TIMED OUT" just fills the column of nine.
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
        // rfind with position 0 looks at the start of the line alone, so a prefix further along
        // does not count.
        if (whole || line.rfind(notApplicablePrefix, 0) == 0 || line.rfind(warningPrefix, 0) == 0)
            std::printf("        %s\n", line.c_str());
    }
    // Output to a pipe or a file is buffered in blocks. Without the flush, progress would show
    // late, and lines would be lost if a check run in this process killed it.
    std::fflush(stdout);
}

} // namespace

// Gives the checks in the order of allChecks. Both errors, an unusable filter and an empty
// selection, come with an empty list.
std::vector<const Check*> selectChecks(const Options& options, std::string& error)
{
    std::vector<const Check*> selected;
    // Perl-compatible, with the library's bounds on nesting and on backtracking: no pattern hangs
    // the run or overflows the stack.
    const QRegularExpression filter(QString::fromStdString(options.testFilter));
    if (!filter.isValid()) {
        error = "--test-filter is not a usable regular expression (" +
                filter.errorString().toStdString() + ")";
        return selected;
    }
    for (const Check& check : allChecks()) {
        // A replay ignores level, window and name filters: sessions.replay is the one check taken.
        if (!options.replayFile.empty()) {
            if (check.name == std::string("sessions.replay"))
                selected.push_back(&check);
            continue;
        }
        // Strictness 2 takes levels 1 and 2. Level 0 is not taken at any strictness, so such a
        // check runs only when asked for in another way, as the replay is.
        if (check.level == 0 || check.level > options.strictness)
            continue;
        if (options.skipGuiTests && check.opensWindows)
            continue;
        // The pattern may match anywhere in the name, and an empty one matches every name.
        if (filter.match(QString::fromLatin1(check.name)).hasMatch())
            selected.push_back(&check);
    }
    if (selected.empty())
        error = "no test is selected (--test-filter '" + options.testFilter + "', strictness " +
                std::to_string(options.strictness) +
                (options.skipGuiTests ? ", --skip-gui-tests" : "") + ")";
    return selected;
}

// Gives an empty string when the module loads and the reason when it does not, from the same two
// ways of running that the checks have.
std::string probeModule(const Options& options)
{
    if (options.inProcess) {
        // Declared before the environment and so destroyed after it: the deadline object lives
        // through the setting up, the probe and the tearing down.
        InProcessDeadline deadline(true, "loading the module");
        CheckEnvironment environment(options.module);
        return environment.probe();
    }
    const ChildOutcome outcome = runChild(childArguments(options, "--probe"), options.timeoutMs);
    endAllChildren();
    CheckResult result;
    std::string place;
    std::string crash;
    // What the child said counts, whatever its exit: a sanitizer's leak report at exit is the
    // checks' business, not loading's.
    if (parseReport(outcome.report, result, place, crash))
        return result.outcome == Outcome::Passed ? std::string() : result.message;
    if (outcome.end == ChildOutcome::End::TimedOut)
        return "loading the module did not finish within " + std::to_string(options.timeoutMs) +
               " ms";
    if (outcome.end == ChildOutcome::End::Interrupted)
        return "interrupted";
    // Holds for status 0 too: with no report, even an exit that looks successful means the probe
    // was cut short.
    if (outcome.end == ChildOutcome::End::Exited && outcome.status != exitChannelLost)
        return "loading the module ended the process (status " + std::to_string(outcome.status) +
               ") before it could report: a module must not end its host";
    return "loading the module " + howItEnded(outcome, crash);
}

std::uint64_t nextRepetitionSeed(std::uint64_t seed)
{
    // splitmix64, kept within what --seed accepts.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Clears the top bit, so the seed lies between 0 and 2^63 - 1. The unsigned arithmetic before
    // it wraps around, which the mixing relies on.
    return (z ^ (z >> 31)) & 0x7FFFFFFFFFFFFFFFull;
}

void runChecks(const Options& options, const std::vector<const Check*>& checks, RunSummary& run)
{
    // One environment serves all checks run in this process, whereas each isolated check starts in
    // a new child.
    std::unique_ptr<CheckEnvironment> environment;
    if (options.inProcess)
        environment = std::make_unique<CheckEnvironment>(options.module);
    // Seeded once, outside the loop: each repetition draws a new order, and the same starting seed
    // gives the same series of orders.
    std::mt19937_64 order(options.seed);
    // Counts all repetitions: with 40 checks and 3 repetitions, the second one starts at 41/120.
    const std::size_t total = checks.size() * std::size_t(options.repeat);
    // A copy whose seed changes with each repetition. isolated takes its arguments from it, so the
    // child gets the seed that was printed.
    Options repetition = options;
    for (int round = 0; round < options.repeat; ++round) {
        if (round > 0) {
            repetition.seed = nextRepetitionSeed(repetition.seed);
            std::printf("repetition %d of %d, seed %llu\n", round + 1, options.repeat,
                        static_cast<unsigned long long>(repetition.seed));
        }
        // Shuffles a new copy of the given order each time, not the order of the repetition
        // before.
        std::vector<const Check*> list = checks;
        if (options.randomise)
            std::shuffle(list.begin(), list.end(), order);
        for (const Check* check : list) {
            if (interrupted())
                return;
            InProcessDeadline deadline(options.inProcess, check->name);
            CheckResult result =
                options.inProcess
                    ? runCheckHere(*check, *environment, options.strictness, repetition.seed,
                                   options.replayCopy, options.timeoutMs)
                    : isolated(repetition, *check);
            deadline.met();
            // Asked again after the check: an interruption may have cut it short, and its result
            // would say nothing about the module, so it is dropped.
            if (interrupted())
                return;
            result.seed = repetition.seed;
            result.level = check->level;
            // Added before printing, so that the size is already this check's number, counted from
            // 1.
            run.checks.push_back(result);
            printProgress(run.checks.size(), total, result);
        }
    }
    // Reached when no interruption ended the loops; failed checks do not make a run incomplete.
    run.complete = true;
}
