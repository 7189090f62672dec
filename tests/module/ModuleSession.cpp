/*
 * Runs one session with the module around each test: the add-on is made and initialised before the
 * body, and afterwards the windows, the pending events and the add-on go in that order. The
 * helpers open windows through that add-on and find their tab bar and pages by object name.
 */
#include "ModuleSession.h"

#include "EventLoop.h"
#include "hostapi/CVelmoraTabWidget.h"

void ModuleSession::SetUp()
{
    addOn = newAddOn();
    ASSERT_NE(addOn, nullptr) << LoadedModule::instance().error();
    ASSERT_EQ(addOn->Initialize(0, &host), S_OK);
}

void ModuleSession::TearDown()
{
    // A window the test has already deleted reads as null here, and deleting null does nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // Requests may still be queued, so the targets are counted only after the loop has drained.
    settleEvents();
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    if (addOn) {
        // Zero means that no reference taken during the test is still held.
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

QWidget* ModuleSession::open(int kind)
{
    return keep(addOn->CreateEditorWindow(kind, nullptr));
}

QWidget* ModuleSession::openSettled(int kind)
{
    QWidget* window = open(kind);
    settleEvents();
    return window;
}

IEditorExtensions* ModuleSession::extensionsOf(QWidget* window)
{
    return addOn->GetEditorExtensions(window, nullptr);
}

CVelmoraTabWidget* ModuleSession::tabBarOf(QWidget* window)
{
    return window->findChild<CVelmoraTabWidget*>(QStringLiteral("TabWidget"));
}

QWidget* ModuleSession::contentOf(QWidget* window, int page)
{
    auto* placeholder = window->findChild<QWidget*>(QStringLiteral("page%1").arg(page));
    if (!placeholder)
        return nullptr;
    return placeholder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}
