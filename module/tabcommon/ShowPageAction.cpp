#include "tabcommon/ShowPageAction.h"

#include <atomic>
#include <memory>
#include <new>
#include <thread>

#include <QCoreApplication>

#include "tabcommon/CTabDialog.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>

namespace NSTabCommon {

namespace {

// A posted request that owns its carrier. The toolkit deletes every posted event exactly once,
// after delivery or when it discards it, so the carrier can be reached as long as its event can
// and not a moment longer, whatever thread made it and whichever post-routines run first. The
// host's dispatcher sees a TMarshallEvent and nothing else.
class ShowPageEvent final : public TMarshallEvent {
public:
    // The base keeps only the carrier's address, made before the carrier itself.
    ShowPageEvent(CTabDialog* dialog, int page)
        : TMarshallEvent(&action, showPageCallback, page), action(dialog)
    {
        // Deleted on the dialog's thread with its event, the carrier belongs there; it then
        // keeps nothing of a calling thread that may end before it.
        if (action.thread() != dialog->thread())
            action.moveToThread(dialog->thread());
    }

private:
    ShowPageAction action;
};

// Whether requests are taken. Dialogs open the gate as they are made, on the GUI thread and under
// an application object; the application's destructor closes it (a post-routine) before it
// discards the events still queued. So no request is posted into a queue that nothing would ever
// deliver or free, and a worker that calls during the exit or after it finds the gate closed. A
// dialog made while the application goes opens it again, and its post-routine runs in the same
// destruction, still before the queue is discarded.
std::atomic<bool> accepting{false};
// Posts between the gate and the toolkit's queue; the gate waits for them as it closes.
std::atomic<int> postsUnderWay{0};

void stopAccepting()
{
    accepting = false;
    while (postsUnderWay.load() != 0)
        std::this_thread::yield();
}

// Counts a post under way for as long as it lives.
class PostUnderWay {
public:
    PostUnderWay() { ++postsUnderWay; }
    ~PostUnderWay() { --postsUnderWay; }
    PostUnderWay(const PostUnderWay&) = delete;
    PostUnderWay& operator=(const PostUnderWay&) = delete;
};

} // namespace

ShowPageAction::ShowPageAction(CTabDialog* target)
{
    try {
        dialog = target;
    } catch (...) {
        dialog.clear();
    }
}

void acceptShowPageRequests()
{
    if (accepting.load() || !QCoreApplication::instance())
        return;
    // Without its post-routine the gate stays closed: requests are dropped, none is lost.
    try {
        qAddPostRoutine(&stopAccepting);
    } catch (...) {
        return;
    }
    accepting = true;
}

void postShowPageRequest(CTabDialog* dialog, int page)
{
    // Counted before the gate is read: a gate that closes after the read waits for this post.
    const PostUnderWay underWay;
    if (!accepting.load())
        return;
    QObject* dispatcher = CAppServer::s_marshallDispatcher;
    if (!dispatcher)
        return;
    std::unique_ptr<ShowPageEvent> event(new (std::nothrow) ShowPageEvent(dialog, page));
    if (!event)
        return;
    QCoreApplication::postEvent(dispatcher, event.release());
}

void showPageCallback(QObject* object, int number)
{
    if (number < 0)
        return;
    auto* action = dynamic_cast<ShowPageAction*>(object);
    if (!action)
        return;
    if (CTabDialog* dialog = action->dialog)
        dialog->showPageNow(number);
}

} // namespace NSTabCommon
