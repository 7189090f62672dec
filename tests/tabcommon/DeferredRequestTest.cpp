/*
 * Checks how a tab dialog's page requests travel: showPage or a click on a tab posts a request to
 * the dispatcher, and content is made by the host only when the loop delivers it. Tests therefore
 * assert twice, once before settleEvents, when the host must not have been called, and once after
 * it. DispatcherProbe counts deliveries and freed targets, so liveTargets() at 0 shows that no
 * request object was left behind. Other tests call showPageCallback directly, without the loop, to
 * pin down which arguments it acts on.
 */
#include <climits>
#include <memory>
#include <vector>

#include <QPointer>
#include <QTest>

#include "TabDialogFixture.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/ShowPageAction.h"

namespace {

using NSTabCommon::CTabDialog;
using NSTabCommon::ShowPageAction;
using NSTabCommon::showPageCallback;

// Turns the loop once more and says whether anything was still on its way: a settled request chain
// delivers nothing further.
bool stillDelivering(const DispatcherProbe& dispatcher)
{
    // The probe's count only grows, so the difference across one more settling is what that turn
    // delivered.
    const int before = dispatcher.delivered();
    settleEvents();
    return dispatcher.delivered() != before;
}

class DeferredPage : public TabDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeferredPage, NothingChangesDuringTheCallAndThePageIsShownOnceDelivered)
{
    const int page = GetParam();
    dialog->showPage(page);

    // Checked before the loop turns: the tab, the front page and the host must all be untouched
    // when showPage returns.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(tabBar()->tabId(), 0);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 0);
    EXPECT_TRUE(createdPages().empty());
    EXPECT_EQ(dispatcher.delivered(), 0);

    settleEvents();
    // Asserted rather than expected, because calls[0] on an empty vector would be undefined.
    ASSERT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls[0].classId, testPageClass(page));
    EXPECT_EQ(createdPages(), std::vector<int>{page});
    EXPECT_EQ(tabBar()->tabId(), page);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), page);
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_FALSE(stillDelivering(dispatcher));
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

// Page 0 is already in front at the start, so its run shows that a request for the current tab
// still makes the content; 2 and 5 also have to move the tab.
INSTANTIATE_TEST_SUITE_P(Pages, DeferredPage, ::testing::Values(0, 2, 5));

// The later choice stands: the earlier request arrives first and changes nothing, not even the
// content of its page.
TEST_F(TabDialogTest, OfTwoRequestsBeforeTheLoopTheLaterStandsAndTheEarlierMakesNothing)
{
    dialog->showPage(1);
    dialog->showPage(3);
    EXPECT_TRUE(host.calls.empty());

    settleEvents();
    // Both requests are delivered, not merged into one: with page 3 as the later choice, the
    // delivery for page 1 counts here but makes no content.
    EXPECT_EQ(dispatcher.delivered(), 2);
    EXPECT_EQ(createdPages(), (std::vector<int>{3}));
    EXPECT_EQ(tabBar()->tabId(), 3);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 3);
    EXPECT_FALSE(stillDelivering(dispatcher)) << "the tab bar and page stack keep re-requesting";
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

TEST_F(TabDialogTest, TwoRequestsForOnePageMakeItsContentOnce)
{
    dialog->showPage(4);
    dialog->showPage(4);
    settleEvents();
    // Two deliveries but one creation: the second request finds page 4 already filled.
    EXPECT_EQ(dispatcher.delivered(), 2);
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(tabBar()->tabId(), 4);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

TEST_F(TabDialogTest, RequestBeyondThePagesIsDeliveredAndChangesNothing)
{
    // 6 is the first number past the last page. The request is still posted and delivered, so it
    // is turned down on delivery and not in showPage.
    dialog->showPage(6);
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(tabBar()->tabId(), 0);
    EXPECT_TRUE(createdPages().empty());
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

TEST_F(TabDialogTest, RequestForADialogDeletedBeforeDeliveryIsDroppedAndFreed)
{
    dialog->showPage(2);
    dialog->showPage(4);
    // Both requests are still queued here. They are delivered all the same, since their receiver
    // is the dispatcher and not the dialog, and each must cope with the dialog being gone.
    dialog.reset();
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

// Each request reads the dispatcher anew: without one it is dropped, and a request made after the
// dispatcher was replaced goes to the new one.
TEST(TabDialogRequests, RequestsGoToTheDispatcherSetAtTheTimeAndWithoutOneAreDropped)
{
    // The first part needs no dispatcher at all, which is why this test builds its own host and
    // dialog.
    ASSERT_EQ(CAppServer::s_marshallDispatcher, nullptr);
    RecordingComponentHost host;
    CTabDialog dialog(6, &host, nullptr, nullptr, Qt::WindowFlags());
    for (int n = 0; n < 6; ++n)
        dialog.addPage(testPageClass(n), testPageTitle(n));

    // Dropped for good, not held back: once a dispatcher exists below, it delivers 1 request, the
    // one for page 3.
    dialog.showPage(2);
    settleEvents();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 0);

    DispatcherProbe first;
    DispatcherProbe second;
    // Creating a second probe must not displace the first, or the counts below would belong to the
    // wrong one.
    ASSERT_EQ(CAppServer::s_marshallDispatcher, &first);
    dialog.showPage(3);
    settleEvents();
    EXPECT_EQ(first.delivered(), 1);
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 3);

    CAppServer::s_marshallDispatcher = &second;
    dialog.showPage(5);
    settleEvents();
    // Still 1: the request for page 5 went to the second probe alone.
    EXPECT_EQ(first.delivered(), 1);
    EXPECT_EQ(second.delivered(), 1);
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 5);
    EXPECT_EQ(first.liveTargets() + second.liveTargets(), 0);
}

