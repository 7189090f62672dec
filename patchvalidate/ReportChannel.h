#pragma once

#include <string>

// The child's side of the report channel (ChildProcess.h): the descriptor and the token, handed
// over on descriptor 3 at start and kept only in this process's memory.

// Takes the channel when the runner handed one over, and closes descriptor 3.
void openReportChannel();

// Writes one line with the token; nothing when there is no channel (an in-process run).
void reportLine(const std::string& line);

// Whether a channel was handed over and a write on it failed: something in the process closed or
// replaced its descriptor.
bool reportChannelLost();

// The exit status of a child whose channel was lost, so that the runner can say so.
constexpr int exitChannelLost = 125;

// The same from a signal handler: the line already made, written without allocating.
void reportLineFromSignal(const char* line);
