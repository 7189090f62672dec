/*
 * A watching thread and an exit handler share one record under a mutex, and whichever acts sets
 * `finished` and calls endEarly. InProcessDeadline enters a deadline when a check starts and met()
 * takes it out, each waking the thread so that it chooses its wait anew. guardInProcessRun has to
 * come before the first deadline, which uses the time limit stored there.
 */
#include "patchvalidate/InProcessRun.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Guard {
    std::mutex lock;
    std::condition_variable changed;
    EndEarly endEarly;
    int timeoutMs = 0;
    bool finished = false;
    bool armed = false;
    Clock::time_point deadline;
    std::string check;
};

// Never destroyed: the exit handler and the watching thread may use it while statics go.
Guard& guard = *new Guard;

void watch()
{
    std::unique_lock<std::mutex> held(guard.lock);
    for (;;) {
        // Tested again after every wake-up, since a wait also ends by a notify or for no reason.
        // endEarly must not leave through exit() here: onExit would lock the mutex that this
        // thread holds.
        if (guard.armed && Clock::now() >= guard.deadline) {
            guard.finished = true;
            // The lock stays held: the check's thread cannot go on meanwhile.
            guard.endEarly(guard.check, Outcome::TimedOut,
                           guard.check + " did not end within " + std::to_string(guard.timeoutMs) +
                               " ms");
        }
        if (guard.armed)
            guard.changed.wait_until(held, guard.deadline);
        else
            guard.changed.wait(held);
    }
}

void onExit()
{
    std::unique_lock<std::mutex> held(guard.lock);
    if (guard.finished)
        return;
    guard.finished = true;
    guard.endEarly(
        guard.armed ? guard.check : std::string(), Outcome::Crashed,
        "the process was ended " +
            (guard.armed ? "during " + guard.check : std::string("while the module loaded")) +
            " (exit() called from the module)");
}

} // namespace

void guardInProcessRun(EndEarly endEarly, int timeoutMs)
{
    {
        std::lock_guard<std::mutex> held(guard.lock);
        guard.endEarly = std::move(endEarly);
        guard.timeoutMs = timeoutMs;
    }
    // quick_exit() does not run the atexit handlers, so onExit is registered for both ways out.
    std::atexit(onExit);
    std::at_quick_exit(onExit);
    std::thread(watch).detach();
}

void finishInProcessRun()
{
    std::lock_guard<std::mutex> held(guard.lock);
    guard.finished = true;
    guard.armed = false;
    guard.changed.notify_all();
}

InProcessDeadline::InProcessDeadline(bool active, const char* check) : active_(active)
{
    if (!active_)
        return;
    std::lock_guard<std::mutex> held(guard.lock);
    guard.armed = true;
    guard.check = check;
    guard.deadline = Clock::now() + std::chrono::milliseconds(guard.timeoutMs);
    guard.changed.notify_all();
}

void InProcessDeadline::met()
{
    if (!active_)
        return;
    // Cleared at the first call, so that the destructor after an explicit met() does not disarm
    // the deadline of a later check.
    active_ = false;
    std::lock_guard<std::mutex> held(guard.lock);
    guard.armed = false;
    guard.changed.notify_all();
}
