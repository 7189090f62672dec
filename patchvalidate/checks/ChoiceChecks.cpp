// The host's and the user's choices of a window's page: among them the one made last is current
// once the loop turns, however the earlier requests arrive; a choice that a later one replaced
// changes no tab and asks for no content; the current page, while it has no content, is asked for
// once, and again whenever it is chosen again, a click on the current tab included; private data
// comes back from a host's store as that store gives it back.
#include <QApplication>
#include <QJsonValue>
#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Pages are named by their place among the window's pages (0 for the first), so that the orders
// written for the patch editor's six run on any module with enough pages.
enum class Choice {
    Request,       // ShowEditorPage with the kind that opens the page: carried out later
    RequestNow,    // ShowEditorPage(-page): during the call
    RequestNoPage, // ShowEditorPage with a kind beyond the catalogue
    PrivateData,   // SetPrivateData(page)
    Click,         // a click on the page's tab
    NextTabKey,    // the key to the next tab, the focus on the tab bar of the shown window
    NestedPrivate, // the next CreateComponent calls SetPrivateData(page) and flushes the events
    Turn,          // the loop turns
};

struct Call {
    Choice choice;
    int page = 0;
};

struct Order {
    const char* said;
    // Whether the window is shown and settled on its first page before the calls; else the calls
    // follow CreateEditorWindow before the loop has turned.
    bool settledFirst;
    std::vector<Call> calls;
    int current;
    // Contents made by the calls, each once.
    std::set<int> made;
};

const Order orders[] = {
    {"ShowEditorPage(w, 3)", false, {{Choice::Request, 2}}, 2, {2}},
    {"ShowEditorPage(w, 2); SetPrivateData(0)",
     false,
     {{Choice::Request, 1}, {Choice::PrivateData, 0}},
     0,
     {0}},
    {"SetPrivateData(2); ShowEditorPage(w, -4)",
     false,
     {{Choice::PrivateData, 2}, {Choice::RequestNow, 4}},
     4,
     {4}},
    {"ShowEditorPage(w, 6); SetPrivateData(2); ShowEditorPage(w, -4)",
     false,
     {{Choice::Request, 5}, {Choice::PrivateData, 2}, {Choice::RequestNow, 4}},
     4,
     {4}},
    {"ShowEditorPage(w, -4); ShowEditorPage(w, 2)",
     false,
     {{Choice::RequestNow, 4}, {Choice::Request, 1}},
     1,
     {4, 1}},
    {"ShowEditorPage(w, a kind beyond the catalogue)", false, {{Choice::RequestNoPage}}, 0, {0}},
    {"shown, settled on tab 0: the key to the next tab (Ctrl+PgDown); ShowEditorPage(w, -1)",
     true,
     {{Choice::NextTabKey}, {Choice::RequestNow, 1}},
     1,
     {1}},
    {"settled on tab 0: ShowEditorPage(w, 3), then a click on tab 0",
     true,
     {{Choice::Request, 2}, {Choice::Click, 0}},
     0,
     {}},
    {"settled on tab 0: ShowEditorPage(w, 3); the host's CreateComponent for page 2 calls "
     "SetPrivateData(0) and flushes the events",
     true,
     {{Choice::Request, 2}, {Choice::NestedPrivate, 0}, {Choice::Turn}},
     0,
     {2}},
    {"settled on tab 0: ShowEditorPage(w, 3); the host's CreateComponent for page 2 calls "
     "SetPrivateData(4) and flushes the events",
     true,
     {{Choice::Request, 2}, {Choice::NestedPrivate, 4}, {Choice::Turn}},
     4,
     {2, 4}},
};

// Why `order` cannot be played on windows of `addOn`, or empty.
std::string notPlayable(HostedAddOn& addOn, QWidget* window, const Order& order)
{
    const ModuleCatalogue& catalogue = addOn.catalogue;
    for (const Call& call : order.calls) {
        if (std::size_t(call.page) >= catalogue.pages.size())
            return "the window has fewer pages than it needs";
        const bool tabBarNeeded = call.choice == Choice::Click || call.choice == Choice::NextTabKey;
        if (tabBarNeeded && !catalogue.tabBar(window))
            return "the window has no host tab bar";
        const bool numbers =
            call.choice == Choice::PrivateData || call.choice == Choice::NestedPrivate;
        if (numbers && !addOn.integerPrivateData(window))
            return "the module's private data is not an integer";
    }
    return {};
}

