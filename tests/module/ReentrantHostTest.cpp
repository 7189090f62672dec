// Hosts that re-enter the module from inside its calls: a component host that waits in a nested
// event loop (while requests arrive and the user closes the window), asks for another page, throws
// or returns no widget, and host slots and frames that move the tab or close the window. Each case
// ends with the window gone, or at rest with the current tab's page in front and no page holding
// more than one content widget.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "hostkit/ReentrantHost.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

using Mode = ContentBehaviour;
using Placement = RecordingComponentHost::Placement;

int embedCount(const RecordingComponentHost& host)
{
    return int(host.calls.size()) - host.createCount();
}

class ReentrantHost : public ModuleSession {
protected:
    // The loop comes to rest with the window at `tab`, the pages `filled` holding content, each
    // made once, the current tab's page in front and no page holding two contents.
    void expectRestsAt(QWidget* window, int tab, const std::vector<int>& filled)
    {
        EXPECT_EQ(requestsAfterSettling(2), 0);
        EXPECT_EQ(tabBarOf(window)->tabId(), tab);
        EXPECT_EQ(filledPages(window), filled);
        EXPECT_EQ(host.createCount(), int(filled.size()));
        EXPECT_EQ(pageFaults(window), "");
    }
};

// The window closed inside a call into the component host: the module touches nothing of it
// afterwards, and content the host hands back for it is deleted.
struct CloseRow {
    const char* name;
    bool duringEmbed; // otherwise during CreateComponent
    bool immediate;   // the visit comes from ShowEditorPage(-3), otherwise from a delivered request
    Mode mode;
    Placement placement = Placement::IntoPage;
};

void PrintTo(const CloseRow& row, std::ostream* os)
{
    *os << row.name;
}

class WindowClosedInsideAHostCall : public ReentrantHost,
                                    public ::testing::WithParamInterface<CloseRow> {};

