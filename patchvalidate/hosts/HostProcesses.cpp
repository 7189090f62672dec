#include "patchvalidate/hosts/HostProcesses.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <thread>

#include <QAccessible>
#include <QApplication>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/PostedCarriers.h"
#include "hostkit/PostingWorkers.h"
#include "hostkit/RecordingComponentHost.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckProcess.h"
#include "patchvalidate/CrashCause.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/ReportChannel.h"
#include "session/ModuleCatalogue.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Qt's application constructors take argc by reference and keep using argc and argv for as long as
// the application lives, so these have static storage. The name is a writable array because argv
// holds non-const pointers.
int argc = 1;
char programName[] = "patchvalidate";
char* argv[] = {programName, nullptr};

// The workers' calls apiece before the application goes, and as many after.
constexpr int callsEachSide = 300;
constexpr int workerCount = 4;

// Gives back an initialized add-on that the caller must Release. The host may be null, as
// withoutQApplication passes it.
IGenericEditorPluginInterface* makeAddOn(const ModuleUnderCheck& module, IComponentHost* host)
{
    // Comes first, since the factory is of use only when the module loaded.
    check(module.error().empty(), module.error());
    IGenericEditorPluginInterface* addOn = module.factory()();
    check(addOn, "ardo5_factory returned null");
    check(addOn->Initialize(0, host) == S_OK, "Initialize did not answer S_OK");
    return addOn;
}

void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int kindCount(IGenericEditorPluginInterface* addOn)
{
    const int kinds = addOn->GetEditorCount(nullptr);
    check(kinds >= 1, "GetEditorCount gave " + std::to_string(kinds) + ", expected 1 or more");
    return kinds;
}

// A window for kind 1, once the loop has turned.
QWidget* firstWindow(IGenericEditorPluginInterface* addOn)
{
    QWidget* window = addOn->CreateEditorWindow(1, nullptr);
    check(window, "CreateEditorWindow(1) gave no window");
    settleEvents(1);
    return window;
}

// Workers ask a window for pages while the GUI thread destroys the application object, as a host
// does on exit. The window lives on. Every call answers S_OK, none makes a carrier once the
// application has gone, and no carrier is left.
void exitWithWorkersPosting(const std::string& modulePath)
{
    offscreenUnlessChosen();
    auto application = std::make_unique<QApplication>(argc, argv);
    auto dispatcher = std::make_unique<DispatcherProbe>();
    ModuleUnderCheck module(modulePath);
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = makeAddOn(module, &host);
    const int kinds = kindCount(addOn);
    QWidget* window = firstWindow(addOn);

    PostingWorkers workers(addOn, window, workerCount, kinds);
    while (workers.callsBefore() < callsEachSide * workerCount)
        settleEvents(1);
    addOn->ShowEditorPage(window, kinds);
    application.reset();
    const int postedAtExit = PostedCarriers::posted();
    workers.applicationGone();
    const HRESULT afterwards = addOn->ShowEditorPage(window, 1);
    while (workers.callsAfter() < callsEachSide * workerCount)
        std::this_thread::yield();
    workers.stop();

    check(afterwards == S_OK, "ShowEditorPage(window, 1) on the GUI thread once the application "
                              "had gone answered " +
                                  hresultText(afterwards) + ", expected S_OK");
    check(workers.refused() == 0, std::to_string(workers.refused()) +
                                      " of the workers' ShowEditorPage calls did not answer S_OK");
    const int madeAfter = PostedCarriers::posted() - postedAtExit;
    check(madeAfter == 0, std::to_string(madeAfter) + " requests made after the application had "
                                                      "gone posted a carrier, expected none");
    const int left = PostedCarriers::alive();
    check(left == 0, std::to_string(left) + " of " + std::to_string(PostedCarriers::posted()) +
                         " request carriers outlive the application, expected none");
    delete window;
    check(addOn->Release() == 0, "the last Release did not answer 0");
}

