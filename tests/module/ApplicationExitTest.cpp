// A host's exit with page requests in flight: the GUI thread destroys the application object while
// requests wait in the queue and worker threads go on asking a window for pages. The window lives
// on (the application does not delete top-level windows), as the add-on header allows. Some hosts
// have a post-routine of their own that delivers the events still posted as the application goes,
// run before or after the module's. Every request is carried out or dropped, never delivered
// through freed memory; once the application is gone no carrier is made and none is left.
// Each case ends its application, so each runs in a process of its own.
#include <atomic>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include <patcheditor/CVelmoraTabWidget.h>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "hostkit/RecordingComponentHost.h"
#include "tests/support/PostedCarriers.h"
#include "tests/support/PostedEventOrdering.h"

namespace {

// When the host's own post-routine, which delivers every event still posted, runs: qAddPostRoutine
// calls the routines in the reverse order of their registration.
enum class HostRoutine { None, AfterTheModules, BeforeTheModules };

struct ExitRow {
    const char* name;
    HostRoutine routine;
    int workers;
};

// Names the case in test names and failure messages.
void PrintTo(const ExitRow& row, std::ostream* out)
{
    *out << row.name;
}

void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
}

int argc = 1;
char programName[] = "module_exit_tests";
char* argv[] = {programName, nullptr};

// The workers make this many calls apiece, counted together, before the application goes and as
// many after it has gone.
constexpr int callsEachSide = 300;

class ApplicationExit : public ::testing::TestWithParam<ExitRow> {
protected:
    void SetUp() override
    {
        app = std::make_unique<QApplication>(argc, argv);
        ordering = std::make_unique<PostedEventOrdering>();
        dispatcher = std::make_unique<DispatcherProbe>();
        // Registered before the module makes its first request, the host's routine runs after
        // the module's.
        if (GetParam().routine == HostRoutine::AfterTheModules)
            qAddPostRoutine(deliverPostedEvents);
        ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
        addOn = LoadedModule::instance().factory()();
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->Initialize(0, &host), S_OK);
        window = addOn->CreateEditorWindow(1, nullptr);
        ASSERT_NE(window, nullptr);
        if (GetParam().routine == HostRoutine::BeforeTheModules)
            qAddPostRoutine(deliverPostedEvents);
        settleEvents();
    }

    // What is left once the application has gone: the window, the add-on, the dispatcher.
    void TearDown() override
    {
        delete window;
        if (addOn) {
            EXPECT_EQ(addOn->Release(), 0);
        }
        dispatcher.reset();
        ordering.reset();
        app.reset();
    }

    std::unique_ptr<QApplication> app;
    std::unique_ptr<PostedEventOrdering> ordering;
    std::unique_ptr<DispatcherProbe> dispatcher;
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = nullptr;
    QWidget* window = nullptr;
};

TEST_P(ApplicationExit, RequestsInFlightAreCarriedOutOrDroppedAndNoCarrierOutlivesTheApplication)
{
    const ExitRow& row = GetParam();
    std::atomic<bool> applicationGone{false};
    std::atomic<bool> stop{false};
    std::atomic<int> callsBefore{0};
    std::atomic<int> callsAfter{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < row.workers; ++w) {
        workers.emplace_back([&, w] {
            for (int kind = 2 + w % 5; !stop.load(); kind = kind % 6 + 1) {
                const bool gone = applicationGone.load();
                if (addOn->ShowEditorPage(window, kind) != S_OK)
                    ++refused;
                ++(gone ? callsAfter : callsBefore);
            }
        });
    }
    while (callsBefore.load() < callsEachSide * row.workers)
        settleEvents(1);

    const int tabBefore = tabBarOf(window)->tabId();
    // Queued last on the GUI thread: the page a delivering host routine ends on.
    ASSERT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    ASSERT_EQ(addOn->ShowEditorPage(window, 6), S_OK);
    const int deliveredBefore = dispatcher->delivered();
    app.reset();
    const int carriersAtExit = PostedCarriers::posted();
    applicationGone = true;

    EXPECT_EQ(addOn->ShowEditorPage(window, 3), S_OK);
    while (callsAfter.load() < callsEachSide * row.workers)
        std::this_thread::yield();
    stop = true;
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(PostedCarriers::posted(), carriersAtExit) << "a request made a carrier once the "
                                                           "application had gone";
    EXPECT_EQ(PostedCarriers::alive(), 0) << "carriers left once the application had gone";
    const int deliveredAtExit = dispatcher->delivered() - deliveredBefore;
    if (row.routine == HostRoutine::None) {
        EXPECT_EQ(deliveredAtExit, 0);
        EXPECT_EQ(tabBarOf(window)->tabId(), tabBefore);
    } else {
        EXPECT_GE(deliveredAtExit, 2);
        if (row.workers == 0) {
            EXPECT_EQ(tabBarOf(window)->tabId(), 5);
            EXPECT_NE(contentOf(window, 5), nullptr);
        }
    }
    EXPECT_EQ(pageFaults(window), "");
}

const ExitRow exitRows[] = {
    {"QueuedRequests", HostRoutine::None, 0},
    {"WorkersPosting", HostRoutine::None, 4},
    {"QueuedRequestsHostDeliversAfterTheModule", HostRoutine::AfterTheModules, 0},
    {"WorkersPostingHostDeliversAfterTheModule", HostRoutine::AfterTheModules, 4},
    {"QueuedRequestsHostDeliversBeforeTheModule", HostRoutine::BeforeTheModules, 0},
    {"WorkersPostingHostDeliversBeforeTheModule", HostRoutine::BeforeTheModules, 4},
};

INSTANTIATE_TEST_SUITE_P(Exits, ApplicationExit, ::testing::ValuesIn(exitRows),
                         [](const ::testing::TestParamInfo<ExitRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
