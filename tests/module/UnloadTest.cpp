// A host that unloads the module while its work is still queued: the last Release, dlclose, and
// only then the loop turns. A program of its own, since it loads and unloads the module itself
// and each case leaves the process with the module unloaded.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "hostkit/RecordingComponentHost.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// The module loaded by this host alone, with the factory's add-on initialised.
class UnloadedModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = dlopen(LoadedModule::path(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto factory = reinterpret_cast<Ardo5Factory>(dlsym(handle, "ardo5_factory"));
        ASSERT_NE(factory, nullptr) << dlerror();
        addOn = factory();
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->Initialize(0, &host), S_OK);
    }

    // The host lets go of the module: its last reference, then dlclose.
    void unload()
    {
        EXPECT_EQ(addOn->Release(), 0);
        EXPECT_EQ(dlclose(handle), 0) << dlerror();
    }

    static bool stillMapped()
    {
        void* again = dlopen(LoadedModule::path(), RTLD_NOW | RTLD_NOLOAD);
        if (again)
            dlclose(again);
        return again != nullptr;
    }

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    void* handle = nullptr;
    IGenericEditorPluginInterface* addOn = nullptr;
};

TEST_F(UnloadedModule, RequestAndDeletionQueuedAtUnloadRunWhenTheLoopTurns)
{
    QPointer<QWidget> closed = addOn->CreateEditorWindow(1, nullptr);
    ASSERT_NE(closed, nullptr);
    settleEvents();
    EXPECT_TRUE(closed->close());                                      // its deletion is queued
    QPointer<QWidget> waiting = addOn->CreateEditorWindow(4, nullptr); // its request is queued
    ASSERT_NE(waiting, nullptr);

    unload();
    EXPECT_TRUE(stillMapped());
    settleEvents();

    EXPECT_TRUE(closed.isNull());
    ASSERT_FALSE(waiting.isNull());
    EXPECT_EQ(tabBarOf(waiting)->tabId(), 3);
    EXPECT_NE(contentOf(waiting, 3), nullptr);
    delete waiting.data();
    EXPECT_EQ(host.liveWidgets(), 0);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

// Requests still queued when the application exits, with the module unloaded before: their
// carriers are freed as the application goes. Whether anything leaked is LeakSanitizer's verdict
// at the end of this program (asan preset); every build checks that the exit runs cleanly.
TEST_F(UnloadedModule, RequestsQueuedAtExitAreFreedAsTheApplicationGoes)
{
    QWidget* window = addOn->CreateEditorWindow(2, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, 6), S_OK);
    delete window;

    unload();
    EXPECT_TRUE(stillMapped());
    EXPECT_EQ(dispatcher.delivered(), 0);
}

} // namespace
