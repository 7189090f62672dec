// Windows: every kind opens a window without showing it or asking for content during the call;
// GetEditorExtensions answers for it alone; private data follows the page shown, reached by real
// clicks where the window has a host tab bar, and restores it on a new window; the host frame is
// told once per new frame; closing deletes the window and its contents. Private data handed to a
// new window before the loop turns is current at once and the only page made; another add-on
// object's windows are refused.
#include <climits>
#include <set>

#include <QApplication>
#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "hostkit/RecordingHostFrame.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HeapInUse.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// One add-on and one recording host serve all kinds in turn. So each round has to end with its
// window deleted, no content alive and a fresh recorder, or the counts of one kind would be held
// against the next.
void everyKindOpensHidden(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
        const std::string which = "kind " + std::to_string(kind) + ": ";
        QWidget* window = addOn.open(kind);
        // This check and the two after it must come before settleEvents: they judge what
        // CreateEditorWindow did during the call itself, and content is expected as soon as the
        // loop turns.
        check(!window->isVisible(), which + "CreateEditorWindow showed the window");
        check(window->isWindow(), which + "the window is not a top-level window");
        check(addOn.host.createCount() == 0, which + "content was asked for during the call");
        settleEvents(1);
        const int page = addOn.pageOf(kind);
        const int shows = addOn.currentTab(window);
        check(shows == page, which + "after the loop turned the window shows page " +
                                 std::to_string(shows) + ", expected its descriptor's page " +
                                 std::to_string(page));
        addOn.checkContents(window, {page}, which);
        delete window;
        settleEvents(1);
        addOn.host.forgetHistory();
        check(addOn.host.liveWidgets() == 0, which + "content outlives its deleted window");
        // The next kind's check that nothing was asked for during the call compares createCount()
        // with zero, so the requests of this round must not carry over.
        addOn.host = RecordingComponentHost{};
    }
}

void extensionsAnswerForWindowsAlone(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(1);
    // Preset to a value that is neither S_OK nor an expected answer, so that finding S_OK
    // afterwards proves the call stored it.
    HRESULT result = 0x1234567;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, &result);
    check(extensions && result == S_OK, "GetEditorExtensions gave nothing, or not S_OK");
    // The header promises qobject_cast<IEditorExtensions*> on the window as a host's other way in.
    IEditorExtensions* own = qobject_cast<IEditorExtensions*>(window);
    check(own, "qobject_cast<IEditorExtensions*> on the window for kind 1 gives null, expected "
               "its IEditorExtensions (does the window's class declare "
               "Q_INTERFACES(IEditorExtensions)?)");
    check(extensions == own, "GetEditorExtensions on the window for kind 1 differs from the "
                             "window's own IEditorExtensions (qobject_cast)");
    void* owner = nullptr;
    // The addresses are compared as plain pointers, so GetAddOn must store the very address held
    // in addOn.addOn. The address of another base of the same object would not match.
    check(extensions->GetAddOn(&owner) == S_OK && owner == addOn.addOn,
          "GetAddOn does not give the add-on that made the window");
    check(FAILED(extensions->GetAddOn(nullptr)), "GetAddOn(null) did not fail");
    check(FAILED(extensions->GetPrivateData(nullptr)), "GetPrivateData(null) did not fail");
    check(FAILED(extensions->SetPrivateData(nullptr)), "SetPrivateData(null) did not fail");
    QWidget foreign;
    // The first child widget found inside the window: belonging to an editor window is not enough
    // to be answered for. If the window has no child widget this is null, and the loop tries null
    // twice.
    QWidget* part = window->findChild<QWidget*>();
    for (QWidget* widget : {&foreign, part, static_cast<QWidget*>(nullptr)}) {
        // Set again for each widget, because the round before left S_OK in it.
        result = 0x1234567;
        check(!addOn->GetEditorExtensions(widget, &result),
              "GetEditorExtensions answered for a widget that is not an editor window");
        check(result == S_OK, "GetEditorExtensions on a foreign widget did not store S_OK");
        // Kind 1 is one that the window itself opens with, so a refusal here can only be on
        // account of the widget.
        check(FAILED(addOn->ShowEditorPage(widget, 1)),
              "ShowEditorPage accepted a widget that is not an editor window");
    }
}

