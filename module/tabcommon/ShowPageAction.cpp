#include "tabcommon/ShowPageAction.h"

#include <atomic>
#include <thread>

#include <QCoreApplication>

#include "tabcommon/CTabDialog.h"

namespace NSTabCommon {

namespace {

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
    page_request::post(dialog, showPageCallback, page);
}

void showPageCallback(QObject* object, int number)
{
    if (number < 0)
        return;
    if (CTabDialog* dialog = page_request::windowOf<CTabDialog>(object))
        dialog->showPageNow(number);
}

} // namespace NSTabCommon
