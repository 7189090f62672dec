// The host's and the user's choices of a page, in the orders a host makes them: the choice made
// last is the tab current once the loop turns, however the earlier requests arrive; a request
// that a later choice superseded changes no tab and makes no content; the current page is made
// once. Each order is a row: its calls, the tab once the loop has turned, the pages made.
#include <functional>
#include <ostream>
#include <vector>

#include <QSignalSpy>
#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

class PageChoices;

// Where a row starts: a window just made by CreateEditorWindow(1), the loop not turned yet, or
// one shown and settled on page 0 with its content.
enum class Start { JustMade, Settled };

struct OrderRow {
    const char* name;
    Start start;
    std::function<void(PageChoices&, QWidget*)> calls;
    int tab;
    std::vector<int> filled;
};

void PrintTo(const OrderRow& row, std::ostream* os)
{
    *os << row.name;
}

class PageChoices : public ModuleSession, public ::testing::WithParamInterface<OrderRow> {
public:
    void show(QWidget* window, std::int32_t kind)
    {
        EXPECT_EQ(addOn->ShowEditorPage(window, kind), S_OK);
    }
    void restore(QWidget* window, int tab)
    {
        const QVariant data(tab);
        EXPECT_EQ(extensionsOf(window)->SetPrivateData(&data), S_OK);
    }
    void click(QWidget* window, int tab)
    {
        CVelmoraTabWidget* bar = tabBarOf(window);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    void key(QWidget* window, Qt::Key key)
    {
        QTest::keyClick(tabBarOf(window), key, Qt::ControlModifier);
    }
    // The host's CreateComponent, the next time it is called, makes `choice` and lets the loop
    // deliver what is posted, as a host that waits in a nested loop does.
    void duringNextCreate(const std::function<void()>& choice)
    {
        host.duringCreate = [choice] {
            choice();
            settleEvents();
        };
    }
};

TEST_P(PageChoices, TheChoiceMadeLastStandsAndSupersededRequestsChangeNoTab)
{
    const OrderRow& row = GetParam();
    QWidget* window = row.start == Start::JustMade ? openWindow(1) : openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    if (row.start == Start::Settled) {
        showActive(window);
        tabBarOf(window)->setFocus();
    }
    row.calls(*this, window);
    // From here on only the choice that stands may still change the tab, and at most once.
    QSignalSpy changes(tabBarOf(window), &CVelmoraTabWidget::tabChanged);
    EXPECT_EQ(requestsAfterSettling(4), 0);

    EXPECT_EQ(tabBarOf(window)->tabId(), row.tab);
    EXPECT_EQ(filledPages(window), row.filled);
    EXPECT_LE(changes.size(), 1);
    for (const QList<QVariant>& change : changes)
        EXPECT_EQ(change.at(0).toInt(), row.tab) << "a superseded request changed the tab";
    EXPECT_EQ(pageFaults(window), "");
}

const OrderRow orderRows[] = {
    {"Request", Start::JustMade, [](PageChoices& s, QWidget* w) { s.show(w, 3); }, 2, {2}},
    {"RequestThenPrivateData",
     Start::JustMade,
     [](PageChoices& s, QWidget* w) {
         s.show(w, 2);
         s.restore(w, 0);
     },
     0,
     {0}},
    {"PrivateDataThenShowNow",
     Start::JustMade,
     [](PageChoices& s, QWidget* w) {
         s.restore(w, 2);
         s.show(w, -4);
     },
     4,
     {4}},
    {"RequestPrivateDataThenShowNow",
     Start::JustMade,
     [](PageChoices& s, QWidget* w) {
         s.show(w, 6);
         s.restore(w, 2);
         s.show(w, -4);
     },
     4,
     {4}},
    {"ShowNowThenRequest",
     Start::JustMade,
     [](PageChoices& s, QWidget* w) {
         s.show(w, -4);
         s.show(w, 2);
     },
     1,
     {1, 4}},
    {"RequestForNoPage", Start::JustMade, [](PageChoices& s, QWidget* w) { s.show(w, 7); }, 0, {0}},
    {"PrivateDataNamingNoTab",
     Start::JustMade,
     [](PageChoices& s, QWidget* w) { s.restore(w, 6); },
     0,
     {0}},
    {"PrivateDataThenShowNowOnAShownWindow",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.restore(w, 2);
         s.show(w, -4);
     },
     4,
     {0, 4}},
    {"KeyThenShowNow",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.key(w, Qt::Key_PageDown);
         s.show(w, -1);
     },
     1,
     {0, 1}},
    {"RequestThenClickOnTheCurrentTab",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.show(w, 3);
         s.click(w, 0);
     },
     0,
     {0}},
    {"ClickThenRequest",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.click(w, 3);
         s.show(w, 5);
     },
     4,
     {0, 4}},
    {"HostChoosesTheFormerTabWhileMakingAPage",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.duringNextCreate([&s, w] { s.restore(w, 0); });
         s.show(w, 3);
     },
     0,
     {0, 2}},
    {"HostChoosesAnotherTabWhileMakingAPage",
     Start::Settled,
     [](PageChoices& s, QWidget* w) {
         s.duringNextCreate([&s, w] { s.restore(w, 4); });
         s.show(w, 3);
     },
     4,
     {0, 2, 4}},
};

INSTANTIATE_TEST_SUITE_P(Orders, PageChoices, ::testing::ValuesIn(orderRows),
                         [](const ::testing::TestParamInfo<OrderRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
