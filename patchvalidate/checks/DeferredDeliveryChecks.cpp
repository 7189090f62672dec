// A host dispatcher that defers delivery: it keeps a copy of each page request and delivers the
// copies a turn of the loop later, in order or the last first. The window's page choices must
// still follow their rule: among the choices of a page (the opening page, ShowEditorPage of either
// sign, SetPrivateData, a click) the one made last is current once the loop turns, and only the
// pages that were current once the loop turned, or shown at once by a kind of 0 or less, are made.
#include <set>
#include <string>
#include <vector>

#include <QTest>
#include <QVariant>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Enough for a deferred request, and one a nested call of the host's may have made meanwhile.
constexpr int turns = 4;

// Pages below are the module's n-th page (n counted from 0); the window opens at page 0.
struct Choice {
    enum class Op { Request, Immediate, Private, Click, NoKind } op;
    int page = 0;
};

struct Order {
    // Whether the window has settled on page 0, its content made, before the choices.
    bool settled;
    std::vector<Choice> choices;
    int current;
    std::set<int> made;
};

using Op = Choice::Op;

const std::vector<Order>& orders()
{
    static const std::vector<Order> table = {
        {false, {{Op::Request, 2}}, 2, {2}},
        {false, {{Op::Request, 1}, {Op::Private, 0}}, 0, {0}},
        {false, {{Op::Private, 2}, {Op::Immediate, 4}}, 4, {4}},
        {false, {{Op::Request, 5}, {Op::Private, 2}, {Op::Immediate, 4}}, 4, {4}},
        {false, {{Op::Immediate, 4}, {Op::Request, 1}}, 1, {4, 1}},
        {false, {{Op::NoKind}}, 0, {0}},
        {false, {{Op::Request, 2}, {Op::Request, 4}}, 4, {4}},
        {true, {{Op::Request, 1}, {Op::Request, 3}, {Op::Request, 2}}, 2, {0, 2}},
        {true, {{Op::Request, 2}, {Op::Click, 0}}, 0, {0}},
        {true, {{Op::Click, 3}, {Op::Request, 1}}, 1, {0, 1}},
    };
    return table;
}

class Deferral {
public:
    Deferral(CheckContext& context, DispatcherProbe::Delivery delivery)
        : context(context), addOn(context), delivery(delivery)
    {
        for (int page : addOn.catalogue.pages)
            dataOfPage.push_back(addOn.privateDataOfPage(page));
        context.dispatcher.setDelivery(delivery);
    }
    ~Deferral() { context.dispatcher.setDelivery(DispatcherProbe::Delivery::OnArrival); }
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;

    // Plays one order; false when it needs a click the window offers no tab for.
    bool play(const Order& order)
    {
        const ModuleCatalogue& catalogue = addOn.catalogue;
        QWidget* window = addOn.open(catalogue.kindOpening(page(0)));
        if (order.settled)
            settleEvents(turns);
        const int asked = addOn.host.createCount();
        std::string calls = order.settled ? "settled on page " + std::to_string(page(0)) : "";
        for (const Choice& choice : order.choices) {
            if (!make(window, choice, calls)) {
                delete window;
                settleEvents(turns);
                return false;
            }
        }
        const std::string which = "the window for kind " +
                                  std::to_string(catalogue.kindOpening(page(0))) + " (page " +
                                  std::to_string(page(0)) + "), " + how() + ", after " + calls +
                                  " before the loop turned: ";
        settleEvents(turns);
        const int now = addOn.currentTab(window);
        check(now == page(order.current), which + "it shows page " + std::to_string(now) +
                                              " once the loop turned, expected " +
                                              std::to_string(page(order.current)));
        std::set<int> made;
        for (int n : order.made)
            made.insert(page(n));
        addOn.checkContents(window, made, which);
        const int asks = addOn.host.createCount() - asked;
        const int expected = int(made.size()) - (order.settled ? 1 : 0);
        check(asks == expected, which + "content was asked for " + std::to_string(asks) +
                                    " times, expected " + std::to_string(expected));
        delete window;
        settleEvents(turns);
        return true;
    }

private:
    int page(int n) const { return addOn.catalogue.pages[std::size_t(n)]; }

    std::string how() const
    {
        return delivery == DispatcherProbe::Delivery::NextTurn
                   ? "its requests delivered a turn late"
                   : "its requests delivered a turn late, the last first";
    }

    bool make(QWidget* window, const Choice& choice, std::string& calls)
    {
        const ModuleCatalogue& catalogue = addOn.catalogue;
        const int p = page(choice.page);
        std::string call;
        switch (choice.op) {
        case Op::Request:
        case Op::Immediate:
        case Op::NoKind: {
            const int kind = choice.op == Op::Request     ? catalogue.kindOpening(p)
                             : choice.op == Op::Immediate ? -p
                                                          : catalogue.editorCount + 1;
            call = "ShowEditorPage(" + std::to_string(kind) + ")";
            addOn->ShowEditorPage(window, kind);
            break;
        }
        case Op::Private:
            call = "SetPrivateData(page " + std::to_string(p) + ")";
            check(addOn.extensions(window)->SetPrivateData(&dataOfPage[std::size_t(choice.page)]) ==
                      S_OK,
                  call + " did not answer S_OK");
            break;
        case Op::Click: {
            CVelmoraTabWidget* tabBar = catalogue.tabBar(window);
            const QRect tab = tabBar ? tabBar->tabRect(p) : QRect();
            if (tab.isEmpty())
                return false;
            call = "a click on tab " + std::to_string(p);
            QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tab.center());
            break;
        }
        }
        calls += (calls.empty() ? "" : "; ") + call;
        return true;
    }

    CheckContext& context;
    HostedAddOn addOn;
    const DispatcherProbe::Delivery delivery;
    std::vector<QVariant> dataOfPage;
};

void choicesWithDeferredDelivery(CheckContext& context)
{
    const std::size_t pagesUsed = 6;
    if (catalogueOf(context).pages.size() < pagesUsed) {
        context.notApplicable("the orders of choices, written for a window of " +
                              std::to_string(pagesUsed) + " pages or more");
        return;
    }
    int unclicked = 0;
    for (auto delivery :
         {DispatcherProbe::Delivery::NextTurn, DispatcherProbe::Delivery::NextTurnLastFirst}) {
        Deferral deferral(context, delivery);
        for (const Order& order : orders())
            unclicked += deferral.play(order) ? 0 : 1;
    }
    if (unclicked > 0)
        context.notApplicable(std::to_string(unclicked) +
                              " orders with a click, as the window has no host tab bar with the "
                              "tab to click");
    if (context.dispatcher.copiesRefused() > 0)
        context.notApplicable("deferring " + std::to_string(context.dispatcher.copiesRefused()) +
                              " of the module's requests, whose clone() makes no whole copy: "
                              "they were delivered as they arrived");
}

} // namespace

void deferredDeliveryChecks(std::vector<Check>& checks)
{
    checks.push_back({"requests.deferred_delivery", "requests", 3, true,
                      "with a dispatcher that delivers requests a turn late, in order or the last "
                      "first, the page chosen last is current and only current pages are made",
                      choicesWithDeferredDelivery});
}