void setPrivateData(HostedAddOn& addOn, QWidget* window, int page)
{
    const QVariant data(page);
    check(addOn.extensions(window)->SetPrivateData(&data) == S_OK,
          "SetPrivateData did not answer S_OK");
}

void pressNextTabKey(HostedAddOn& addOn, QWidget* window)
{
    if (window->windowHandle() && window->windowHandle() == QGuiApplication::focusWindow()) {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        check(QTest::qWaitForWindowActive(&elsewhere), "another window did not become active");
    }
    window->show();
    window->activateWindow();
    check(QTest::qWaitForWindowActive(window), "the shown window did not become active");
    CVelmoraTabWidget* bar = addOn.catalogue.tabBar(window);
    const int before = bar->tabId();
    bar->setFocus();
    // The patch editor's own key; any other module's window has the host tab bar's Right.
    const bool patchEditor = addOn.catalogue.patchEditor;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : bar,
                    patchEditor ? Qt::Key_PageDown : Qt::Key_Right,
                    patchEditor ? Qt::ControlModifier : Qt::NoModifier);
    check(addOn.currentTab(window) == before + 1,
          std::string(patchEditor ? "Ctrl+PgDown" : "Right") +
              " on the tab bar of the active window did not choose the next tab during the press");
}

void play(HostedAddOn& addOn, QWidget* window, const Call& call)
{
    const ModuleCatalogue& catalogue = addOn.catalogue;
    const int page = catalogue.pages[std::size_t(call.page)];
    switch (call.choice) {
    case Choice::Request:
        check(addOn->ShowEditorPage(window, catalogue.kindOpening(page)) == S_OK,
              "ShowEditorPage did not answer S_OK");
        return;
    case Choice::RequestNow:
        check(addOn->ShowEditorPage(window, -page) == S_OK, "ShowEditorPage did not answer S_OK");
        return;
    case Choice::RequestNoPage:
        addOn->ShowEditorPage(window, catalogue.editorCount + 1);
        return;
    case Choice::PrivateData:
        return setPrivateData(addOn, window, page);
    case Choice::Click: {
        CVelmoraTabWidget* bar = catalogue.tabBar(window);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
        return;
    }
    case Choice::NextTabKey:
        return pressNextTabKey(addOn, window);
    case Choice::NestedPrivate: {
        QPointer<QWidget> guarded(window);
        addOn.host.duringCreate = [&addOn, guarded, page] {
            if (guarded)
                setPrivateData(addOn, guarded, page);
            settleEvents(1);
        };
        return;
    }
    case Choice::Turn:
        settleEvents(1);
        return;
    }
}

// The outcome of `order` on a new window: what is wrong with it, or empty.
std::string outcomeOf(HostedAddOn& addOn, QWidget* window, const Order& order)
{
    const ModuleCatalogue& catalogue = addOn.catalogue;
    const int first = catalogue.pages.front();
    std::set<int> made;
    if (order.settledFirst) {
        settleEvents(1);
        made.insert(first);
    }
    const int asked = addOn.host.createCount();
    for (const Call& call : order.calls)
        play(addOn, window, call);
    settleEvents(2);
    addOn.host.duringCreate = nullptr;
    const int current = catalogue.pages[std::size_t(order.current)];
    const int now = addOn.currentTab(window);
    if (now != current)
        return "it shows page " + std::to_string(now) +
               " once the loop has turned, where the choice made last is page " +
               std::to_string(current);
    for (int index : order.made)
        made.insert(catalogue.pages[std::size_t(index)]);
    const int asks = addOn.host.createCount() - asked;
    const int expected = int(made.size()) - (order.settledFirst ? 1 : 0);
    if (asks != expected)
        return "content was asked for " + std::to_string(asks) + " times, expected " +
               std::to_string(expected);
    try {
        addOn.checkContents(window, made);
    } catch (const CheckFailed& failure) {
        return failure.what();
    }
    return {};
}

// The rule's orders of choices, each on a new window; every order that breaks it is named.
void choiceMadeLast(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    const int kind = catalogue.kindOpening(catalogue.pages.front());
    std::string wrong;
    for (const Order& order : orders) {
        QWidget* window = addOn.open(kind);
        const std::string why = notPlayable(addOn, window, order);
        const std::string outcome = why.empty() ? outcomeOf(addOn, window, order) : "";
        if (!why.empty())
            context.notApplicable(std::string(order.said) + " (" + why + ")");
        if (!outcome.empty())
            wrong += (wrong.empty() ? "" : "\n") + ("the window for kind " + std::to_string(kind) +
                                                    ", after " + order.said + ": " + outcome);
        delete window;
        settleEvents(1);
    }
    check(wrong.empty(), wrong);
}