// Every page in turn, the last first: by a click on its tab where the window's host tab bar has
// one, else by a request for a kind that opens it. The private data taken at one page is handed to
// a new window, which must come to that page.
void privateDataFollowsClicks(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    QWidget* window = addOn.open(1);
    settleEvents(1);
    // The page the window opened at already has its content after the first turn of the loop, so
    // it counts as shown before any click.
    std::set<int> shown{addOn.pageOf(1)};
    CVelmoraTabWidget* tabBar = catalogue.tabBar(window);
    check(tabBar || !catalogue.patchEditor, "the window has no host tab bar");
    // With pages 0, 1 and 2 the saved page is 1. The walk below goes 2, 1, 0, so the data is taken
    // at the second stop and must still name page 1 after the window has moved on to 0.
    const std::vector<int>& pages = catalogue.pages;
    // Another page than the one a new window opens at, where there is one.
    const int savedPage = pages[pages.size() >= 2 ? pages.size() - 2 : 0];
    QVariant saved;
    int unclicked = 0;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        // An empty rectangle means there is nothing to click, whether the whole bar is missing or
        // only this tab, and sends the page to ShowEditorPage below. For the patch editor it is a
        // failure instead.
        const QRect tab = tabBar ? tabBar->tabRect(*page) : QRect();
        check(!tab.isEmpty() || !catalogue.patchEditor,
              "page " + std::to_string(*page) + " has no tab to click");
        const std::string how =
            (tab.isEmpty() ? "the request for page " : "a click on tab ") + std::to_string(*page);
        if (tab.isEmpty()) {
            addOn->ShowEditorPage(window, catalogue.kindOpening(*page));
            ++unclicked;
        } else {
            QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tab.center());
        }
        settleEvents(1);
        // The set only grows and is handed whole to checkContents, so pages visited earlier are
        // still expected to have their content after the window has left them.
        shown.insert(*page);
        const int now = addOn.currentTab(window);
        check(now == *page, "the window for kind 1: after " + how + " it shows tab " +
                                std::to_string(now) + ", expected " + std::to_string(*page));
        addOn.checkContents(window, shown, "after " + how + " and a turn of the loop: ");
        // Taken while this page is the current one; a copy taken after the loop would describe the
        // last page visited.
        if (*page == savedPage)
            check(addOn.extensions(window)->GetPrivateData(&saved) == S_OK,
                  "GetPrivateData did not answer S_OK");
    }
    if (!tabBar)
        context.notApplicable("clicks, as the window has no host tab bar; each page was reached "
                              "through ShowEditorPage instead");
    else if (unclicked > 0)
        context.notApplicable("clicks on " + std::to_string(unclicked) +
                              " pages without a tab in the host tab bar; reached through "
                              "ShowEditorPage instead");
    // The data goes in before settleEvents, while the new window has not yet made its opening
    // page. The first window stays open meanwhile, so the two must not disturb each other.
    QWidget* restored = addOn.open(1);
    check(addOn.extensions(restored)->SetPrivateData(&saved) == S_OK,
          "SetPrivateData did not answer S_OK");
    // The module's own data, handed back, reads back as it was given.
    QVariant readBack;
    // Read back before the loop turns as well: the value has to be in force at once, not only
    // after the page has been made.
    check(addOn.extensions(restored)->GetPrivateData(&readBack) == S_OK && readBack == saved,
          "a new window for kind 1 given the private data " + saved.toString().toStdString() +
              " reads back " + readBack.toString().toStdString());
    settleEvents(1);
    const int restoredPage = addOn.currentTab(restored);
    check(restoredPage == savedPage,
          "a new window for kind 1 given the private data of page " + std::to_string(savedPage) +
              " shows page " + std::to_string(restoredPage) + " once the loop turned, expected " +
              std::to_string(savedPage));
    // Restored before the loop turned: the page it opened at is not made.
    addOn.checkContents(restored, {savedPage}, "the restored window: ");
    // Numbers of the validator's own are the module's language only where its private data is an
    // integer: then a number that names no page changes nothing, and is no failure.
    if (!addOn.integerPrivateData(restored)) {
        context.notApplicable("private data that names no page, as the module's private data is "
                              "not an integer");
        return;
    }
    // With pages 0 to 5 these are -1 and 6, one below and one above the range. This takes
    // pages.back() to be the highest page number.
    for (const QVariant& noPage : {QVariant(-1), QVariant(catalogue.pages.back() + 1)}) {
        check(addOn.extensions(restored)->SetPrivateData(&noPage) == S_OK,
              "SetPrivateData(" + std::to_string(noPage.toInt()) +
                  "), no page, did not answer S_OK");
        // The loop turns before the page is read, so that a change of page put off until later
        // would also be caught.
        settleEvents(1);
        const int now = addOn.currentTab(restored);
        check(now == savedPage, "SetPrivateData(" + std::to_string(noPage.toInt()) +
                                    "), no page, turned the restored window from page " +
                                    std::to_string(savedPage) + " to " + std::to_string(now));
    }
}

