// A host that makes a second application object after destroying its first, as a host that
// restarts its user interface in one process does. Each case makes and destroys its own.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "hostkit/PostedCarriers.h"
#include "hostkit/PostedEventOrdering.h"
#include "hostkit/RecordingComponentHost.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

int argc = 1;
char programName[] = "module_second_application_tests";
char* argv[] = {programName, nullptr};

// One application object's life: the application, its dispatcher and an add-on given the host.
struct ApplicationLife {
    ApplicationLife()
    {
        addOn = LoadedModule::instance().factory()();
        if (addOn)
            addOn->Initialize(0, &host);
    }
    ~ApplicationLife()
    {
        if (addOn)
            addOn->Release();
    }
    QApplication app{argc, argv};
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = nullptr;
};

// What assistive technology reads of a window: the tab bar as a list of six page tabs, and the
// window holding it and the page stack beside it.
void expectTheTabListIsRead(QWidget* window)
{
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(tabBarOf(window));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    EXPECT_EQ(tabs->childCount(), editorPageCount);
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->childCount(), 2) << "the page stack is not beside the tab list";
}

TEST(SecondApplication, ItsWindowsReadForAssistiveTechnologyAsUnderTheFirst)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "application " << round);
        ApplicationLife life;
        ASSERT_NE(life.addOn, nullptr);
        QWidget* window = life.addOn->CreateEditorWindow(2, nullptr);
        ASSERT_NE(window, nullptr);
        expectTheTabListIsRead(window);
        delete window;
        settleEvents();
    }
}

// A window that outlived its application: no request is queued while no application lives, and
// under the next one its pages are requested and made as before, with no new window made.
TEST(SecondApplication, AWindowThatOutlivedItsApplicationIsServedUnderTheNext)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    const PostedEventOrdering ordering;
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = LoadedModule::instance().factory()();
    ASSERT_NE(addOn, nullptr);
    addOn->Initialize(0, &host);
    QWidget* window = nullptr;
    {
        QApplication first(argc, argv);
        DispatcherProbe dispatcher;
        window = addOn->CreateEditorWindow(1, nullptr);
        ASSERT_NE(window, nullptr);
        settleEvents();
    }

    const int carriersBetween = PostedCarriers::posted();
    EXPECT_EQ(addOn->ShowEditorPage(window, 3), S_OK);
    EXPECT_EQ(PostedCarriers::posted(), carriersBetween) << "a request queued with no application";

    {
        QApplication second(argc, argv);
        DispatcherProbe dispatcher;
        EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
        settleEvents();
        EXPECT_EQ(dispatcher.delivered(), 1);
        EXPECT_EQ(tabBarOf(window)->tabId(), 3);
        EXPECT_NE(contentOf(window, 3), nullptr);
        delete window;
        settleEvents();
    }
    EXPECT_EQ(addOn->Release(), 0);
}

} // namespace
