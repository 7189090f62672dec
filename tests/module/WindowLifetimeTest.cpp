#include <memory>

#include <QCoreApplication>
#include <QEvent>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

// A window closed while its requests wait in the queue: the close's deferred delete is carried
// out first, as when the host closes it from inside an event handler, so the requests arrive after
// the window has gone.
TEST_F(ModuleSession, ClosedWindowDropsQueuedRequestsAndTakesItsPagesAlong)
{
    QPointer<QWidget> window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(extensionsOf(window)->SetHostFrame(&frame), S_OK);
    ASSERT_EQ(frame.attached.size(), 1u);
    ASSERT_NE(contentOf(window, 0), nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window, 3), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    const auto callsBefore = host.calls.size();
    const int deliveredBefore = dispatcher.delivered();
    // With two requests queued the count still goes from 1 to 2 and back, so a queued request
    // holds no reference on the add-on.
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);

    EXPECT_TRUE(window->close());
    // Naming the receiver and the event type deletes the window while both requests stay queued; a
    // full turn of the loop could deliver them first.
    QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(host.liveWidgets(), 0);

    settleEvents();
    // Both requests still arrive, hence plus 2, but they find no window and make no call to the
    // host.
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore + 2);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    EXPECT_EQ(host.calls.size(), callsBefore);
    EXPECT_EQ(frame.attached.size(), 1u);
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);
}

TEST_F(ModuleSession, WindowClosedBeforeTheLoopTurnsNeverAsksTheHost)
{
    QPointer<QWidget> window = openWindow(4);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_EQ(dispatcher.liveTargets(), 0);
    EXPECT_TRUE(host.calls.empty());
}

// A host closes a window as hosts do, with close() and nothing flushed after it: from the moment
// the window has accepted the close, though its deletion is still to come, no content is made and
// nothing reaches the host, whether its requests were queued before, the frame closed it from
// EditorWindowAttached or the host closed it inside CreateComponent. The host then gives its last
// reference and deletes its component host, and only then does the loop turn.
// A host of its own, whose component host it may delete: an add-on initialised with it and a
// window of kind 2. The test gives the add-on's last reference.
struct HostOfItsOwn {
    bool open()
    {
        addOn = LoadedModule::instance().factory()();
        if (!addOn || addOn->Initialize(0, host.get()) != S_OK)
            return false;
        window = addOn->CreateEditorWindow(2, nullptr);
        return !window.isNull();
    }
    IGenericEditorPluginInterface* addOn = nullptr;
    std::unique_ptr<RecordingComponentHost> host = std::make_unique<RecordingComponentHost>();
    QPointer<QWidget> window;
};

enum class ClosedBy { HostWithRequestsQueued, FrameWhenAttached, HostInsideCreateComponent };

class ClosedWindow : public ModuleSession, public ::testing::WithParamInterface<ClosedBy> {
protected:
    RecordingHostFrame otherFrame;
};

TEST_P(ClosedWindow, RunsNothingAndCallsNothingOfTheHostOnceItHasAcceptedTheClose)
{
    HostOfItsOwn own;
    ASSERT_TRUE(own.open());
    IGenericEditorPluginInterface* const ownAddOn = own.addOn;
    const std::unique_ptr<RecordingComponentHost>& ownHost = own.host;
    const QPointer<QWidget>& window = own.window;
    bool closed = false;
    const auto closeIt = [&] { closed = window->close(); };
    switch (GetParam()) {
    case ClosedBy::HostWithRequestsQueued:
        EXPECT_EQ(ownAddOn->ShowEditorPage(window, 3), S_OK);
        closeIt();
        break;
    case ClosedBy::FrameWhenAttached:
        frame.duringAttach = closeIt;
        EXPECT_EQ(ownAddOn->GetEditorExtensions(window, nullptr)->SetHostFrame(&frame), S_OK);
        break;
    case ClosedBy::HostInsideCreateComponent:
        ownHost->duringCreate = closeIt;
        // The opening request alone, not yet the deletion that the close posts.
        QCoreApplication::sendPostedEvents(&dispatcher);
        break;
    }
    ASSERT_TRUE(closed);
    ASSERT_FALSE(window.isNull()) << "the close's deletion came before the loop turned";
    const std::size_t callsAtClose = ownHost->calls.size();
    ownHost->duringCreate = [] { ADD_FAILURE() << "content asked for a window closed"; };
    ownHost->duringEmbed = [] { ADD_FAILURE() << "content embedded in a window closed"; };
    frame.duringAttach = [] { ADD_FAILURE() << "a closed window told a frame"; };
    EXPECT_EQ(ownAddOn->GetEditorExtensions(window, nullptr)->SetHostFrame(&otherFrame), S_OK);

    settleEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ownHost->calls.size(), callsAtClose);
    for (const RecordingComponentHost::Call& call : ownHost->calls)
        EXPECT_EQ(call.op, RecordingComponentHost::Op::Create) << "content embedded after close";
    EXPECT_EQ(ownHost->liveWidgets(), 0) << "content handed over after the close outlived it";
    EXPECT_EQ(otherFrame.attached.size(), 0u);
    EXPECT_EQ(ownAddOn->Release(), 0);
}

