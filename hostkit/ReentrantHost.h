#pragma once

#include <functional>
#include <utility>

#include "hostkit/HostBehaviour.h"

class QWidget;

// What a host may do inside a call from the module, for the hooks of RecordingComponentHost and
// RecordingHostFrame: hosts that wait for data or a prompt turn a nested event loop, in which
// queued requests are delivered and the user may close the window.

// Runs `hook` if one is set, taking it out first: a hook runs once, may set the next one, and
// is not run again when it throws.
inline void runHookOnce(std::function<void()>& hook)
{
    if (std::function<void()> run = std::exchange(hook, nullptr))
        run();
}

// Turns a nested event loop until everything posted before the call has been delivered.
void waitInNestedLoop();

// Turns a nested event loop in which `window` is closed, as a user closes it while the host
// waits; returns once the window has been deleted (or after a second, if it never is).
void closeWhileWaiting(QWidget* window);

// What a host does to get rid of a window now: closes it and lets the deferred delete run.
// Deletes it outright if closing left it alive. The window is remembered in closedByHost().
void closeAndDelete(QWidget* window);

// Whether `window` is one that a host object closed with closeAndDelete. The address may since
// have been reused, so ask only about a window known to be gone.
bool closedByHost(const QWidget* window);
