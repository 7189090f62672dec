// Hosts in processes of their own (patchvalidate --host-process, hosts/HostProcesses.h): the
// host's exit while workers ask for pages, hosts without a QApplication, a second QApplication,
// and a host that unloads the module with a request queued.
#include <csignal>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/ChildProcess.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/ReportChannel.h"

namespace {

constexpr int hostTimeoutMs = 20000;

// Runs the host `name` on the module; a failure says what that host is (`what`) and what it found.
// Only the verdict the host reports counts: a host process that ended without one, whatever its
// status, did not get through.
void runHost(CheckContext& context, const std::string& name, const std::string& what)
{
    context.at(what);
    const ChildOutcome outcome =
        runChild({"patchvalidate", "--host-process", name, context.module.path()}, hostTimeoutMs);
    std::string output = outcome.output;
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    const std::string said = output.empty() ? "" : ": " + output;
    CheckResult result;
    std::string place;
    std::string crash;
    const bool reported = parseReport(outcome.report, result, place, crash);
    check(outcome.end != ChildOutcome::End::TimedOut,
          what + " did not end within " + std::to_string(hostTimeoutMs) + " ms" + said);
    check(outcome.end != ChildOutcome::End::Signalled,
          what + " was killed by " + signalName(outcome.status) +
              (crash.empty() ? "" : " " + crash) + said);
    check(outcome.end != ChildOutcome::End::Lost, what + ": " + outcome.lost);
    check(outcome.status != exitChannelLost,
          what +
              " could not report its verdict: the module closed or replaced the validator's "
              "report channel" +
              said);
    check(reported, what + " ended with status " + std::to_string(outcome.status) +
                        " before it reported a verdict (the module ended the process)" + said);
    check(result.outcome == Outcome::Passed, what + ": " + result.message);
}

void exitWithWorkersPosting(CheckContext& context)
{
    runHost(context, "exit-with-workers",
            "a host whose workers ask a window for pages while its application object is "
            "destroyed");
}

void noQApplication(CheckContext& context)
{
    runHost(context, "no-application", "a host with no application object");
    runHost(context, "core-application", "a host with a QCoreApplication");
    runHost(context, "gui-application", "a host with a QGuiApplication");
}

void secondApplication(CheckContext& context)
{
    runHost(context, "second-application",
            "a host that makes a second QApplication once the first has gone");
}

void unloadWithRequestQueued(CheckContext& context)
{
    runHost(context, "unload-with-request",
            "a host that unloads the module with a page request queued");
}

} // namespace

void processChecks(std::vector<Check>& checks)
{
    checks.push_back({"process.no_qapplication", "process", 2, false,
                      "without a QApplication, descriptors work and CreateEditorWindow gives null "
                      "and E_FAIL",
                      noQApplication});
    checks.push_back({"process.second_application", "process", 3, true,
                      "under a second QApplication, the window's tab bar still reads through "
                      "QAccessible as a page tab list with one child per tab",
                      secondApplication});
    checks.push_back({"process.exit_with_workers", "process", 3, true,
                      "requests from workers while the application object goes: no crash, no "
                      "carrier left",
                      exitWithWorkersPosting});
    checks.push_back({"process.unload_with_request", "process", 3, true,
                      "a host that unloads the module with a page request queued: the module stays "
                      "mapped (-z nodelete) and the request is carried out without a crash",
                      unloadWithRequestQueued});
}