// A host's last steps taken before the loop turns, as the add-on header lists them, after a close
// by the host or by its frame: a call into the component host deleted by then is a use after free
// (AddressSanitizer).
TEST_F(ModuleSession, TheComponentHostMayGoOnceTheLastReferenceIsGivenAfterAClose)
{
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "closed by the frame" : "closed by the host");
        HostOfItsOwn own;
        ASSERT_TRUE(own.open());
        IGenericEditorPluginInterface* const ownAddOn = own.addOn;
        std::unique_ptr<RecordingComponentHost>& ownHost = own.host;
        const QPointer<QWidget>& window = own.window;
        EXPECT_EQ(ownAddOn->ShowEditorPage(window, 3), S_OK);
        if (byFrame) {
            frame.duringAttach = [&] { window->close(); };
            ownAddOn->GetEditorExtensions(window, nullptr)->SetHostFrame(&frame);
        } else {
            window->close();
        }
        EXPECT_EQ(ownAddOn->Release(), 0);
        ownHost.reset();
        settleEvents();
        EXPECT_TRUE(window.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosedWindow,
                         ::testing::Values(ClosedBy::HostWithRequestsQueued,
                                           ClosedBy::FrameWhenAttached,
                                           ClosedBy::HostInsideCreateComponent),
                         [](const ::testing::TestParamInfo<ClosedBy>& info) {
                             switch (info.param) {
                             case ClosedBy::HostWithRequestsQueued:
                                 return "HostWithRequestsQueued";
                             case ClosedBy::FrameWhenAttached:
                                 return "FrameWhenAttached";
                             case ClosedBy::HostInsideCreateComponent:
                                 return "HostInsideCreateComponent";
                             }
                             return "";
                         });

TEST_F(ModuleSession, WindowsKeepTheComponentHostTheyWereMadeWith)
{
    QWidget* first = openWindow(1);
    RecordingComponentHost later;
    ASSERT_EQ(addOn->Initialize(0, &later), S_OK);
    QWidget* second = openWindow(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    settleEvents();
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(later.createCount(), 1);
    EXPECT_NE(contentOf(first, 0), nullptr);
    EXPECT_NE(contentOf(second, 1), nullptr);

    EXPECT_EQ(addOn->ShowEditorPage(first, 3), S_OK);
    settleEvents();
    EXPECT_EQ(host.createCount(), 2);
    EXPECT_EQ(later.createCount(), 1);
    EXPECT_NE(contentOf(first, 2), nullptr);

    // This window was made with later, a local, so it is deleted while that host still exists.
    delete second;
}

TEST_F(ModuleSession, WindowMadeBeforeInitializeChangesTabsWithoutContent)
{
    IGenericEditorPluginInterface* early = newAddOn();
    ASSERT_NE(early, nullptr);
    QWidget* window = keep(early->CreateEditorWindow(3, nullptr));
    ASSERT_NE(window, nullptr);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    EXPECT_EQ(contentOf(window, 2), nullptr);

    // Initialize afterwards reaches windows made from then on, not this one.
    ASSERT_EQ(early->Initialize(0, &host), S_OK);
    EXPECT_EQ(early->ShowEditorPage(window, 5), S_OK);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    // A kind of zero or below acts before the call returns: -1 gives tab 1 with no settling in
    // between.
    EXPECT_EQ(early->ShowEditorPage(window, -1), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);
    settleEvents();
    EXPECT_EQ(contentOf(window, 1), nullptr);
    EXPECT_EQ(contentOf(window, 4), nullptr);
    EXPECT_TRUE(host.calls.empty());

    // The window holds its add-on without a reference, so it has to go before the last Release.
    delete window;
    EXPECT_EQ(early->Release(), 0);
}

} // namespace
