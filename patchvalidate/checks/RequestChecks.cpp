// Page requests: ShowEditorPage returns before anything happens and is carried out after the loop
// turns, on the GUI thread, also when called from several plain threads at once; requests for a
// window closed meanwhile are dropped, and a window that accepted a close asks nothing of the host
// once the host has let it go; content is asked for once per page; a page chosen before the
// loop first turns wins over the one the window opens at.
#include <set>
#include <thread>
#include <vector>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/RecordingHostFrame.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

#include <QTest>
#include <QVariant>

namespace {

void requestsWaitForTheLoop(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    // The opening page is itself shown by the loop. Letting that finish first keeps its content
    // out of the counts taken below.
    settleEvents(1);
    // The pages that should have content by now. It only grows, because a page keeps its content
    // when the window turns to another one.
    std::set<int> shown{addOn.pageOf(1)};
    // Kinds run downwards, so the first request is normally for another page than the opening one,
    // and the last, kind 1, returns to a page that already has content.
    for (int kind = addOn.catalogue.editorCount; kind >= 1; --kind) {
        const int before = addOn.currentTab(window);
        const int asked = addOn.host.createCount();
        const int delivered = context.dispatcher.delivered();
        check(addOn->ShowEditorPage(window, kind) == S_OK, "ShowEditorPage did not answer S_OK");
        const int during = addOn.currentTab(window);
        // Both the page and the number of contents asked for must be unchanged when the call
        // returns. The page alone would not reveal an add-on that creates content early and turns
        // to it later.
        check(during == before && addOn.host.createCount() == asked,
              "the window for kind 1: ShowEditorPage(" + std::to_string(kind) +
                  ") acted during the call (page " + std::to_string(before) + " before, " +
                  std::to_string(during) + " after; " +
                  std::to_string(addOn.host.createCount() - asked) +
                  " contents asked for, expected none)");
        settleEvents(1);
        // The delivery count has to rise as well: a request carried out by some other route could
        // show the right page and still bypass the dispatcher the host supplied.
        check(context.dispatcher.delivered() > delivered,
              "the request did not travel over the host's dispatcher");
        const int now = addOn.currentTab(window);
        check(now == addOn.pageOf(kind),
              "the window for kind 1: after ShowEditorPage(" + std::to_string(kind) +
                  ") and a turn of the loop it shows page " + std::to_string(now) + ", expected " +
                  std::to_string(addOn.pageOf(kind)));
        shown.insert(addOn.pageOf(kind));
        // The whole set is compared, not just the new page, so content lost from a page visited
        // earlier is noticed too.
        addOn.checkContents(window, shown);
    }
    const int before = addOn.currentTab(window);
    // Either answer is the module's to choose; the page must not change.
    addOn->ShowEditorPage(window, addOn.catalogue.editorCount + 1);
    // The loop turns before the page is read, since a kind out of range might be queued like a
    // valid one and do its harm only on delivery.
    settleEvents(1);
    const int now = addOn.currentTab(window);
    check(now == before, "ShowEditorPage(" + std::to_string(addOn.catalogue.editorCount + 1) +
                             "), no kind, turned the window from page " + std::to_string(before) +
                             " to " + std::to_string(now));
}

// A kind of 0 or below names a page directly: page 3 is asked for as -3 and page 0 as 0. Positive
// kinds go through the catalogue's mapping and wait for the loop.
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
        // The loop does not turn between the request and this reading, nor before the contents are
        // checked, so both the page and its content have to be in place when the call returns.
        const int now = addOn.currentTab(window);
        check(now == *page, "the window for kind 1: " + call + " left it at page " +
                                std::to_string(now) + " during the call, expected " +
                                std::to_string(*page));
        shown.insert(*page);
        addOn.checkContents(window, shown, call + ", during the call: ");
    }
}