// A host restores a window straight after making it, before its loop turns: the saved tab is
// current at once, and once the loop turns it is the only page made, once; the page the window
// opened at is not made on that account.
void restoreBeforeTheLoopTurns(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    if (catalogue.pages.size() < 2) {
        context.notApplicable("restoring another page, as the window has one page");
        return;
    }
    const int savedPage = catalogue.pages.back();
    QWidget* source = addOn.open(1);
    addOn->ShowEditorPage(source, catalogue.kindOpening(savedPage));
    settleEvents(1);
    QVariant saved;
    check(addOn.extensions(source)->GetPrivateData(&saved) == S_OK,
          "GetPrivateData did not answer S_OK");
    for (int kind = 1; kind <= catalogue.editorCount; ++kind) {
        if (addOn.pageOf(kind) == savedPage)
            continue;
        const std::string which = "the window for kind " + std::to_string(kind) +
                                  ", given the private data of page " + std::to_string(savedPage) +
                                  " at once: ";
        QWidget* window = addOn.open(kind);
        const int asked = addOn.host.createCount();
        check(addOn.extensions(window)->SetPrivateData(&saved) == S_OK,
              which + "SetPrivateData did not answer S_OK");
        const int atOnce = addOn.currentTab(window);
        check(atOnce == savedPage, which + "GetPrivateData reads page " + std::to_string(atOnce) +
                                       " before the loop turns, expected " +
                                       std::to_string(savedPage));
        settleEvents(1);
        const int after = addOn.currentTab(window);
        check(after == savedPage, which + "once the loop turned it shows page " +
                                      std::to_string(after) + ", expected " +
                                      std::to_string(savedPage));
        addOn.checkContents(window, {savedPage}, which);
        const QPointer<QWidget> content = addOn.host.contents().back().widget;
        // Made once for good: the first content stays, and no later turn makes the page again.
        settleEvents(3);
        const int made = addOn.host.createCount() - asked;
        check(made == 1, which + "content was asked for " + std::to_string(made) +
                             " times over four turns of the loop, expected once, for page " +
                             std::to_string(savedPage));
        check(content, which + "the content made once the loop turned was deleted later");
        addOn.checkContents(window, {savedPage}, which);
        delete window;
        settleEvents(1);
    }
}