TEST_P(WindowClosedInsideAHostCall, NothingOfTheWindowIsTouchedAndItsContentGoes)
{
    const CloseRow& row = GetParam();
    QPointer<QWidget> window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    host.behaviour = row.mode;
    host.placement = row.placement;
    std::function<void()>& hook = row.duringEmbed ? host.duringEmbed : host.duringCreate;
    hook = [&] { closeWhileWaiting(window); };

    if (row.immediate) {
        EXPECT_EQ(addOn->ShowEditorPage(window, -3), S_OK);
    } else {
        EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    }
    settleEvents();

    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(host.createCount(), 2) << "only page 3 was asked for after the first";
    EXPECT_EQ(embedCount(host), row.duringEmbed ? 2 : 1);
    EXPECT_EQ(host.liveWidgets(), 0) << "content made for the closed window was left behind";
    EXPECT_EQ(dispatcher.liveTargets(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WindowClosedInsideAHostCall,
    ::testing::Values(
        CloseRow{"CreateDelivered", false, false, Mode::Create},
        CloseRow{"CreateImmediate", false, true, Mode::Create},
        CloseRow{"CreateWithoutWidget", false, false, Mode::NoWidget},
        CloseRow{"CreateFailing", false, true, Mode::Refuse},
        CloseRow{"EmbedDelivered", true, false, Mode::Create},
        CloseRow{"EmbedImmediate", true, true, Mode::Create},
        // The content does not go with the window: what the module does after
        // the call must see that the window went all the same.
        CloseRow{"EmbedElsewhereDelivered", true, false, Mode::Create, Placement::Elsewhere},
        CloseRow{"EmbedElsewhereImmediate", true, true, Mode::Create, Placement::Elsewhere}),
    [](const ::testing::TestParamInfo<CloseRow>& info) { return std::string(info.param.name); });

// Requests made from inside CreateComponent, for the page being made or another, shown now or
// later. `tab` is where the window comes to rest; `filled` the pages then holding content.
struct InsideRow {
    const char* name;
    int kind; // for ShowEditorPage from inside the host's call for page 3
    int tab;
    std::vector<int> filled;
};

void PrintTo(const InsideRow& row, std::ostream* os)
{
    *os << row.name;
}

class RequestFromInsideCreateComponent : public ReentrantHost,
                                         public ::testing::WithParamInterface<InsideRow> {};

TEST_P(RequestFromInsideCreateComponent, EachPageIsMadeOnceAndTheLastShownStaysInFront)
{
    const InsideRow& row = GetParam();
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    HRESULT inside = E_FAIL;
    host.duringCreate = [&] { inside = addOn->ShowEditorPage(window, row.kind); };
    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    expectRestsAt(window, row.tab, row.filled);
    EXPECT_EQ(inside, S_OK);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestFromInsideCreateComponent,
                         ::testing::Values(InsideRow{"SamePageNow", -3, 3, {0, 3}},
                                           InsideRow{"SamePageLater", 4, 3, {0, 3}},
                                           InsideRow{"OtherPageNow", -4, 4, {0, 3, 4}},
                                           InsideRow{"OtherPageLater", 5, 4, {0, 3, 4}}),
                         [](const ::testing::TestParamInfo<InsideRow>& info) {
                             return std::string(info.param.name);
                         });

// A second request made before the loop turns, while the host will wait in CreateComponent for
// the content it is asked for: one for the same page asks the host once; one for another page is
// the later choice, so the first is superseded before it arrives and asks the host for nothing.
struct WaitRow {
    const char* name;
    int secondKind;
    int tab;
    std::vector<int> filled;
};

void PrintTo(const WaitRow& row, std::ostream* os)
{
    *os << row.name;
}

class RequestDeliveredWhileTheHostWaits : public ReentrantHost,
                                          public ::testing::WithParamInterface<WaitRow> {};

TEST_P(RequestDeliveredWhileTheHostWaits, EachPageIsMadeOnceAndTheLaterChoiceStands)
{
    const WaitRow& row = GetParam();
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    host.duringCreate = waitInNestedLoop;
    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, row.secondKind), S_OK);
    expectRestsAt(window, row.tab, row.filled);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestDeliveredWhileTheHostWaits,
                         ::testing::Values(WaitRow{"ForThePageBeingMade", 4, 3, {0, 3}},
                                           WaitRow{"ForAnotherPage", 5, 4, {0, 4}}),
                         [](const ::testing::TestParamInfo<WaitRow>& info) {
                             return std::string(info.param.name);
                         });

// A host slot on tabChanged moves the tab on from the page being shown: the page it brings to the
// front is requested and filled like any other.
TEST_F(ReentrantHost, TabMovedOnByAHostSlotGetsItsPageFilled)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    const QVariant four(4);
    IEditorExtensions* extensions = extensionsOf(window);
    QObject::connect(tabBarOf(window), &CVelmoraTabWidget::tabChanged, window, [&](int tab) {
        if (tab == 3)
            extensions->SetPrivateData(&four);
    });

    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    expectRestsAt(window, 4, {0, 3, 4});
}

// A component host that throws: contained, the tab still changes, and the next visit asks again
// and fills the page once.
TEST_F(ReentrantHost, ThrowingComponentHostIsContainedAndAskedAgainNextVisit)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    for (std::function<void()>* hook : {&host.duringCreate, &host.duringEmbed}) {
        const bool embedding = hook == &host.duringEmbed;
        SCOPED_TRACE(embedding ? "EmbedComponent throws" : "CreateComponent throws");
        const int page = embedding ? 2 : 1;
        const int createsBefore = host.createCount();
        const int liveBefore = host.liveWidgets();
        *hook = [] { throw HostException(); };
        EXPECT_EQ(addOn->ShowEditorPage(window, page + 1), S_OK);
        settleEvents();
        EXPECT_EQ(tabBarOf(window)->tabId(), page);
        EXPECT_EQ(contentCount(window, page), 0) << "content of a failed visit stayed behind";
        EXPECT_EQ(host.liveWidgets(), liveBefore);

        EXPECT_EQ(addOn->ShowEditorPage(window, -page), S_OK);
        EXPECT_EQ(host.createCount(), createsBefore + 2);
        EXPECT_EQ(contentCount(window, page), 1);
        EXPECT_EQ(pageFaults(window), "");
        EXPECT_EQ(addOn->ShowEditorPage(window, 1), S_OK);
        settleEvents();
    }
}

