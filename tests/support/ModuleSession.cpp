/*
 * Gives each test its own add-on from the loaded module and checks afterwards that nothing of it
 * is left. Windows opened through the helpers pass through keep, which lets TearDown delete those
 * still open. The counts of carriers and content are read only after the loop has settled again.
 */
#include "tests/support/ModuleSession.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "hostkit/EventLoop.h"

void ModuleSession::SetUp()
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    addOn = newAddOn();
    ASSERT_NE(addOn, nullptr);
    ASSERT_EQ(addOn->Initialize(0, &host), S_OK);
}

void ModuleSession::TearDown()
{
    // Measured while the windows still exist, since deleting them first could end a chain of
    // requests unnoticed.
    EXPECT_EQ(requestsAfterSettling(1), 0) << "requests keep making requests";

    // A window the test has already closed and deleted reads as null here, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    settleEvents();
    EXPECT_EQ(dispatcher.liveTargets(), 0) << "request carriers delivered but not freed";
    EXPECT_EQ(host.liveWidgets(), 0) << "page content outlived its window";
    // TearDown also runs when an assertion in SetUp failed, so there may be no add-on.
    if (addOn) {
        EXPECT_EQ(addOn->Release(), 0);
    }
}

IGenericEditorPluginInterface* ModuleSession::newAddOn()
{
    Ardo5Factory factory = LoadedModule::instance().factory();
    return factory ? factory() : nullptr;
}

QWidget* ModuleSession::keep(QWidget* window)
{
    windows.emplace_back(window);
    return window;
}

QWidget* ModuleSession::openWindow(int kind)
{
    HRESULT result = E_FAIL;
    QWidget* window = keep(addOn->CreateEditorWindow(kind, &result));
    EXPECT_EQ(result, S_OK);
    EXPECT_NE(window, nullptr);
    return window;
}

QWidget* ModuleSession::openSettledWindow(int kind)
{
    QWidget* window = openWindow(kind);
    settleEvents();
    return window;
}

IEditorExtensions* ModuleSession::extensionsOf(QWidget* window)
{
    return addOn->GetEditorExtensions(window, nullptr);
}

int ModuleSession::requestsAfterSettling(int rounds)
{
    settleEvents();
    // Requests already queued fall into this baseline: with 5 delivered by now and 7 after the
    // extra rounds, the result is 2.
    const int delivered = dispatcher.delivered();
    settleEvents(rounds);
    return dispatcher.delivered() - delivered;
}

void ModuleSession::showActive(QWidget* window)
{
    // Hidden, a window stays the offscreen platform's focus window, which then announces no
    // activation when it is shown again: another window takes the focus first, as when the user
    // goes elsewhere meanwhile.
    if (window->windowHandle() && window->windowHandle() == QGuiApplication::focusWindow()) {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    }
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::activeWindow(), window);
}