// A page the host chooses between CreateEditorWindow and the loop's first turn, by a request of
// either sign or a click, is the one shown once the loop turns, and the only one made.
void laterChoiceWins(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    if (catalogue.pages.size() < 2) {
        context.notApplicable("choosing another page, as the window has one page");
        return;
    }
    // The last page is chosen unless the window opens there, in which case the first is. With
    // pages 0 to 5, opening at 0 gives 5 and opening at 5 gives 0, so the choice always differs
    // from the opening page.
    const int chosen = catalogue.pages.back() == addOn.pageOf(1) ? catalogue.pages.front()
                                                                 : catalogue.pages.back();
    enum class Way { Request, ImmediateRequest, Click };
    bool clicked = false;
    for (Way way : {Way::Request, Way::ImmediateRequest, Way::Click}) {
        // Each way gets a new window, because the case under test exists only until the loop first
        // turns.
        QWidget* window = addOn.open(1);
        const int asked = addOn.host.createCount();
        std::string how;
        CVelmoraTabWidget* tabBar = catalogue.tabBar(window);
        // Without a tab bar the rectangle is empty, just as for a tab not laid out yet, so both
        // cases lead to the branch that skips the click.
        const QRect tab = tabBar ? tabBar->tabRect(chosen) : QRect();
        if (way == Way::Click && !tab.isEmpty()) {
            how = "a click on tab " + std::to_string(chosen);
            QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tab.center());
            clicked = true;
        } else if (way == Way::Click) {
            // No click is possible, so the window is removed and the loop turned, which keeps its
            // opening request from mixing with later counts.
            delete window;
            settleEvents(1);
            continue;
        } else {
            // The two signs take different routes to the same page: for page 5, a positive kind
            // that opens it waits in the queue, while -5 acts during the call. In both cases the
            // page queued by opening the window must not win afterwards.
            const int kind = way == Way::Request ? catalogue.kindOpening(chosen) : -chosen;
            how = "ShowEditorPage(" + std::to_string(kind) + ")";
            check(addOn->ShowEditorPage(window, kind) == S_OK, how + " did not answer S_OK");
        }
        const std::string which = "the window for kind 1 (page " + std::to_string(addOn.pageOf(1)) +
                                  "), after " + how + " before the loop turned: ";
        settleEvents(1);
        const int now = addOn.currentTab(window);
        check(now == chosen, which + "it shows page " + std::to_string(now) + ", expected " +
                                 std::to_string(chosen));
        const int made = addOn.host.createCount() - asked;
        // Exactly one request for content is allowed. Two would mean that the opening page was
        // also made before the window turned to the chosen one, which the current page alone would
        // not show.
        check(made == 1, which + "content was asked for " + std::to_string(made) +
                             " times, expected once, for page " + std::to_string(chosen));
        addOn.checkContents(window, {chosen}, which);
        delete window;
        settleEvents(1);
    }
    // A click that could not be tried is reported as not applicable, so the result does not
    // suggest that all three ways were covered.
    if (!clicked)
        context.notApplicable("the click, as the window has no host tab bar with a tab for page " +
                              std::to_string(chosen) + " before the loop turns");
}

// Requests from several threads at once: the choice made last is one thread's last request, so
// the window ends on one of those pages, the only one made.
void requestsFromThreads(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    settleEvents(1);
    const int perThread = context.scaled(20);
    const int count = addOn.catalogue.editorCount;
    const auto kindAsked = [count](int t, int i) { return (t + i) % count + 1; };
    std::set<int> lastOfEach;
    for (int t = 0; t < 4; ++t)
        lastOfEach.insert(addOn.pageOf(kindAsked(t, perThread - 1)));
    std::vector<std::thread> threads;
    std::vector<int> refused(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                refused[std::size_t(t)] += addOn->ShowEditorPage(window, kindAsked(t, i)) != S_OK;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int refusals : refused)
        check(refusals == 0, "ShowEditorPage from a plain thread did not answer S_OK");
    settleEvents(2);
    check(addOn.host.breach().empty(), addOn.host.breach());
    const int now = addOn.currentTab(window);
    check(lastOfEach.count(now) == 1,
          "after requests from 4 threads the window for kind 1 shows page " + std::to_string(now) +
              ", which no thread asked for last");
    // Every choice was made before the loop turned: only the last one's page is made.
    addOn.checkContents(window, {addOn.pageOf(1), now}, "after requests from 4 threads: ");
    context.note = std::to_string(4 * perThread) + " requests from 4 threads";
}

void requestsForClosedWindowsAreDropped(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (bool destructiveClose : {true, false}) {
        QWidget* window = addOn.open(addOn.catalogue.kind(2));
        const int asked = addOn.host.createCount();
        // One request per kind is queued and the loop does not turn until the window has been
        // closed or deleted, so they are all still waiting at that moment.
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

// How a host closes a window in the cases below: with close(), straight from the host's own code or
// from its frame's EditorWindowAttached.
enum class Closer { Host, Frame };

// What a host did with a window before it closed it.
struct BeforeClose {
    const char* what;
    // Turns the loop once before the choice, so that the window has settled on its page.
    bool settled;
    enum class Choice { None, Requests, PrivateData, Click } choice;
    Closer closer;
};

// A host closes a window as the add-on header has it, right after choosing a page: close(), the
// last Release, its component host deleted, and only then the loop turns. The deferred delete is
// still queued then; nothing of what the window had queued may reach the host.
void closedWindowCallsNothing(CheckContext& context, const BeforeClose& before)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    const int other = catalogue.pages.back() == addOn.pageOf(1) ? catalogue.pages.front()
                                                                : catalogue.pages.back();
    const QVariant otherPage = addOn.privateDataOfPage(other);
    QWidget* window = addOn.open(1);
    QPointer<QWidget> guard(window);
    if (before.settled)
        settleEvents(1);
    const std::string which = std::string("a window closed ") + before.what + ": ";
    switch (before.choice) {
    case BeforeClose::Choice::Requests:
        for (int kind = 1; kind <= catalogue.editorCount; ++kind)
            addOn->ShowEditorPage(window, kind);
        break;
    case BeforeClose::Choice::PrivateData:
        check(addOn.extensions(window)->SetPrivateData(&otherPage) == S_OK,
              which + "SetPrivateData did not answer S_OK");
        break;
    case BeforeClose::Choice::Click: {
        CVelmoraTabWidget* tabBar = catalogue.tabBar(window);
        const QRect tab = tabBar ? tabBar->tabRect(other) : QRect();
        if (tab.isEmpty()) {
            context.notApplicable(which + "no host tab bar with a tab to click");
            return;
        }
        QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tab.center());
        break;
    }
    case BeforeClose::Choice::None:
        break;
    }
    bool closed = false;
    RecordingHostFrame frame;
    if (before.closer == Closer::Frame) {
        frame.duringAttach = [&] { closed = window->close(); };
        check(addOn.extensions(window)->SetHostFrame(&frame) == S_OK,
              which + "SetHostFrame did not answer S_OK");
    } else {
        closed = window->close();
    }
    check(closed, which + "close() returned false: the window refused to close");
    const std::size_t callsAtClose = addOn.host.calls.size();
    addOn->Release();
    addOn.addOn = nullptr;
    addOn.host.retire();
    settleEvents(2);
    check(addOn.host.calls.size() == callsAtClose,
          which + addOn.host.breach() + " (" +
              std::to_string(addOn.host.calls.size() - callsAtClose) +
              " calls after close() and the last Release; a window that accepted a close makes "
              "no content)");
    check(guard.isNull(), which + "its deferred delete did not run once the loop turned");
}

