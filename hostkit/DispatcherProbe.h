#pragma once

#include <atomic>

#include <patcheditor/CAppServer.h>

// The host's dispatcher, made on the GUI thread as a host makes it, and watched: counts the
// marshalled requests it delivers, so that a check can tell a request carried over the dispatcher
// from work done some other way, and how many of their target objects have since been destroyed,
// so that tests can prove that every carrier was freed.
class DispatcherProbe final : public CAppServer {
public:
    DispatcherProbe();
    ~DispatcherProbe() override;

    int delivered() const { return delivered_; }
    int targetsFreed() const { return targetsFreed_; }
    int liveTargets() const { return delivered_ - nullTargets_ - targetsFreed_; }

protected:
    bool event(QEvent* event) override;

private:
    std::atomic<int> delivered_{0};
    int nullTargets_ = 0;
    int targetsFreed_ = 0;
};
