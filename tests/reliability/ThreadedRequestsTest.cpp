// Page requests from plain threads against windows that the GUI thread keeps closing and
// reopening: every request is answered, every carrier freed, and no request reaches a window that
// was closed after it was posted.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "RunLength.h"
#include "hostkit/EventLoop.h"
#include "hostkit/PostedEventOrdering.h"
#include "tests/support/ModuleSession.h"

namespace {

constexpr int threadCount = 8;
constexpr int slotCount = 3;
// A thread posts this many requests per turn of the GUI thread at most, so that windows close and
// reopen all through the run.
constexpr int requestsPerTurn = 20;

// A window the threads may send requests to. A thread holds `lock` shared while it calls into the
// window; the GUI thread holds it exclusively while it swaps the window, so it deletes a window
// only once no thread is inside a call on it.
struct WindowSlot {
    std::shared_mutex lock;
    QWidget* window = nullptr;
};

using ThreadedRequests = ModuleSession;

TEST_F(ThreadedRequests, RequestsFromEightThreadsWhileWindowsCloseAndReopen)
{
    const int requestsPerThread = runLength(2000, 20000);
    PostedEventOrdering ordering;
    WindowSlot windowSlots[slotCount];
    std::set<const QWidget*> livePlaceholders;
    int windowsOpened = 0;

    auto remember = [&](QWidget* window, bool live) {
        for (int n = 0; n < 6; ++n) {
            const QWidget* page = placeholderOf(window, n);
            ASSERT_NE(page, nullptr);
            if (live)
                livePlaceholders.insert(page);
            else
                livePlaceholders.erase(page);
        }
    };
    auto reopen = [&](WindowSlot& slot, int kind) {
        QWidget* old = nullptr;
        HRESULT result = E_FAIL;
        {
            std::unique_lock<std::shared_mutex> exclusive(slot.lock);
            old = slot.window;
            slot.window = addOn->CreateEditorWindow(kind, &result);
        }
        ASSERT_EQ(result, S_OK);
        ++windowsOpened;
        remember(slot.window, true);
        if (old) {
            remember(old, false);
            // Destructive close, completed before the loop delivers anything else.
            old->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Every page content made so far went into a placeholder of a window open at that moment.
    std::size_t callsChecked = 0;
    auto checkContentWentToLiveWindows = [&] {
        for (; callsChecked < host.calls.size(); ++callsChecked) {
            const RecordingComponentHost::Call& call = host.calls[callsChecked];
            if (call.op == RecordingComponentHost::Op::Embed) {
                ASSERT_EQ(livePlaceholders.count(call.page), 1u)
                    << "a request was carried out on a closed window";
            }
        }
    };

    for (int s = 0; s < slotCount; ++s)
        reopen(windowSlots[s], s + 1);

    std::atomic<int> turn{0};
    std::atomic<int> threadsRunning{threadCount};
    std::atomic<int> posted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::minstd_rand random(t + 1);
            for (int i = 0; i < requestsPerThread; ++i) {
                while (turn.load() < i / requestsPerTurn)
                    std::this_thread::yield();
                WindowSlot& slot = windowSlots[random() % slotCount];
                // Kinds 1 to 6 name pages; 7 and 9 are dropped on arrival.
                const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 9};
                const int kind = kinds[random() % 8];
                std::shared_lock<std::shared_mutex> shared(slot.lock);
                if (addOn->ShowEditorPage(slot.window, kind) != S_OK)
                    ++refused;
                ++posted;
            }
            --threadsRunning;
        });
    }

    for (int n = 0; threadsRunning.load() > 0; n = ++turn) {
        settleEvents(1);
        checkContentWentToLiveWindows();
        reopen(windowSlots[n % slotCount], n % 6 + 1);
    }
    for (std::thread& thread : threads)
        thread.join();
    settleEvents();
    checkContentWentToLiveWindows();
    for (WindowSlot& slot : windowSlots) {
        remember(slot.window, false);
        delete slot.window;
    }
    settleEvents();

    EXPECT_EQ(posted.load(), threadCount * requestsPerThread);
    EXPECT_EQ(refused.load(), 0);
    // Each window's opening request, every thread's request, and the requests that tab changes
    // make: all delivered, and (checked at the end of the test) every carrier freed.
    EXPECT_GE(dispatcher.delivered(), posted.load() + windowsOpened);
    std::printf("%d threads posted %d requests; %d windows opened and closed meanwhile; "
                "%d requests delivered, %d page contents made\n",
                threadCount, posted.load(), windowsOpened, dispatcher.delivered(),
                host.createCount());
    RecordProperty("requests_posted", posted.load());
    RecordProperty("windows_opened", windowsOpened);
}

} // namespace
