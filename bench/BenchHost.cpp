/*
 * Plays the host for the benchmarks: it loads the module, initialises its add-on with the
 * component host, and answers the add-on's requests for page content. The embedded count and the
 * tab read by currentTab let callers tell when a page has arrived.
 */
#include "BenchHost.h"

#include <cstdio>
#include <cstdlib>

#include <QVariant>
#include <QWidget>

#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include <patcheditor/IEditorExtensions.h>

namespace bench {

HRESULT BenchComponentHost::EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                           bool visible)
{
    // setParent hides the widget and moves it to the parent's origin, so the position and
    // visibility must be set afterwards.
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    ++embedded_;
    return S_OK;
}

HRESULT BenchComponentHost::CreateComponent(const Guid*, int, QWidget** widget, void*, void*)
{
    *widget = makeContent_ ? makeContent_() : new QWidget;
    return S_OK;
}

namespace {

BenchHost* current = nullptr;

} // namespace

BenchHost& BenchHost::instance()
{
    if (!current)
        fail("no BenchHost");
    return *current;
}

BenchHost::BenchHost()
{
    current = this;
    if (!LoadedModule::instance().factory())
        fail(LoadedModule::instance().error().c_str());
    addOn_ = LoadedModule::instance().factory()();
    if (!addOn_ || addOn_->Initialize(0, &componentHost_) != S_OK)
        fail("the module's add-on could not be made");
}

BenchHost::~BenchHost()
{
    // Released here, while componentHost_ and dispatcher_ still exist; members are destroyed only
    // after this body.
    addOn_->Release();
    current = nullptr;
}

void settle()
{
    settleEvents(1);
}

int currentTab(QWidget* window)
{
    IEditorExtensions* extensions =
        BenchHost::instance().addOn()->GetEditorExtensions(window, nullptr);
    QVariant tab;
    // -1 stands for no readable tab and matches no page.
    if (!extensions || extensions->GetPrivateData(&tab) != S_OK)
        return -1;
    return tab.toInt();
}

void fail(const char* what)
{
    std::fprintf(stderr, "patcheditor_bench: %s\n", what);
    // Without the static destructors, which would take windows down under a live application.
    std::fflush(stdout);
    std::_Exit(2);
}

} // namespace bench
