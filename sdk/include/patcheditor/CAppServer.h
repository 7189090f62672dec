#pragma once

#include <QObject>

#include <patcheditor/HostExport.h>

// The host's application server. The one made on the GUI thread is the marshalling dispatcher:
// TMarshallEvents posted to it run their function on that thread, once each, with the event's
// target and number. The event and its target are valid while the dispatcher handles it; a
// dispatcher that defers delivery copies the event first (TMarshallEvent.h says how). A host makes
// it on the GUI thread, after the application object and before it opens any editor window, and
// keeps it until every window is gone.
class HOST_EXPORT CAppServer : public QObject {
    Q_OBJECT

public:
    explicit CAppServer(QObject* parent = nullptr);
    ~CAppServer() override;

    // The dispatcher for marshalled requests: set by the first CAppServer, cleared when it dies.
    // Set on the GUI thread before any window exists, read by every page request (a request made
    // while it is null is dropped).
    static QObject* s_marshallDispatcher;

protected:
    bool event(QEvent* event) override;
};
