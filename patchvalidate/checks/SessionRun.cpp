/*
 * Plays a session step by step against an add-on made fresh by the module's factory, and turns the
 * first breach the host session reports into a failed check. A session text is parsed first, and
 * its line numbers travel with the steps so that a failure can name the line. The number of steps
 * that did not apply goes back to the caller, who puts it in the test's note.
 */
#include "patchvalidate/checks/SessionRun.h"

#include "patchvalidate/Check.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "session/HostSession.h"
#include "session/SessionText.h"

int runSession(CheckContext& context, const Session& session, const std::vector<int>& lines)
{
    IGenericEditorPluginInterface* addOn = context.module.factory()();
    check(addOn, "ardo5_factory returned null");
    HostSession host(addOn, context.dispatcher);
    // Without lines, index 0 is called step 1. Otherwise `lines` must hold an entry for every
    // step, as it is indexed by step.
    auto name = [&](std::size_t i) {
        const std::string where =
            lines.empty() ? "step " + std::to_string(i + 1) : "line " + std::to_string(lines[i]);
        return where + " (" + printSessionStep(session[i]) + ")";
    };
    for (std::size_t i = 0; i < session.size(); ++i) {
        context.at(name(i));
        const std::string breach = host.step(session[i]);
        if (!breach.empty()) {
            // Only a session without line numbers is printed in full. A breach at i = 2 prints
            // steps 1 to 3, the failing one last.
            const bool listed = lines.empty();
            throw CheckFailed(
                name(i) + ": " + breach +
                (listed ? "\nthe session up to there:\n" +
                              printSession(Session(session.begin(), session.begin() + i + 1))
                        : ""));
        }
    }
    context.at("the end of the session");
    const std::string breach = host.finish();
    check(breach.empty(), "at the end of the session: " + breach);
    return host.stepsNotApplicable();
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
