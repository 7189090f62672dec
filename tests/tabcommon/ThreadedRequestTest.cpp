#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "TabDialogFixture.h"
#include "hostkit/PostedEventOrdering.h"

namespace {

using NSTabCommon::CTabDialog;

constexpr int threadCount = 4;
constexpr int requestsPerThread = 250;
constexpr int requestCount = threadCount * requestsPerThread;

// Runs post(thread, i) requestsPerThread times on each of threadCount plain threads, which have no
// event loop of their own. With `turnLoop` this thread turns the event loop until they are done;
// without, their requests are all still queued afterwards.
void postFromPlainThreads(const std::function<void(int, int)>& post, bool turnLoop = true)
{
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&post, &finished, t] {
            for (int i = 0; i < requestsPerThread; ++i)
                post(t, i);
            finished.fetch_add(1);
        });
    }
    while (turnLoop && finished.load() < threadCount)
        settleEvents(1);
    for (std::thread& thread : threads)
        thread.join();
}

std::unique_ptr<CTabDialog> sixPageDialog(IComponentHost* host)
{
    auto dialog = std::make_unique<CTabDialog>(6, host, nullptr, nullptr, Qt::WindowFlags());
    for (int n = 0; n < 6; ++n)
        dialog->addPage(testPageClass(n), testPageTitle(n));
    return dialog;
}

std::vector<Guid> createdClasses(const RecordingComponentHost& host)
{
    std::vector<Guid> classes;
    for (const RecordingComponentHost::Call& call : host.calls) {
        if (call.op == RecordingComponentHost::Op::Create)
            classes.push_back(call.classId);
    }
    return classes;
}

// Each page is made at most once, and only on a visit that was the latest choice when it arrived.
void expectEachPageMadeAtMostOnce(const RecordingComponentHost& host)
{
    const std::vector<Guid> classes = createdClasses(host);
    EXPECT_GE(classes.size(), 1u);
    for (int n = 0; n < 6; ++n)
        EXPECT_LE(std::count(classes.begin(), classes.end(), testPageClass(n)), 1) << n;
}

// The carriers are made on the posting threads; they must still be freed, by the GUI thread. The
// choice made last is some thread's last request, where the dialog comes to rest, its page made.
TEST(TabDialogThreads, RequestsFromPlainThreadsAreAllDeliveredFreedAndEndOnALastOne)
{
    const PostedEventOrdering ordering;
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    std::unique_ptr<CTabDialog> dialog = sixPageDialog(&host);

    const auto pageAsked = [](int t, int i) { return (t + i) % 6; };
    postFromPlainThreads([&](int t, int i) { dialog->showPage(pageAsked(t, i)); });
    settleEvents();

    EXPECT_EQ(dispatcher.delivered(), requestCount);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    expectEachPageMadeAtMostOnce(host);
    std::vector<int> lastAsked;
    for (int t = 0; t < threadCount; ++t)
        lastAsked.push_back(pageAsked(t, requestsPerThread - 1));
    const int shown = CTabDialogPeer(*dialog).tabBar()->tabId();
    EXPECT_NE(std::find(lastAsked.begin(), lastAsked.end(), shown), lastAsked.end()) << shown;
    EXPECT_TRUE(CTabDialogPeer(*dialog).pageInfo(shown)->created);
}

// Requests still queued when their dialog goes are dropped; those of the other dialog are carried
// out; every carrier is freed either way. The second round is posted while the loop stands still,
// so all of it is still queued when the dialog is deleted.
TEST(TabDialogThreads, RequestsForADialogDeletedWhileQueuedAreDroppedAndFreed)
{
    const PostedEventOrdering ordering;
    DispatcherProbe dispatcher;
    RecordingComponentHost keptHost;
    RecordingComponentHost deletedHost;
    std::unique_ptr<CTabDialog> kept = sixPageDialog(&keptHost);
    std::unique_ptr<CTabDialog> deleted = sixPageDialog(&deletedHost);
    CTabDialog* const keptDialog = kept.get();
    CTabDialog* const deletedDialog = deleted.get();

    postFromPlainThreads([keptDialog, deletedDialog](int t, int i) {
        (t % 2 ? keptDialog : deletedDialog)->showPage(i % 6);
    });
    postFromPlainThreads([deletedDialog](int, int i) { deletedDialog->showPage(i % 6); }, false);
    ASSERT_LE(dispatcher.delivered(), requestCount) << "the second round must still be queued";
    deleted.reset();
    const std::size_t deletedCalls = deletedHost.calls.size();
    settleEvents();

    EXPECT_EQ(dispatcher.delivered(), 2 * requestCount);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    EXPECT_EQ(deletedHost.calls.size(), deletedCalls) << "a request reached a deleted dialog";
    EXPECT_EQ(deletedHost.liveWidgets(), 0);
    expectEachPageMadeAtMostOnce(keptHost);
}

} // namespace
