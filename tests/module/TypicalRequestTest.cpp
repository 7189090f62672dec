/*
 * Walks through the plain case from start to end without the shared fixture: load the factory,
 * initialise an add-on, open a window of kind 4, let the loop deliver, then tear down. The window
 * comes up at its tab at once, but the component host is first called during settleEvents.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "hostkit/RecordingComponentHost.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

// The class id the host must be asked for when page 3 is filled.
const Guid outputInsertPage(0xFBAA4A47, 0x502F, 0x4D8D, 0x91, 0x9F, 0x36, 0x9E, 0x1B, 0x12, 0xD8,
                            0x50);

TEST(TypicalRequest, OpeningKindFourShowsPageThreeOnceTheLoopDelivers)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = LoadedModule::instance().factory()();
    ASSERT_NE(addOn, nullptr);
    ASSERT_EQ(addOn->Initialize(0, &host), S_OK);

    HRESULT result = E_FAIL;
    // Kinds count from 1 and tabs from 0, so kind 4 is tab 3.
    QWidget* window = addOn->CreateEditorWindow(4, &result);
    ASSERT_EQ(result, S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(host.calls.empty());
    CVelmoraTabWidget* tabBar = tabBarOf(window);
    ASSERT_NE(tabBar, nullptr);
    // It opens at its kind's tab; the content follows when the loop turns.
    EXPECT_EQ(tabBar->tabId(), 3);

    settleEvents();

    ASSERT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls[0].classId, outputInsertPage);
    QWidget* content = host.calls[0].widget;
    ASSERT_NE(content, nullptr);
    // The content must sit directly in page 3's placeholder, which also ties its lifetime to the
    // window.
    EXPECT_EQ(content->parentWidget(), placeholderOf(window, 3));
    EXPECT_EQ(content->palette().color(content->backgroundRole()), QColor(51, 51, 51));
    EXPECT_EQ(tabBar->tabId(), 3);
    EXPECT_EQ(dispatcher.liveTargets(), 0);

    // Deleting the window takes the embedded content with it, so the host has no live widget left
    // before the last reference is released.
    delete window;
    EXPECT_EQ(host.liveWidgets(), 0);
    EXPECT_EQ(addOn->Release(), 0);
}

} // namespace
