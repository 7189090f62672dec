// Fuzzed host sessions: seeded random sequences of every host operation, the hostile behaviours
// among them, checked after every step; and the replay of a session file (--replay).
#include <algorithm>
#include <fstream>
#include <iterator>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include "patchvalidate/checks/SessionRun.h"
#include "session/FuzzInput.h"
#include <patcheditor/EditorKinds.h>

namespace {

constexpr std::size_t stepsPerSession = 60;

// The decoder draws kinds for the patch editor's six; a module with fewer plays them with its own
// (the numbers outside 1..6 stay as they are), so that its windows open as often.
void playWithOwnKinds(Session& session, const ModuleCatalogue& catalogue)
{
    for (SessionStep& step : session) {
        if (step.op == StepOp::Open && isEditorKind(step.a))
            step.a = catalogue.kind(step.a);
        if (step.op == StepOp::Request && isEditorKind(step.b))
            step.b = catalogue.kind(step.b);
    }
}

// Random sessions; without `hostile` the host's behaviour steps are left out, so that a
// well-behaved host's sessions are judged on their own.
void fuzzedSessions(CheckContext& context, bool hostile)
{
    const int sessions = context.scaled(3);
    const ModuleCatalogue catalogue = catalogueOf(context);
    int stepsNotApplicable = 0;
    for (int i = 0; i < sessions; ++i) {
        std::vector<std::uint8_t> bytes(stepsPerSession * 3);
        for (std::uint8_t& byte : bytes)
            byte = std::uint8_t(context.random());
        Session session = decodeFuzzInput(bytes.data(), bytes.size(), stepsPerSession);
        if (!hostile)
            session.erase(std::remove_if(session.begin(), session.end(),
                                         [](const SessionStep& step) {
                                             return step.op == StepOp::Host ||
                                                    step.op == StepOp::HostFrame;
                                         }),
                          session.end());
        playWithOwnKinds(session, catalogue);
        stepsNotApplicable += runSession(context, session);
    }
    context.note = std::to_string(sessions) + " sessions of up to " +
                   std::to_string(stepsPerSession) + " steps";
    noteStepsNotApplicable(context, stepsNotApplicable);
}

void wellBehavedSessions(CheckContext& context)
{
    fuzzedSessions(context, false);
}

void hostileSessions(CheckContext& context)
{
    fuzzedSessions(context, true);
}

void replay(CheckContext& context)
{
    std::ifstream file(context.replayFile);
    check(bool(file), "cannot read " + context.replayFile);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    noteStepsNotApplicable(context, runSessionText(context, text));
}

} // namespace

void sessionChecks(std::vector<Check>& checks)
{
    checks.push_back({"sessions.fuzzed", "sessions", 4, true,
                      "seeded random host sessions, checked after every step",
                      wellBehavedSessions});
    checks.push_back({"sessions.fuzzed_hostile", "sessions", 4, true,
                      "the same with the host's hostile behaviours among the steps",
                      hostileSessions});
    checks.push_back({"sessions.replay", "sessions", 0, true,
                      "the session of a file, checked after every line", replay});
}
