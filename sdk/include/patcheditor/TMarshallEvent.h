#pragma once

#include <QEvent>

#include <patcheditor/HostExport.h>

class QObject;

// A request to run `fn(target, n)` on the GUI thread. Post it to CAppServer::s_marshallDispatcher
// with QCoreApplication::postEvent (from any thread), which owns the event from then on; the
// dispatcher calls the function once when it handles the event and leaves `target` alone: `fn`
// disposes of it.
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
