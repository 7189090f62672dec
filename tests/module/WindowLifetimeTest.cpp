/*
 * Exercises what becomes of an editor window that is closed, or whose add-on is initialised again,
 * around requests still in the queue. Opening a window, or showing a positive kind, posts a
 * request, and the component host is asked for that content when the loop delivers it. The tests
 * therefore control the order of close, deletion and settleEvents, then compare the counts kept by
 * the recording host and the dispatcher.
 */
#include <QCoreApplication>
#include <QEvent>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

// A window closed while its requests wait in the queue: the close's deferred delete is carried
// out first, as when the host closes it from inside an event handler, so the requests arrive after
// the window has gone.
TEST_F(ModuleSession, ClosedWindowDropsQueuedRequestsAndTakesItsPagesAlong)
{
    QPointer<QWidget> window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(extensionsOf(window)->SetHostFrame(&frame), S_OK);
    ASSERT_EQ(frame.attached.size(), 1u);
    ASSERT_NE(contentOf(window, 0), nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window, 3), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    const auto callsBefore = host.calls.size();
    const int deliveredBefore = dispatcher.delivered();
    // With two requests queued the count still goes from 1 to 2 and back, so a queued request
    // holds no reference on the add-on.
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);

    EXPECT_TRUE(window->close());
    // Naming the receiver and the event type deletes the window while both requests stay queued; a
    // full turn of the loop could deliver them first.
    QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(host.liveWidgets(), 0);

    settleEvents();
    // Both requests still arrive, hence plus 2, but they find no window and make no call to the
    // host.
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore + 2);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    EXPECT_EQ(host.calls.size(), callsBefore);
    EXPECT_EQ(frame.attached.size(), 1u);
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);
}

TEST_F(ModuleSession, WindowClosedBeforeTheLoopTurnsNeverAsksTheHost)
{
    QPointer<QWidget> window = openWindow(4);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ModuleSession, WindowsKeepTheComponentHostTheyWereMadeWith)
{
    QWidget* first = openWindow(1);
    RecordingComponentHost later;
    ASSERT_EQ(addOn->Initialize(0, &later), S_OK);
    QWidget* second = openWindow(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    settleEvents();
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(later.createCount(), 1);
    EXPECT_NE(contentOf(first, 0), nullptr);
    EXPECT_NE(contentOf(second, 1), nullptr);

    EXPECT_EQ(addOn->ShowEditorPage(first, 3), S_OK);
    settleEvents();
    EXPECT_EQ(host.createCount(), 2);
    EXPECT_EQ(later.createCount(), 1);
    EXPECT_NE(contentOf(first, 2), nullptr);

    // This window was made with later, a local, so it is deleted while that host still exists.
    delete second;
}

TEST_F(ModuleSession, WindowMadeBeforeInitializeChangesTabsWithoutContent)
{
    IGenericEditorPluginInterface* early = newAddOn();
    ASSERT_NE(early, nullptr);
    QWidget* window = keep(early->CreateEditorWindow(3, nullptr));
    ASSERT_NE(window, nullptr);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    EXPECT_EQ(contentOf(window, 2), nullptr);

    // Initialize afterwards reaches windows made from then on, not this one.
    ASSERT_EQ(early->Initialize(0, &host), S_OK);
    EXPECT_EQ(early->ShowEditorPage(window, 5), S_OK);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    // A kind of zero or below acts before the call returns: -1 gives tab 1 with no settling in
    // between.
    EXPECT_EQ(early->ShowEditorPage(window, -1), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);
    settleEvents();
    EXPECT_EQ(contentOf(window, 1), nullptr);
    EXPECT_EQ(contentOf(window, 4), nullptr);
    EXPECT_TRUE(host.calls.empty());

    // The window holds its add-on without a reference, so it has to go before the last Release.
    delete window;
    EXPECT_EQ(early->Release(), 0);
}

} // namespace
