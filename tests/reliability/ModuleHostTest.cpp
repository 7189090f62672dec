/*
 * Sets up an initialised add-on for each test and, at the end, checks that the loop rests before
 * the windows are deleted, then that carriers and page content are gone, and last that releasing
 * the add-on leaves no reference. The helpers open windows and read their state through object
 * names.
 */
#include "ModuleHostTest.h"

#include <QString>

#include "EventLoop.h"
#include "hostapi/CVelmoraTabWidget.h"

void ModuleHostTest::SetUp()
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    addOn = LoadedModule::instance().factory()();
    ASSERT_NE(addOn, nullptr);
    ASSERT_EQ(addOn->Initialize(0, &host), S_OK);
}

void ModuleHostTest::TearDown()
{
    // Left alone, the loop comes to rest: no request keeps making new ones.
    settleEvents();
    const int delivered = dispatcher.delivered();
    // A further turn must deliver nothing new; a request that posts another would raise the count.
    settleEvents(1);
    EXPECT_EQ(dispatcher.delivered(), delivered) << "requests keep making requests";

    // A window already destroyed by the test reads as null here, and deleting null does nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    settleEvents();
    EXPECT_EQ(dispatcher.liveTargets(), 0) << "request carriers delivered but not freed";
    EXPECT_EQ(host.liveWidgets(), 0) << "page content outlived its window";
    if (addOn) {
        EXPECT_EQ(addOn->Release(), 0);
    }
}

QWidget* ModuleHostTest::openWindow(int kind)
{
    HRESULT result = E_FAIL;
    QWidget* window = addOn->CreateEditorWindow(kind, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_NE(window, nullptr);
    windows.emplace_back(window);
    return window;
}

QWidget* ModuleHostTest::openSettledWindow(int kind)
{
    QWidget* window = openWindow(kind);
    settleEvents();
    return window;
}

CVelmoraTabWidget* ModuleHostTest::tabBar(QWidget* window)
{
    return window->findChild<CVelmoraTabWidget*>(QStringLiteral("TabWidget"));
}

std::vector<int> ModuleHostTest::filledPages(QWidget* window)
{
    std::vector<int> pages;
    for (int n = 0; n < 6; ++n) {
        auto* placeholder = window->findChild<QWidget*>(QStringLiteral("page%1").arg(n));
        // Direct children are enough: a placeholder without any is unfilled.
        if (placeholder &&
            !placeholder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            pages.push_back(n);
    }
    return pages;
}
