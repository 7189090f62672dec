#pragma once

#include <string>

#include "session/SessionStep.h"

// The session as plain text, one call a line, for example:
//   open 4          opens a window at kind 4 (in the lowest free slot)
//   request 1 6     ShowEditorPage(window 1, kind 6); targets: 1..8, null, foreign, part1..part8
//   click 1 3       a mouse click on tab 3 of window 1
//   private 1 2     SetPrivateData(2) on window 1
//   frame 1 [F]     SetHostFrame with frame F (0 none, 1 or 2; 1 if left out)
//   close 1 | delete 1 | turn [N] | descriptor K | descriptor2 K | release-descriptor N
//   addref [N] | query unknown|editor|null|near BIT | release | extensions TARGET
//   host
//   create|refuse|no-widget|nested|close-in-create|close-in-embed|throw-in-create|throw-in-embed
//   host-frame record|nested|close|throw
// Blank lines and text after '#' are ignored.

struct ParsedSession {
    Session steps;
    // The text line of each step, from 1.
    std::vector<int> lines;
    // Empty, or "line N: what is wrong" for the first malformed line.
    std::string error;
};

ParsedSession parseSessionText(const std::string& text);
std::string printSessionStep(const SessionStep& step);
std::string printSession(const Session& session);