// After the host refused the current page's content, each way of choosing that page again asks
// for it again, once.
void refusedPageAskedAgain(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    const int page = catalogue.pages.front();
    const int kind = catalogue.kindOpening(page);
    const struct {
        const char* said;
        Choice choice;
    } ways[] = {{"a click on the current tab", Choice::Click},
                {"SetPrivateData of the current tab", Choice::PrivateData},
                {"ShowEditorPage with the kind that opens it", Choice::Request},
                {"ShowEditorPage with minus the page", Choice::RequestNow}};
    for (const auto& way : ways) {
        QWidget* window = addOn.open(kind);
        const Order one{way.said, false, {{way.choice, 0}}, 0, {0}};
        const std::string why = notPlayable(addOn, window, one);
        if (!why.empty()) {
            context.notApplicable(std::string(way.said) + " (" + why + ")");
            delete window;
            settleEvents(1);
            continue;
        }
        addOn.host.behaviour = ContentBehaviour::Refuse;
        settleEvents(1);
        addOn.host.behaviour = ContentBehaviour::Create;
        const int asked = addOn.host.createCount();
        play(addOn, window, one.calls.front());
        settleEvents(2);
        const std::string which = "the window for kind " + std::to_string(kind) + ", its page " +
                                  std::to_string(page) + " refused by the host, then " + way.said +
                                  ": ";
        const int asks = addOn.host.createCount() - asked;
        check(asks == 1,
              which + "content was asked for " + std::to_string(asks) + " times, expected once");
        addOn.checkContents(window, {page}, which);
        delete window;
        settleEvents(1);
    }
}

// Private data back from a host's store: as given, as a text store (QSettings' INI format) gives
// it back, and as a JSON store does (numbers as doubles). Each brings a new window to the tab the
// data was taken from.
void restoredFromStores(CheckContext& context)
{
    HostedAddOn addOn(context);
    const ModuleCatalogue& catalogue = addOn.catalogue;
    if (catalogue.pages.size() < 2) {
        context.notApplicable("restoring another page, as the window has one page");
        return;
    }
    const int first = catalogue.pages.front();
    const int page = catalogue.pages[1];
    QWidget* source = addOn.open(catalogue.kindOpening(first));
    check(addOn->ShowEditorPage(source, -page) == S_OK, "ShowEditorPage did not answer S_OK");
    QVariant data;
    check(addOn.extensions(source)->GetPrivateData(&data) == S_OK,
          "GetPrivateData did not answer S_OK");
    const struct {
        const char* store;
        QVariant given;
    } stores[] = {{"as given", data},
                  {"as text", QVariant(data.toString())},
                  {"as a JSON value", QJsonValue::fromVariant(data).toVariant()}};
    for (const auto& store : stores) {
        QWidget* window = addOn.open(catalogue.kindOpening(first));
        check(addOn.extensions(window)->SetPrivateData(&store.given) == S_OK,
              "SetPrivateData did not answer S_OK");
        settleEvents(2);
        const std::string which = "a new window given the private data of page " +
                                  std::to_string(page) + " " + store.store + " (" +
                                  store.given.toString().toStdString() + ", " +
                                  store.given.typeName() + "): ";
        const int now = addOn.currentTab(window);
        check(now == page, which + "it shows page " + std::to_string(now));
        addOn.checkContents(window, {page}, which);
        delete window;
        settleEvents(1);
    }
}

} // namespace

void choiceChecks(std::vector<Check>& checks)
{
    checks.push_back({"choices.made_last", "choices", 2, true,
                      "the choice of a page made last is current once the loop turns, in the "
                      "window rule's orders, nested loops among them",
                      choiceMadeLast});
    checks.push_back({"choices.refused_page_asked_again", "choices", 2, true,
                      "a page whose content the host refused is asked for again when chosen "
                      "again, a click on the current tab included",
                      refusedPageAskedAgain});
    checks.push_back({"choices.restored_from_stores", "choices", 2, true,
                      "private data handed back as given, as text and as a JSON value restores "
                      "the tab",
                      restoredFromStores});
}
