#pragma once

#include <QObject>
#include <QPointer>

namespace NSTabCommon {

class CTabDialog;

// Carries one deferred page request to the GUI thread. It has no parent and reaches its dialog
// only through a guarded pointer, so a request that outlives its dialog finds null and is dropped.
// It is recognised by its C++ type; it registers no class name of its own. Every carrier alive is
// listed, so that those of requests still queued when the application exits, which are never
// delivered, are deleted then (by a post-routine of the application) instead of lost.
class ShowPageAction : public QObject {
public:
    explicit ShowPageAction(CTabDialog* dialog);
    ~ShowPageAction() override;

    // Null when the dialog has gone, or when the guard could not be made.
    QPointer<CTabDialog> dialog;

private:
    static void deleteAllAlive();

    // The list of carriers alive, linked through the carriers themselves so that joining it
    // cannot fail; guarded by a lock, as carriers are made on any thread.
    ShowPageAction* previousAlive = nullptr;
    ShowPageAction* nextAlive = nullptr;
};

// Posts a request to show `page` of `dialog` to the host's dispatcher; it is carried out on the
// dialog's thread after this call returns. Without a dispatcher the request is dropped. Touches
// none of the dialog's widgets, so any thread may call it.
void postShowPageRequest(CTabDialog* dialog, int page);

// What the dispatcher calls for a posted request: shows page `number` of the action's dialog if
// it still exists, then schedules the action's deletion. Null or foreign objects and negative
// numbers are left alone.
void showPageCallback(QObject* object, int number);

} // namespace NSTabCommon
