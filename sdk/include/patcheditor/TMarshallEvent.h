#pragma once

#include <QEvent>

#include <patcheditor/HostExport.h>

class QObject;

// A request to run `fn(target, n)` on the GUI thread. Post it to CAppServer::s_marshallDispatcher
// with QCoreApplication::postEvent (from any thread), which owns the event from then on; the
// dispatcher calls the function once when it handles the event, and neither it nor this class
// frees `target`. An event that is never delivered is deleted without a call: one still queued when
// the dispatcher is destroyed or when the application object goes (the toolkit discards its
// queue). So a target that only `fn` frees leaks then; own it otherwise, as PageRequest.h does by
// keeping the target inside an event class derived from this one.
//
// How long a request is valid: the event and its target live until the toolkit deletes the event,
// right after the dispatcher has handled it. A dispatcher that defers a request keeps a copy:
// clone() (a request from PageRequest.h copies its target with it), or a new event made from
// target(), function() and number(), whose target may have gone by the time it is delivered: the
// function it calls must then recognise the target without reading it (PageRequest.h's
// functions do).
class HOST_EXPORT TMarshallEvent : public QEvent {
public:
    using Function = void (*)(QObject*, int);

    TMarshallEvent(QObject* target, Function fn, int n);
    ~TMarshallEvent() override;

    static QEvent::Type eventType();

    QObject* target() const { return target_; }
    Function function() const { return fn_; }
    int number() const { return n_; }

private:
    QObject* target_;
    Function fn_;
    int n_;
};
