#pragma once

#include <string>

#include "session/SessionStep.h"

struct CheckContext;

// Runs a session against a new add-on from the module, checking after every step, and fails the
// test naming the step (by its line in `lines` if given, else by its number); the failing session
// is shrunk, written to a file and given with the command that replays it. A session that runs
// too long fails as such.
// Returns the number of steps left out as not applicable to the module (HostSession).
int runSession(CheckContext& context, const Session& session, const std::vector<int>& lines = {});
// The same for a session in the text language; a malformed text fails the test.
int runSessionText(CheckContext& context, const std::string& text);
// Says in the test's note that `steps` steps did not apply, where there were any.
void noteStepsNotApplicable(CheckContext& context, int steps);
