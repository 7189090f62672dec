#pragma once

#include <QObject>
#include <QPointer>

namespace NSTabCommon {

class CTabDialog;

// Carries one deferred page request to the GUI thread. It has no parent and reaches its dialog
// only through a guarded pointer, so a request that outlives its dialog finds null and is dropped.
// It is recognised by its C++ type; it registers no class name of its own. A posted one lives
// inside the event that carries it and goes with that event: once the dispatcher has handled it,
// or when the toolkit discards it undelivered (its receiver destroyed, the application gone).
class ShowPageAction : public QObject {
public:
    explicit ShowPageAction(CTabDialog* dialog);

    // Null when the dialog has gone, or when the guard could not be made.
    QPointer<CTabDialog> dialog;
};

// [GUI thread, with an application object] Lets page requests through until the application
// object starts to go. Each dialog calls it as it is made.
void acceptShowPageRequests();

// Posts a request to show `page` of `dialog` to the host's dispatcher; it is carried out on the
// dialog's thread after this call returns. Touches none of the dialog's widgets, so any thread may
// call it. The request is dropped without a dispatcher, and from the moment the application
// object starts to go (its post-routines run) until a dialog is made under a new one: none is
// made that no event loop would deliver.
void postShowPageRequest(CTabDialog* dialog, int page);

// What the dispatcher calls for a posted request: shows page `number` of the action's dialog if
// it still exists. The event that carries the action frees it. Null or foreign objects and
// negative numbers are left alone.
void showPageCallback(QObject* object, int number);

} // namespace NSTabCommon
