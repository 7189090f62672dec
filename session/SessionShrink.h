#pragma once

#include <chrono>
#include <functional>

#include "session/SessionStep.h"

// Delta debugging over the steps of a failing session: leaves out ever smaller runs of steps as
// long as `stillFails` says the rest fails too, until no single step can go or `deadline` has
// passed. Returns the shortest failing session found (`failing` itself when none is shorter).
Session shrinkSession(const Session& failing, const std::function<bool(const Session&)>& stillFails,
                      std::chrono::steady_clock::time_point deadline);
