// Page requests: ShowEditorPage returns before anything happens and is carried out after the loop
// turns, on the GUI thread, also when called from several plain threads at once; requests for a
// window closed meanwhile are dropped; content is asked for once per page.
#include <set>
#include <thread>
#include <vector>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

void requestsWaitForTheLoop(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    settleEvents(1);
    std::set<int> shown{addOn.pageOf(1)};
    for (int kind = addOn.catalogue.editorCount; kind >= 1; --kind) {
        const int before = addOn.privateData(window);
        const int asked = addOn.host.createCount();
        const int delivered = context.dispatcher.delivered();
        check(addOn->ShowEditorPage(window, kind) == S_OK, "ShowEditorPage did not answer S_OK");
        check(addOn.privateData(window) == before && addOn.host.createCount() == asked,
              "ShowEditorPage(" + std::to_string(kind) + ") acted during the call");
        settleEvents(1);
        check(context.dispatcher.delivered() > delivered,
              "the request did not travel over the host's dispatcher");
        check(addOn.privateData(window) == addOn.pageOf(kind),
              "the request for kind " + std::to_string(kind) + " was not carried out");
        shown.insert(addOn.pageOf(kind));
        addOn.checkContents(window, shown);
    }
    const int before = addOn.privateData(window);
    // Either answer is the module's to choose; the page must not change.
    addOn->ShowEditorPage(window, addOn.catalogue.editorCount + 1);
    settleEvents(1);
    check(addOn.privateData(window) == before, "a request for no kind changed the page");
}

void kindsBelowOneShowAtOnce(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    settleEvents(1);
    std::set<int> shown{addOn.pageOf(1)};
    const std::vector<int>& pages = addOn.catalogue.pages;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        const std::string call = "ShowEditorPage(" + std::to_string(-*page) + ")";
        check(addOn->ShowEditorPage(window, -*page) == S_OK, call + " did not answer S_OK");
        check(addOn.privateData(window) == *page,
              call + " did not show page " + std::to_string(*page) + " during the call");
        shown.insert(*page);
        addOn.checkContents(window, shown, call + ", during the call: ");
    }
}

void requestsFromThreads(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    settleEvents(1);
    const int perThread = context.scaled(20);
    const int count = addOn.catalogue.editorCount;
    std::set<int> shown{addOn.pageOf(1)};
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < perThread; ++i)
            shown.insert(addOn.pageOf((t + i) % count + 1));
    }
    std::vector<std::thread> threads;
    std::vector<int> refused(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                refused[std::size_t(t)] +=
                    addOn->ShowEditorPage(window, (t + i) % count + 1) != S_OK;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : refused)
        check(count == 0, "ShowEditorPage from a plain thread did not answer S_OK");
    settleEvents(2);
    check(addOn.host.breach().empty(), addOn.host.breach());
    addOn.checkContents(window, shown, "after requests from 4 threads: ");
    context.note = std::to_string(4 * perThread) + " requests from 4 threads";
}

void requestsForClosedWindowsAreDropped(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (bool destructiveClose : {true, false}) {
        QWidget* window = addOn.open(addOn.catalogue.kind(2));
        const int asked = addOn.host.createCount();
        for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind)
            addOn->ShowEditorPage(window, kind);
        if (destructiveClose)
            window->close();
        else
            delete window;
        settleEvents(2);
        // A closed window goes on the loop's turn, maybe after its requests: then its content
        // goes with it.
        check(destructiveClose ? addOn.host.liveWidgets() == 0 : addOn.host.createCount() == asked,
              "content was made for a window deleted before its requests arrived, or outlives it");
    }
}

void contentIsAskedOncePerPage(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    QWidget* window = addOn.open(catalogue.kind(5));
    for (int round = 0; round < context.scaled(2); ++round) {
        for (int kind = 1; kind <= catalogue.editorCount; ++kind) {
            addOn->ShowEditorPage(window, kind);
            addOn->ShowEditorPage(window, catalogue.editorCount + 1 - kind);
        }
        settleEvents(1 + round % 2);
    }
    settleEvents(1);
    const int pages = int(catalogue.pages.size());
    check(addOn.host.createCount() == pages,
          "content was asked for " + std::to_string(addOn.host.createCount()) + " times for " +
              std::to_string(pages) + (pages == 1 ? " page" : " pages"));
    addOn.checkContents(window, {catalogue.pages.begin(), catalogue.pages.end()});
}

} // namespace

void requestChecks(std::vector<Check>& tests)
{
    tests.push_back({"requests.deferred", "requests", 1, true,
                     "ShowEditorPage acts after the loop turns, over the dispatcher",
                     requestsWaitForTheLoop});
    tests.push_back({"requests.immediate_kinds", "requests", 3, true,
                     "kinds 0 and below show page -kind during the call", kindsBelowOneShowAtOnce});
    tests.push_back({"requests.from_threads", "requests", 3, true,
                     "requests from several plain threads are carried out on the GUI thread",
                     requestsFromThreads});
    tests.push_back({"requests.closed_window_dropped", "requests", 2, true,
                     "requests for a window closed meanwhile are dropped",
                     requestsForClosedWindowsAreDropped});
    tests.push_back({"requests.content_once", "requests", 2, true,
                     "content is asked for once per page however often it is requested",
                     contentIsAskedOncePerPage});
}
