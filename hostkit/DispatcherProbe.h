#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <patcheditor/CAppServer.h>

// The host's dispatcher, made on the GUI thread as a host makes it, and watched: counts the
// marshalled requests it delivers, so that a check can tell a request carried over the dispatcher
// from work done some other way, and how many of their target objects have since been destroyed,
// so that tests can prove that every carrier was freed.
//
// It delivers each request when it arrives unless told to defer, as some hosts do: then it keeps
// a copy of each request (QEvent::clone(), which the request's own class must make whole) and
// delivers the copies on a later turn of the loop, in the order they came or the last first. A
// request whose class makes no whole copy is delivered when it arrives (copiesRefused() counts
// them), since nothing of it may be kept past its own delivery.
class DispatcherProbe final : public CAppServer {
public:
    enum class Delivery { OnArrival, NextTurn, NextTurnLastFirst };

    DispatcherProbe();
    ~DispatcherProbe() override;

    void setDelivery(Delivery delivery) { delivery_ = delivery; }

    int delivered() const { return delivered_; }
    int targetsFreed() const { return targetsFreed_; }
    int liveTargets() const { return delivered_ - nullTargets_ - targetsFreed_; }
    int copiesRefused() const { return copiesRefused_; }

protected:
    bool event(QEvent* event) override;

private:
    bool deliver(QEvent* event);
    // Keeps a copy of `event` for the next turn; false when it makes no whole copy.
    bool hold(const QEvent* event);
    void deliverHeld();

    std::atomic<int> delivered_{0};
    int nullTargets_ = 0;
    int targetsFreed_ = 0;
    int copiesRefused_ = 0;
    Delivery delivery_ = Delivery::OnArrival;
    std::vector<std::unique_ptr<QEvent>> held_;
    bool turnPosted_ = false;
};
