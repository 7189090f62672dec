#pragma once

#include <atomic>

#include <patcheditor/CAppServer.h>

// The validator's marshalling dispatcher, made on the GUI thread as a host makes it. It counts the
// requests it delivers, so that a check can tell a request carried over the dispatcher from work
// done some other way.
class ValidatorDispatcher final : public CAppServer {
public:
    int delivered() const { return delivered_; }

protected:
    bool event(QEvent* event) override;

private:
    std::atomic<int> delivered_{0};
};
