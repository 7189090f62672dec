/*
 * Puts a counting probe in place of the dispatcher and checks that a run of two request cases
 * delivers exactly its number of requests and leaves no carriers. Both cases are reported even if
 * the first fails.
 */
#include "RequestCheck.h"

#include <cstdio>

#include "BenchHost.h"
#include "Operations.h"
#include "hostkit/DispatcherProbe.h"

namespace bench {

int checkRequestRuns()
{
    DispatcherProbe probe;
    QObject* const dispatcher = CAppServer::s_marshallDispatcher;
    CAppServer::s_marshallDispatcher = &probe;

    int status = 0;
    for (const char* name : {"request/module", "growth/requests/1000"}) {
        const Operation* operation = findOperation(name);
        // This uncounted run creates the target window if there is none yet, keeping that window's
        // own requests out of the count.
        operation->run();
        operation->tidy();
        settle();
        const int deliveredBefore = probe.delivered();
        operation->run();
        const int delivered = probe.delivered() - deliveredBefore;
        const int left = probe.liveTargets();
        const bool whole = delivered == operation->units && left == 0;
        std::printf("%s: %d of %d requests delivered, %d carriers left: %s\n", name, delivered,
                    operation->units, left, whole ? "ok" : "FAILED");
        if (!whole)
            status = 1;
    }

    // The probe is local, so the pointer must be put back before it is destroyed.
    CAppServer::s_marshallDispatcher = dispatcher;
    return status;
}

} // namespace bench