// A widget that the host leaves in the out-pointer of a CreateComponent it fails or throws from
// stays the host's: the module neither embeds, reparents nor deletes it, the tab still changes,
// and the next visit asks again.
class WidgetLeftByAFailedCreate : public ReentrantHost,
                                  public ::testing::WithParamInterface<Mode> {};

TEST_P(WidgetLeftByAFailedCreate, StaysTheHostsAndThePageIsAskedAgain)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    host.behaviour = GetParam();
    EXPECT_EQ(addOn->ShowEditorPage(window, -2), S_OK);
    ASSERT_EQ(host.createCount(), 2);
    const QPointer<QWidget> left = host.contents().back().widget;
    ASSERT_EQ(host.calls.back().widget, left.data());
    settleEvents();

    ASSERT_FALSE(left.isNull()) << "the module deleted the host's widget";
    EXPECT_EQ(left->parent(), nullptr) << "the module took the host's widget";
    EXPECT_EQ(embedCount(host), 1) << "only page 0's content may be embedded";
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    EXPECT_EQ(contentCount(window, 2), 0);

    host.behaviour = Mode::Create;
    EXPECT_EQ(addOn->ShowEditorPage(window, -2), S_OK);
    EXPECT_EQ(host.createCount(), 3);
    EXPECT_EQ(contentCount(window, 2), 1);
    EXPECT_EQ(pageFaults(window), "");
    ASSERT_FALSE(left.isNull());
    EXPECT_EQ(left->parent(), nullptr);
    // The host's to delete, as a host that failed after making it does.
    delete left.data();
}

INSTANTIATE_TEST_SUITE_P(Answers, WidgetLeftByAFailedCreate,
                         ::testing::Values(Mode::FailWithWidget, Mode::ThrowWithWidget),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param == Mode::FailWithWidget ? "Failing"
                                                                                   : "Throwing");
                         });

// Host code that throws inside the module's operations on IEditorExtensions: nothing leaves them.
TEST_F(ReentrantHost, ThrowingHostSlotsAndFramesStayInsideEditorExtensions)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    IEditorExtensions* extensions = extensionsOf(window);
    QObject::connect(tabBarOf(window), &CVelmoraTabWidget::tabChanged, window,
                     [](int) { throw HostException(); });
    const QVariant two(2);
    EXPECT_NO_THROW(extensions->SetPrivateData(&two));
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    QVariant saved;
    EXPECT_EQ(extensions->GetPrivateData(&saved), S_OK);
    EXPECT_EQ(saved, QVariant(2));

    frame.duringAttach = [] { throw HostException(); };
    HRESULT attached = E_FAIL;
    EXPECT_NO_THROW(attached = extensions->SetHostFrame(&frame));
    EXPECT_EQ(attached, S_OK);
    EXPECT_EQ(frame.attached.size(), 1u);
    EXPECT_NO_THROW(addOn->ShowEditorPage(window, -4));
    settleEvents();
}

// The host frame closes the window from EditorWindowAttached: SetHostFrame answers without
// touching the window.
TEST_F(ReentrantHost, WindowClosedByTheFrameItIsAttachedToIsLeftAlone)
{
    QPointer<QWidget> window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    IEditorExtensions* extensions = extensionsOf(window);
    frame.duringAttach = [&] { closeWhileWaiting(window); };

    EXPECT_EQ(extensions->SetHostFrame(&frame), S_OK);
    EXPECT_TRUE(window.isNull());
    settleEvents();
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.liveWidgets(), 0);
}

} // namespace