// Two add-on objects of one module: each answers for its own windows alone, and a request for the
// other's window is refused without changing it. Each kind is asked of a window of B's that shows
// another page than the one the kind names, so that a request carried out all the same shows.
void foreignAddOnsWindowIsRefused(CheckContext& context)
{
    HostedAddOn a(context);
    HostedAddOn b(context);
    const ModuleCatalogue& catalogue = b.catalogue;
    if (catalogue.pages.size() < 2) {
        context.notApplicable("requests for another page, as the window has one page");
        return;
    }
    for (int kind = catalogue.editorCount; kind >= -catalogue.pages.back(); --kind) {
        const int named = kind >= 1 ? catalogue.pageOf(kind) : -kind;
        const int opensAt =
            named == catalogue.pages.front() ? catalogue.pages.back() : catalogue.pages.front();
        QWidget* window = b.open(catalogue.kindOpening(opensAt));
        settleEvents(1);
        const int asked = b.host.createCount();
        const std::string call =
            "add-on A's ShowEditorPage(B's window, " + std::to_string(kind) + ")";
        HRESULT result = 0x1234567;
        check(!a->GetEditorExtensions(window, &result),
              "add-on A's GetEditorExtensions answered for add-on B's window, expected null");
        check(result == S_OK, "add-on A's GetEditorExtensions on B's window did not store S_OK");
        const HRESULT answer = a->ShowEditorPage(window, kind);
        check(answer == E_FAIL, call + " answered " + hresultText(answer) + ", expected E_FAIL");
        const int during = b.currentTab(window);
        settleEvents(1);
        const int now = b.currentTab(window);
        check(during == opensAt && now == opensAt,
              call + ", refused, turned the window from page " + std::to_string(opensAt) + " to " +
                  std::to_string(during == opensAt ? now : during));
        check(b.host.createCount() == asked && a.host.createCount() == 0,
              call + ", refused, made content for B's window");
        delete window;
        settleEvents(1);
    }
}

// SetHostFrame is driven through new, repeated, null and returning frames, with two recorders that
// keep each notice they receive.
void frameToldOncePerNewFrame(CheckContext& context)
{
    HostedAddOn addOn(context);
    QWidget* window = addOn.open(addOn.catalogue.kind(2));
    IEditorExtensions* extensions = addOn.extensions(window);
    RecordingHostFrame first;
    RecordingHostFrame second;
    struct Step {
        RecordingHostFrame* frame;
        std::size_t firstTold;
        std::size_t secondTold;
    };
    // The numbers are running totals after each step. Setting the first frame gives 1, 0, and
    // setting it again adds nothing. The second frame gives 1, 1, and null tells nobody. After
    // null the first frame counts as new again, 2, 1, and the change back to the second gives 2,
    // 2.
    const Step steps[] = {{&first, 1, 0},  {&first, 1, 0}, {&second, 1, 1},
                          {nullptr, 1, 1}, {&first, 2, 1}, {&second, 2, 2}};
    for (const Step& step : steps) {
        check(extensions->SetHostFrame(step.frame) == S_OK, "SetHostFrame did not answer S_OK");
        // Both totals are compared at each step, so a notice sent to the frame being replaced
        // fails as surely as a missing one.
        check(first.attached.size() == step.firstTold && second.attached.size() == step.secondTold,
              "a host frame was not told exactly once when it became the window's frame");
    }
    // The totals above only count the notices; here each one recorded, two per frame by then, is
    // checked for what it carried.
    for (const RecordingHostFrame* frame : {&first, &second}) {
        for (const RecordingHostFrame::Attach& attach : frame->attached)
            check(attach.window == window && attach.reserved == 0,
                  "the frame was told of another widget than the window, or a non-zero value");
    }
}

