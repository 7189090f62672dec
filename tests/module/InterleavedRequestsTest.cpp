#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

// Requests and tab changes that overlap before the loop turns: each request is carried out by
// itself when it arrives, and once the last has been the window rests.
namespace {

TEST_F(ModuleSession, TwoRequestsForOnePageAreBothDeliveredAndFillItOnce)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    const int deliveredBefore = dispatcher.delivered();
    const int createsBefore = host.createCount();

    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    settleEvents();

    EXPECT_EQ(dispatcher.delivered() - deliveredBefore, 2);
    EXPECT_EQ(host.createCount(), createsBefore + 1);
    EXPECT_EQ(tabBarOf(window)->tabId(), 3);
    EXPECT_NE(contentOf(window, 3), nullptr);
}

// A page shown now while an earlier request is still queued: the queued one is carried out when
// it arrives, and the window then rests there; tab changes send no requests back and forth.
TEST_F(ModuleSession, ImmediatePageWhileARequestWaitsSettlesOnTheLaterOne)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, -1), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    EXPECT_NE(contentOf(window, 1), nullptr);
    EXPECT_NE(contentOf(window, 4), nullptr);
}

// A host restores a window's tab right after opening it, before the opening request arrives. The
// opening page is shown when its request comes; the restored tab's own request comes after it and
// wins, and then nothing more moves.
TEST_F(ModuleSession, TabRestoredRightAfterOpeningIsWhereTheWindowSettles)
{
    QWidget* window = openWindow(1);
    ASSERT_NE(window, nullptr);
    const QVariant saved(4);
    EXPECT_EQ(extensionsOf(window)->SetPrivateData(&saved), S_OK);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    EXPECT_NE(contentOf(window, 4), nullptr);
}

} // namespace
