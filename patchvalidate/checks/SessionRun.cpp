#include "patchvalidate/checks/SessionRun.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>

#include <QDir>
#include <QTemporaryFile>

#include "patchvalidate/Check.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "session/HostSession.h"
#include "session/SessionShrink.h"
#include "session/SessionText.h"

namespace {

using Clock = std::chrono::steady_clock;

// A session that runs longer than two thirds of the test's time limit (20 s of the default 30 s) is
// stopped as too long, so that its length is not taken for a module that hangs.
std::chrono::milliseconds sessionTimeLimit(const CheckContext& context)
{
    return std::chrono::milliseconds(context.timeoutMs / 3 * 2);
}

// The time given to shrinking a failing session: a tenth of the test's time limit (3 s of 30 s).
std::chrono::milliseconds shrinkTimeLimit(const CheckContext& context)
{
    return std::chrono::milliseconds(context.timeoutMs / 10);
}

std::string tenths(double seconds)
{
    const long long whole = std::llround(seconds * 10);
    return std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

struct Outcome {
    std::string breach;
    // The step that broke; the session's length for a breach at its end.
    std::size_t step = 0;
    int stepsNotApplicable = 0;
};

// Plays `session` against a new add-on; `where` names a step for the crash report, or is null.
Outcome play(CheckContext& context, const Session& session,
             const std::function<std::string(std::size_t)>& where)
{
    IGenericEditorPluginInterface* addOn = context.module.factory()();
    check(addOn, "ardo5_factory returned null");
    HostSession host(addOn, context.dispatcher);
    const Clock::time_point start = Clock::now();
    Outcome outcome;
    for (; outcome.step < session.size(); ++outcome.step) {
        if (where)
            context.at(where(outcome.step));
        outcome.breach = host.step(session[outcome.step]);
        if (!outcome.breach.empty())
            return outcome;
        const std::chrono::duration<double> spent = Clock::now() - start;
        if (spent > sessionTimeLimit(context))
            throw CheckFailed("the session took too long: " + std::to_string(outcome.step + 1) +
                              " of " + std::to_string(session.size()) + " steps in " +
                              tenths(spent.count()) + " s, " + tenths(host.checkingSeconds()) +
                              " s of it in the validator's own checks after each step");
    }
    if (where)
        context.at("the end of the session");
    outcome.breach = host.finish();
    outcome.stepsNotApplicable = host.stepsNotApplicable();
    return outcome;
}

// A breach without its numbers (windows, pages, counts), which shrinking may change.
std::string shapeOf(const std::string& breach)
{
    std::string shape = breach;
    shape.erase(
        std::remove_if(shape.begin(), shape.end(), [](unsigned char c) { return std::isdigit(c); }),
        shape.end());
    return shape;
}

// Writes `text` to a new file in the temporary folder and gives its path, or empty.
std::string writeSessionFile(const std::string& text)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/patchvalidate-session-XXXXXX.txt"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.flush())
        return {};
    return file.fileName().toStdString();
}

// The failing session written to a file and shrunk to a shorter one that fails the same way; says
// where it is and how to replay it.
std::string shrunkAndWritten(CheckContext& context, const Session& failing,
                             const std::string& breach)
{
    const std::string path = writeSessionFile(printSession(failing));
    context.at("shrinking the failing session" + (path.empty() ? "" : " (" + path + ")"));
    const std::string shape = shapeOf(breach);
    std::string shortestBreach = breach;
    const Session shortest = shrinkSession(
        failing,
        [&](const Session& candidate) {
            const Outcome outcome = play(context, candidate, nullptr);
            if (outcome.breach.empty() || shapeOf(outcome.breach) != shape)
                return false;
            shortestBreach = "line " + std::to_string(outcome.step + 1) + ": " + outcome.breach;
            return true;
        },
        Clock::now() + shrinkTimeLimit(context));
    if (shortest.size() == failing.size())
        shortestBreach.clear();
    const std::string text = (shortestBreach.empty() ? "" : "# fails at " + shortestBreach + "\n") +
                             printSession(shortest);
    if (!path.empty())
        std::ofstream(path, std::ios::trunc) << text;
    const std::string where = path.empty() ? "(it could not be written to a file)" : "in " + path;
    const std::string steps =
        std::to_string(shortest.size()) + (shortest.size() == 1 ? " step" : " steps");
    const std::string length =
        shortest.size() == failing.size()
            ? steps + " (no shorter one fails alike)"
            : "shrunk from " + std::to_string(failing.size()) + " to " + steps;
    return "\nthe failing session, " + length + ", " + where + ":\n" + text +
           (path.empty()
                ? ""
                : "replay it: patchvalidate --replay " + path + " " + context.module.path());
}

} // namespace

int runSession(CheckContext& context, const Session& session, const std::vector<int>& lines)
{
    auto name = [&](std::size_t i) {
        const std::string where =
            lines.empty() ? "step " + std::to_string(i + 1) : "line " + std::to_string(lines[i]);
        return where + " (" + printSessionStep(session[i]) + ")";
    };
    const Outcome outcome = play(context, session, name);
    if (outcome.breach.empty())
        return outcome.stepsNotApplicable;
    const bool atEnd = outcome.step == session.size();
    const Session failing(
        session.begin(), session.begin() + std::ptrdiff_t(atEnd ? outcome.step : outcome.step + 1));
    throw CheckFailed((atEnd ? "at the end of the session" : name(outcome.step)) + ": " +
                      outcome.breach + shrunkAndWritten(context, failing, outcome.breach));
}

int runSessionText(CheckContext& context, const std::string& text)
{
    const ParsedSession parsed = parseSessionText(text);
    check(parsed.error.empty(), parsed.error);
    return runSession(context, parsed.steps, parsed.lines);
}

void noteStepsNotApplicable(CheckContext& context, int steps)
{
    if (steps > 0)
        context.notApplicable(std::to_string(steps) + (steps == 1 ? " step" : " steps") +
                              " in the sessions: clicks where the window has no host tab bar, "
                              "private data of the validator's own numbers where the module's "
                              "is not an integer");
}
