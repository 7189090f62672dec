#pragma once

#include <functional>
#include <utility>

class QWidget;

// What a host may do inside a call from the module, for the hooks of RecordingComponentHost and
// RecordingHostFrame: hosts that wait for data or a prompt turn a nested event loop, in which
// queued requests are delivered and the user may close the window.

// Runs `hook` if one is set, taking it out first: a hook runs once, may set the next one, and
// is not run again when it throws.
// (Inline, so that programs that compile only the recording fakes need nothing more.)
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

// The exception that hooks throw, as a host's own failure would leave its call.
struct HostFailure {};