// Descriptors work without one; CreateEditorWindow gives null and E_FAIL instead of ending the
// process.
void withoutQApplication(const std::string& application, const std::string& modulePath)
{
    std::unique_ptr<QCoreApplication> app;
    if (application == "core") {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else if (application == "gui") {
        offscreenUnlessChosen();
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    ModuleUnderCheck module(modulePath);
    IGenericEditorPluginInterface* addOn = makeAddOn(module, nullptr);
    const int kinds = kindCount(addOn);
    for (int kind = 1; kind <= kinds; ++kind) {
        HRESULT result = E_FAIL;
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, &result);
        check(descriptor && result == S_OK, "CreateEditorDescriptor(" + std::to_string(kind) +
                                                ") gave no descriptor, or " + hresultText(result) +
                                                " where S_OK was expected");
        check(addOn->ReleaseEditorDescriptor(descriptor) == S_OK,
              "ReleaseEditorDescriptor did not answer S_OK");
    }
    for (int kind = 1; kind <= kinds; ++kind) {
        HRESULT result = S_OK;
        QWidget* window = addOn->CreateEditorWindow(kind, &result);
        check(!window && result == E_FAIL, "CreateEditorWindow(" + std::to_string(kind) +
                                               ") gave " + (window ? "a window" : "null") +
                                               " and " + hresultText(result) +
                                               ", expected null and E_FAIL");
    }
    check(!addOn->CreateEditorWindow(1, nullptr),
          "CreateEditorWindow(1, null) gave a window, expected null");
    check(addOn->Release() == 0, "the last Release did not answer 0");
}

// An application, a window, everything destroyed, then a second application and a window: under
// each, the window's host tab bar reads through QAccessible as a page tab list with one page tab
// per tab, as assistive technology reads it. A window without a host tab bar has nothing to read.
void secondApplication(const std::string& modulePath)
{
    offscreenUnlessChosen();
    ModuleUnderCheck module(modulePath);
    for (const char* which : {"the first application", "a second application"}) {
        auto application = std::make_unique<QApplication>(argc, argv);
        QAccessible::setActive(true);
        auto dispatcher = std::make_unique<DispatcherProbe>();
        RecordingComponentHost host;
        IGenericEditorPluginInterface* addOn = makeAddOn(module, &host);
        ModuleCatalogue catalogue;
        const std::string wrong = readCatalogue(addOn, catalogue);
        check(wrong.empty(), wrong);
        QWidget* window = addOn->CreateEditorWindow(1, nullptr);
        check(window, std::string("under ") + which + ", CreateEditorWindow(1) gave no window");
        window->show();
        settleEvents(2);
        if (CVelmoraTabWidget* tabBar = catalogue.tabBar(window)) {
            const QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabBar);
            const int tabs = tabBar->tabCount();
            const int children = list ? list->childCount() : 0;
            check(list && list->role() == QAccessible::PageTabList && children == tabs,
                  std::string("under ") + which +
                      ", the window's tab bar reads through "
                      "QAccessible as role " +
                      std::to_string(list ? int(list->role()) : -1) + " with " +
                      std::to_string(children) + " children, expected a page tab list (" +
                      std::to_string(int(QAccessible::PageTabList)) + ") with one child per tab (" +
                      std::to_string(tabs) + ")");
            for (int n = 0; n < children; ++n) {
                const QAccessibleInterface* tab = list->child(n);
                check(tab && tab->role() == QAccessible::PageTab,
                      std::string("under ") + which + ", child " + std::to_string(n) +
                          " of the tab bar's page tab list is not a page tab");
            }
        }
        delete window;
        settleEvents(2);
        addOn->Release();
    }
}

// A host that closes down with a page request still queued: it releases the add-on and unloads
// the module before its loop turns again, then carries out what was queued and closes the window.
// The module stays mapped (linked -z nodelete), or the queued request and the open window would
// run code that is gone.
void unloadWithRequestQueued(const std::string& modulePath)
{
    offscreenUnlessChosen();
    QApplication application(argc, argv);
    DispatcherProbe dispatcher;
    ModuleUnderCheck module(modulePath);
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = makeAddOn(module, &host);
    const int kinds = kindCount(addOn);
    QWidget* window = firstWindow(addOn);
    const HRESULT asked = addOn->ShowEditorPage(window, kinds);
    check(asked == S_OK, "ShowEditorPage answered " + hresultText(asked) + ", expected S_OK");
    addOn->Release();
    dlclose(module.handle());
    Dl_info where{};
    check(dladdr(reinterpret_cast<const void*>(module.factory()), &where) != 0,
          "the module was unmapped when the host unloaded it with a page request queued and a "
          "window open: link it with -z nodelete (patcheditor_add_module does), so that their "
          "code stays");
    settleEvents(2);
    delete window;
}

} // namespace

int runHostProcess(const std::string& name, const std::string& modulePath)
{
    CheckResult result{name, "process", Outcome::Passed, 0, {}};
    try {
        if (name == "exit-with-workers")
            exitWithWorkersPosting(modulePath);
        else if (name == "no-application")
            withoutQApplication("none", modulePath);
        else if (name == "core-application")
            withoutQApplication("core", modulePath);
        else if (name == "gui-application")
            withoutQApplication("gui", modulePath);
        else if (name == "second-application")
            secondApplication(modulePath);
        else if (name == "unload-with-request")
            unloadWithRequestQueued(modulePath);
        else
            throw CheckFailed("no host named " + name);
    } catch (const CheckFailed& failure) {
        result.outcome = Outcome::Failed;
        result.message = failure.what();
    }
    // Before a sanitizer's report at exit, which may end the process otherwise.
    reportResult(result);
    return reportChannelLost() ? exitChannelLost : 0;
}
