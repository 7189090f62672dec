#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/PostedEventOrdering.h"
#include <patcheditor/PageRequest.h>

namespace {

// A module's window as the helper sees it: the pages it was asked to show, in order.
class PageWindow : public QWidget {
public:
    std::vector<int> shown;
};

class OtherWindow : public QWidget {};

// What the dispatcher called, counted on the GUI thread.
struct Deliveries {
    int calls = 0;
    int toGoneWindows = 0;
    // Calls off the GUI thread, or with a carrier that does not live on it.
    int offThread = 0;
};
Deliveries deliveries;

// The module's function, as a module writes it.
void showRequestedPage(QObject* carrier, int page)
{
    ++deliveries.calls;
    QThread* gui = QCoreApplication::instance()->thread();
    if (QThread::currentThread() != gui || !carrier || carrier->thread() != gui)
        ++deliveries.offThread;
    if (PageWindow* window = page_request::windowOf<PageWindow>(carrier))
        window->shown.push_back(page);
    else
        ++deliveries.toGoneWindows;
}

void neverCalled(QObject*, int)
{
    ADD_FAILURE() << "a discarded request was delivered";
}

class PageRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CAppServer::s_marshallDispatcher, nullptr);
        deliveries = {};
        dispatcher = std::make_unique<DispatcherProbe>();
    }

    // Every carrier delivered is freed by then, and nothing ran off the GUI thread.
    void TearDown() override
    {
        settleEvents();
        EXPECT_EQ(dispatcher->liveTargets(), 0) << "a delivered request's carrier was not freed";
        EXPECT_EQ(deliveries.offThread, 0);
        dispatcher.reset();
    }

    std::unique_ptr<DispatcherProbe> dispatcher;
    std::unique_ptr<PageWindow> window = std::make_unique<PageWindow>();
};

TEST_F(PageRequestTest, RequestIsCarriedOutOnceTheLoopRunsNotDuringTheCall)
{
    EXPECT_TRUE(page_request::post(window.get(), showRequestedPage, 4));
    EXPECT_TRUE(page_request::post(window.get(), showRequestedPage, 0));
    EXPECT_TRUE(window->shown.empty());
    EXPECT_EQ(dispatcher->delivered(), 0);

    settleEvents();
    EXPECT_EQ(window->shown, (std::vector<int>{4, 0}));
    EXPECT_EQ(dispatcher->delivered(), 2);
}

TEST_F(PageRequestTest, RequestForAWindowClosedBeforeDeliveryFindsItGoneAndIsFreed)
{
    EXPECT_TRUE(page_request::post(window.get(), showRequestedPage, 2));
    window.reset();
    settleEvents();
    EXPECT_EQ(dispatcher->delivered(), 1);
    EXPECT_EQ(deliveries.calls, 1);
    EXPECT_EQ(deliveries.toGoneWindows, 1);
}

// Each post reads the dispatcher anew: without one nothing is made or queued.
TEST_F(PageRequestTest, WithoutADispatcherOrAWindowNothingIsPosted)
{
    dispatcher.reset();
    EXPECT_FALSE(page_request::post(window.get(), showRequestedPage, 1));
    dispatcher = std::make_unique<DispatcherProbe>();
    EXPECT_FALSE(page_request::post(static_cast<PageWindow*>(nullptr), showRequestedPage, 1));
    settleEvents();
    EXPECT_EQ(dispatcher->delivered(), 0);
    EXPECT_EQ(deliveries.calls, 0);
    EXPECT_TRUE(window->shown.empty());
}

// The case that a carrier freed by the module's function would leak: the toolkit deletes the event
// without delivering it when its dispatcher goes, and the carrier goes with it.
TEST_F(PageRequestTest, RequestDiscardedUndeliveredFreesItsCarrierWithoutACall)
{
    auto* event = new page_request::Event<PageWindow>(window.get(), neverCalled, 3);
    const QPointer<QObject> carrier = event->target();
    ASSERT_FALSE(carrier.isNull());
    QCoreApplication::postEvent(dispatcher.get(), event);
    dispatcher.reset();
    EXPECT_TRUE(carrier.isNull()) << "the discarded request's carrier outlived it";
    dispatcher = std::make_unique<DispatcherProbe>();
    settleEvents();
    EXPECT_TRUE(window->shown.empty());
}

TEST_F(PageRequestTest, OnlyACarrierOfThatWindowTypeGivesAWindowBack)
{
    page_request::Carrier<PageWindow> carrier(window.get());
    EXPECT_EQ(carrier.parent(), nullptr);
    EXPECT_EQ(carrier.metaObject(), &QObject::staticMetaObject);
    EXPECT_EQ(page_request::windowOf<PageWindow>(&carrier), window.get());

    QObject foreign;
    OtherWindow other;
    page_request::Carrier<OtherWindow> otherCarrier(&other);
    EXPECT_EQ(page_request::windowOf<PageWindow>(&foreign), nullptr);
    EXPECT_EQ(page_request::windowOf<PageWindow>(nullptr), nullptr);
    EXPECT_EQ(page_request::windowOf<PageWindow>(&otherCarrier), nullptr);
}

// The gate is closed until it is opened: a request made before from another thread drops during
// the call, with nothing made; one made on the window's own thread, where the application lives,
// opens it (a window that outlived one application is asked for pages under the next). Once open
// it posts as post does. (Its closing, at the application's exit, is proved on the module:
// tests/module/ApplicationExitTest.cpp.)
class GatedWindow : public PageWindow {};