TEST_F(TabDialogTest, ActionIsParentlessAndGuardsItsDialog)
{
    ShowPageAction action(dialog.get());
    EXPECT_EQ(action.parent(), nullptr);
    EXPECT_TRUE(action.objectName().isEmpty());
    // The action has no meta-object of its own, so the toolkit's runtime type information cannot
    // tell it from a plain QObject.
    EXPECT_EQ(action.metaObject(), &QObject::staticMetaObject);
    EXPECT_EQ(action.thread(), dialog->thread());
    EXPECT_EQ(action.window, dialog.get());
    dialog.reset();
    EXPECT_TRUE(action.window.isNull());
}

// The event that carries an action frees it; the callback only shows the page.
TEST_F(TabDialogTest, CallbackShowsThePageAtOnceAndLeavesTheActionToItsOwner)
{
    ShowPageAction action(dialog.get());
    QPointer<QObject> watch = &action;
    showPageCallback(&action, 3);
    // Checked before the loop turns, since a direct call shows the page synchronously.
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(tabBar()->tabId(), 3);
    settleEvents();
    EXPECT_FALSE(watch.isNull());
}

TEST_F(TabDialogTest, CallbackForAVanishedDialogDoesNothing)
{
    ShowPageAction action(dialog.get());
    dialog.reset();
    // Page 3 is a valid number, so only the action's cleared window pointer can stop this call.
    showPageCallback(&action, 3);
    settleEvents();
    EXPECT_TRUE(host.calls.empty());
}

struct IgnoredCallbackRow {
    const char* what;
    bool isAction;
    int number;
};

// A plain QObject has the same meta-object class name as an action, so only a C++ type check
// tells them apart. None of these may show a page or delete anything.
TEST_F(TabDialogTest, CallbackLeavesNullForeignObjectsAndNegativeNumbersAlone)
{
    // Each row leaves one reason to refuse, except the negative foreign one: foreign objects come
    // with valid pages 2 and 0, and actions with a live dialog but a negative number, down to
    // INT_MIN.
    const IgnoredCallbackRow rows[] = {
        {"foreign object", false, 2},
        {"foreign object, page 0", false, 0},
        {"foreign object, negative", false, -3},
        {"action, -1", true, -1},
        {"action, -3", true, -3},
        {"action, INT_MIN", true, INT_MIN},
    };
    for (const IgnoredCallbackRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QObject> object;
        if (row.isAction)
            object = std::make_unique<ShowPageAction>(dialog.get());
        else
            object = std::make_unique<QObject>();
        // Goes null if the callback deletes the object, which the unique_ptr still owns.
        QPointer<QObject> watch = object.get();

        showPageCallback(object.get(), row.number);
        settleEvents();
        EXPECT_FALSE(watch.isNull());
        // For the page 0 row this is the telling check, as the tab is at 0 either way.
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(tabBar()->tabId(), 0);
    }

    showPageCallback(nullptr, 2);
    showPageCallback(nullptr, -3);
    settleEvents();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(tabBar()->tabId(), 0);
}

// A click changes the tab and raises its placeholder at once; the content is made only by the
// request that the click posted, once the loop delivers it, and then nothing more arrives.
TEST_F(TabDialogTest, ClickedTabGetsItsContentFromTheDeliveredRequest)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    settleEvents();
    // Showing the dialog posts no request, so the delivery counted later is the click's own.
    ASSERT_EQ(dispatcher.delivered(), 0);

    QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(3).center());
    EXPECT_EQ(tabBar()->tabId(), 3);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 3);
    EXPECT_TRUE(host.calls.empty()) << "content made inside the click's signal chain";
    EXPECT_EQ(dispatcher.delivered(), 0);

    settleEvents();
    ASSERT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls[0].classId, testPageClass(3));
    EXPECT_EQ(createdPages(), std::vector<int>{3});
    EXPECT_EQ(tabBar()->tabId(), 3);
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_FALSE(stillDelivering(dispatcher));
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    // The content was added to a window already on screen, so it has to be shown explicitly or it
    // would stay hidden.
    EXPECT_TRUE(host.calls[0].widget->isVisible());
}

TEST_F(TabDialogTest, TwoClicksBeforeTheLoopSettleOnTheLastTabAndMakeOnlyItsPage)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    settleEvents();

    QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(1).center());
    QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(4).center());
    EXPECT_TRUE(host.calls.empty());

    settleEvents();
    EXPECT_EQ(createdPages(), (std::vector<int>{4}));
    EXPECT_EQ(tabBar()->tabId(), 4);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 4);
    // One request per click; the one for tab 1 arrives when tab 4 is already current and makes
    // nothing.
    EXPECT_EQ(dispatcher.delivered(), 2);
    EXPECT_FALSE(stillDelivering(dispatcher)) << "the tab bar and page stack keep re-requesting";
}

} // namespace
