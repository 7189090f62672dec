#pragma once

#include <atomic>

#include <patcheditor/CAppServer.h>

// The host's dispatcher, watched: counts the marshalled requests it delivers and how many of their
// target objects have since been destroyed, so tests can prove that every carrier was freed.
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
    int delivered_ = 0;
    int nullTargets_ = 0;
    int targetsFreed_ = 0;
};
