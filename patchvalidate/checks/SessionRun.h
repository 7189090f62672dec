#pragma once

#include <string>

#include "SessionStep.h"

struct TestContext;

// Runs a session against a new add-on from the module, checking after every step, and fails the
// test naming the step (by its line in `lines` if given, else by its number) and the session.
void runSession(TestContext& context, const Session& session, const std::vector<int>& lines = {});
// The same for a session in the text language; a malformed text fails the test.
void runSessionText(TestContext& context, const std::string& text);