void showGatedPage(QObject* carrier, int page)
{
    ++deliveries.calls;
    if (GatedWindow* window = page_request::windowOf<GatedWindow>(carrier))
        window->shown.push_back(page);
}

TEST_F(PageRequestTest, ExitGateDropsRequestsFromOtherThreadsUntilOpenedOnTheWindowsThread)
{
    using Gate = page_request::ExitGate<GatedWindow>;
    GatedWindow gated;
    bool postedFromWorker = true;
    std::thread([&] { postedFromWorker = Gate::post(&gated, showGatedPage, 1); }).join();
    EXPECT_FALSE(postedFromWorker);
    EXPECT_FALSE(Gate::isOpen());
    settleEvents();
    EXPECT_EQ(dispatcher->delivered(), 0);

    EXPECT_TRUE(Gate::post(&gated, showGatedPage, 5));
    EXPECT_TRUE(Gate::isOpen());
    Gate::open();
    std::thread([&] { postedFromWorker = Gate::post(&gated, showGatedPage, 2); }).join();
    EXPECT_TRUE(postedFromWorker);
    EXPECT_TRUE(gated.shown.empty());
    settleEvents();
    EXPECT_EQ(dispatcher->delivered(), 2);
    EXPECT_EQ(gated.shown, (std::vector<int>{5, 2}));
    EXPECT_FALSE(Gate::post(static_cast<GatedWindow*>(nullptr), showGatedPage, 1));
}

// A host dispatcher that keeps a copy of each request it is given and delivers the copies later,
// after the originals (delivered first) are gone: a copy made from the event's parts finds no
// carrier and does nothing, with no read of the carrier that went (AddressSanitizer tells); one
// made by clone() owns a carrier of its own and carries the request out once more. The choice
// number travels in both.
class CopyingDispatcher : public QObject {
public:
    enum class Copy { FromParts, Clone };
    CopyingDispatcher(QObject* dispatcher, Copy how) : how(how)
    {
        dispatcher->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != TMarshallEvent::eventType())
            return false;
        auto* request = static_cast<TMarshallEvent*>(event);
        if (how == Copy::Clone)
            kept.emplace_back(static_cast<TMarshallEvent*>(request->clone()));
        else
            kept.push_back(std::make_unique<TMarshallEvent>(request->target(), request->function(),
                                                            request->number()));
        return false;
    }

    // Delivers the copies kept, as the host's dispatcher does, and frees them.
    void deliverCopies()
    {
        for (const std::unique_ptr<TMarshallEvent>& copy : kept) {
            ASSERT_NE(copy, nullptr);
            copy->function()(copy->target(), copy->number());
        }
        kept.clear();
    }

private:
    const Copy how;
    std::vector<std::unique_ptr<TMarshallEvent>> kept;
};

std::uint64_t deliveredChoice = 0;

void showRequestedPageWithChoice(QObject* target, int page)
{
    const auto* carrier = page_request::carrierOf<PageWindow>(target);
    if (!carrier) {
        // Nothing of the target may be read: it may be the address of a carrier that has gone.
        ++deliveries.calls;
        ++deliveries.toGoneWindows;
        return;
    }
    deliveredChoice = carrier->choice;
    showRequestedPage(target, page);
}

TEST_F(PageRequestTest, ACopyFromTheEventsPartsDeliveredLaterDoesNothing)
{
    CopyingDispatcher copying(dispatcher.get(), CopyingDispatcher::Copy::FromParts);
    EXPECT_TRUE(page_request::post(window.get(), showRequestedPageWithChoice, 3, 7));
    settleEvents();
    copying.deliverCopies();
    EXPECT_EQ(deliveries.calls, 2);
    EXPECT_EQ(window->shown, std::vector<int>{3});
    EXPECT_EQ(deliveries.toGoneWindows, 1) << "the copy found something at the carrier's address";
}

TEST_F(PageRequestTest, ACloneCarriesTheRequestOutWithACarrierOfItsOwn)
{
    CopyingDispatcher copying(dispatcher.get(), CopyingDispatcher::Copy::Clone);
    EXPECT_TRUE(page_request::post(window.get(), showRequestedPageWithChoice, 4, 9));
    settleEvents();
    copying.deliverCopies();
    EXPECT_EQ(window->shown, (std::vector<int>{4, 4}));
    EXPECT_EQ(deliveredChoice, 9u);
    EXPECT_EQ(deliveries.toGoneWindows, 0);
}

// Posted from plain threads that have ended before the loop runs: every request is delivered on
// the GUI thread with its carrier living there, and every carrier is freed (checked on tear-down).
TEST_F(PageRequestTest, RequestsFromEndedWorkerThreadsAreCarriedOutOnTheGuiThread)
{
    const PostedEventOrdering ordering;
    constexpr int threadCount = 4;
    constexpr int requestsPerThread = 100;
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    PageWindow* target = window.get();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([target, t, &refused] {
            for (int i = 0; i < requestsPerThread; ++i) {
                if (!page_request::post(target, showRequestedPage, t))
                    ++refused;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(refused.load(), 0);
    EXPECT_TRUE(window->shown.empty());

    settleEvents();
    EXPECT_EQ(dispatcher->delivered(), threadCount * requestsPerThread);
    EXPECT_EQ(window->shown.size(), std::size_t(threadCount * requestsPerThread));
    EXPECT_EQ(deliveries.toGoneWindows, 0);
}

} // namespace