// The same demands are made of both ways a host can end a window: close(), after which the window
// must delete itself, and a plain delete.
void closingDeletesWindowAndContents(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (bool destructiveClose : {true, false}) {
        QWidget* window = addOn.open(addOn.catalogue.kind(3));
        // The QPointer turns null when the widget is destroyed, so the test can ask about the
        // window later without touching a pointer that may dangle.
        QPointer<QWidget> guard(window);
        settleEvents(1);
        // Visiting the page of each kind gives the window as much content as it can have, so that
        // there is something of every page to be left behind.
        for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
            addOn->ShowEditorPage(window, kind);
            settleEvents(1);
        }
        // Without this the later check for no live content would pass even if the host had never
        // made any.
        check(addOn.host.liveWidgets() > 0, "the pages visited have no content");
        if (destructiveClose)
            window->close();
        else
            delete window;
        // From here on `window` may point to a deleted object, so only the guard and the host's
        // count are used. The loop is turned because a window closed in Qt may be deleted by a
        // deferred event.
        settleEvents(2);
        check(guard.isNull(), destructiveClose ? "closing the window did not delete it"
                                               : "the window survived being deleted");
        check(addOn.host.liveWidgets() == 0, "content the host made for the window outlives it");
        // Hidden top-level widgets are listed too, so an editor window that was only hidden
        // instead of deleted is found here.
        for (QWidget* widget : QApplication::topLevelWidgets())
            check(!qobject_cast<IEditorExtensions*>(widget), "an editor window outlives closing");
    }
}

// One cycle as requireFlatHeap calls it: the context arrives as void* and must be the HostedAddOn
// passed beside the function.
void openCloseCycle(void* data)
{
    auto* addOn = static_cast<HostedAddOn*>(data);
    // `(*addOn)->` reaches the add-on's own interface, while `addOn->` reaches the members of the
    // HostedAddOn around it.
    QWidget* window = (*addOn)->CreateEditorWindow(addOn->catalogue.kind(4), nullptr);
    check(window, "no window");
    (*addOn)->ShowEditorPage(window, addOn->catalogue.kind(2));
    settleEvents(1);
    window->close();
    settleEvents(2);
    // Last in the cycle, after the window and its content have gone. Records kept by the host from
    // cycle to cycle would otherwise look like memory left behind by the module.
    addOn->host.forgetHistory();
}

void cyclesLeaveNothing(CheckContext& context)
{
    // One add-on lives through all cycles, so what it allocates once is not repeated, and steady
    // growth comes from opening and closing windows.
    HostedAddOn addOn(context);
    const int cycles = context.scaled(10);
    requireFlatHeap(20, cycles, openCloseCycle, &addOn,
                    "opening and closing windows leaves memory behind");
    context.note = std::to_string(cycles) + " open/close cycles, heap flat";
}

} // namespace

void windowChecks(std::vector<Check>& checks)
{
    checks.push_back({"windows.open_hidden", "windows", 1, true,
                      "each kind opens a hidden window, its page shown after the loop turns",
                      everyKindOpensHidden});
    checks.push_back({"windows.extensions", "windows", 1, true,
                      "GetEditorExtensions answers for windows, refuses foreign and null widgets",
                      extensionsAnswerForWindowsAlone});
    checks.push_back({"windows.private_data_click", "windows", 2, true,
                      "private data follows the page shown, by real clicks on a host tab bar, "
                      "and restores it",
                      privateDataFollowsClicks});
    checks.push_back({"windows.restore_at_once", "windows", 2, true,
                      "private data given straight after CreateEditorWindow is current at once "
                      "and the only page made",
                      restoreBeforeTheLoopTurns});
    checks.push_back({"windows.foreign_add_on", "windows", 2, true,
                      "an add-on object refuses another add-on object's window and changes nothing",
                      foreignAddOnsWindowIsRefused});
    checks.push_back({"windows.host_frame", "windows", 2, true,
                      "the host frame is told once per new frame", frameToldOncePerNewFrame});
    checks.push_back({"windows.close_frees", "windows", 2, true,
                      "closing deletes the window and every content made for it",
                      closingDeletesWindowAndContents});
    checks.push_back({"windows.cycles_leave_nothing", "windows", 5, true,
                      "the heap is flat over many open/close cycles", cyclesLeaveNothing});
}