void closedWindowsCallNothing(CheckContext& context)
{
    using Choice = BeforeClose::Choice;
    const BeforeClose cases[] = {
        {"before the loop first turned", false, Choice::None, Closer::Host},
        {"with a request for every kind queued", true, Choice::Requests, Closer::Host},
        {"straight after SetPrivateData named another page", true, Choice::PrivateData,
         Closer::Host},
        {"straight after a click on another tab", true, Choice::Click, Closer::Host},
        {"by its host frame from EditorWindowAttached, requests queued", true, Choice::Requests,
         Closer::Frame},
        {"by its host frame from EditorWindowAttached before the loop first turned", false,
         Choice::None, Closer::Frame},
    };
    for (const BeforeClose& before : cases)
        closedWindowCallsNothing(context, before);
}

// Every page requested many times, with the loop turning after each page's requests: the page
// asked for last is shown each time, and each page is made once, on its first visit, and never
// again.
void contentIsAskedOncePerPage(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    QWidget* window = addOn.open(catalogue.kind(5));
    for (int round = 0; round < context.scaled(2); ++round) {
        for (int kind = 1; kind <= catalogue.editorCount; ++kind) {
            addOn->ShowEditorPage(window, catalogue.editorCount + 1 - kind);
            addOn->ShowEditorPage(window, kind);
            addOn->ShowEditorPage(window, kind);
            settleEvents(1 + round % 2);
            // A page asked for again is shown again, however often it was asked for before.
            const int now = addOn.currentTab(window);
            check(now == addOn.pageOf(kind),
                  "after ShowEditorPage(" + std::to_string(catalogue.editorCount + 1 - kind) +
                      "), then ShowEditorPage(" + std::to_string(kind) +
                      ") twice, the window shows page " + std::to_string(now) + ", expected " +
                      std::to_string(addOn.pageOf(kind)));
        }
    }
    settleEvents(1);
    const int pages = int(catalogue.pages.size());
    check(addOn.host.createCount() == pages,
          "content was asked for " + std::to_string(addOn.host.createCount()) + " times for " +
              std::to_string(pages) + (pages == 1 ? " page" : " pages"));
    addOn.checkContents(window, {catalogue.pages.begin(), catalogue.pages.end()});
}
} // namespace

void requestChecks(std::vector<Check>& checks)
{
    checks.push_back({"requests.deferred", "requests", 1, true,
                      "ShowEditorPage acts after the loop turns, over the dispatcher",
                      requestsWaitForTheLoop});
    checks.push_back({"requests.immediate_kinds", "requests", 3, true,
                      "kinds 0 and below show page -kind during the call",
                      kindsBelowOneShowAtOnce});
    checks.push_back({"requests.later_choice_wins", "requests", 2, true,
                      "a page chosen before the loop turns wins over the page the window opens at",
                      laterChoiceWins});
    checks.push_back({"requests.from_threads", "requests", 3, true,
                      "requests from several plain threads are carried out on the GUI thread",
                      requestsFromThreads});
    checks.push_back({"requests.closed_window_dropped", "requests", 2, true,
                      "requests for a window closed meanwhile are dropped",
                      requestsForClosedWindowsAreDropped});
    checks.push_back({"requests.closed_window_calls_nothing", "requests", 2, true,
                      "a window that accepted a close asks nothing of the host, though its "
                      "deferred delete is still to come",
                      closedWindowsCallNothing});
    checks.push_back({"requests.content_once", "requests", 2, true,
                      "content is asked for once per page however often it is requested",
                      contentIsAskedOncePerPage});
}
