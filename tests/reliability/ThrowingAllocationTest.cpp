// Every throwing allocation that the loaded module's own code makes fails in turn, one per run,
// over a window's construction, a page's first visit and a deferred request: the half-built window
// is taken apart, a visit whose content cannot be laid out leaves none behind and is made again on
// the next visit, no exception leaves the module, and nothing leaks.
#include <utility>

#include <QPointer>
#include <QWidget>

#include "AllocationSweep.h"
#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

using ModuleAllocations::Forms;

class ThrowingAllocation : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        ASSERT_TRUE(ModuleAllocations::addCodeOfObjectHolding(
            reinterpret_cast<const void*>(LoadedModule::instance().factory())));
    }

    // After a run: the window shows the current tab's page, no page holds two contents, and the
    // page that a failure left empty is filled once on its next visit.
    void expectWholeAfterRevisiting(QWidget* window, int page)
    {
        EXPECT_EQ(pageFaults(window), "");
        EXPECT_EQ(addOn->ShowEditorPage(window, -page), S_OK);
        EXPECT_EQ(tabBarOf(window)->tabId(), page);
        EXPECT_EQ(contentCount(window, page), 1);
        EXPECT_EQ(pageFaults(window), "");
    }
};

TEST_F(ThrowingAllocation, AWindowIsMadeWholeOrNotAtAll)
{
    const int injected = failEachAllocationInTurn(
        "CreateEditorWindow(4)",
        [&] {
            HRESULT result = 0x1234567;
            QWidget* window = nullptr;
            EXPECT_NO_THROW(window = addOn->CreateEditorWindow(4, &result));
            return std::make_pair(window, result);
        },
        [&](std::pair<QWidget*, HRESULT> made, int failed) {
            auto [window, result] = made;
            if (!window) {
                EXPECT_EQ(result, E_FAIL);
                EXPECT_NE(failed, 0);
                return;
            }
            EXPECT_EQ(result, S_OK);
            keep(window);
            settleEvents();
            EXPECT_EQ(tabBarOf(window)->tabId(), 3);
            EXPECT_EQ(contentCount(window, 3), 1);
            QPointer<QWidget> guard(window);
            window->close();
            settleEvents();
            EXPECT_TRUE(guard.isNull());
        },
        Forms::Throwing);
    EXPECT_GE(injected, 1);
    RecordProperty("failures_injected", injected);
}

TEST_F(ThrowingAllocation, AFirstVisitFillsThePageOnceOrLeavesItEmpty)
{
    int injected = 0;
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred request" : "immediate visit");
        injected += failEachAllocationInTurn(
            deferred ? "ShowEditorPage(window, 4) and the loop" : "ShowEditorPage(window, -3)",
            [&] { return openSettledWindow(1); },
            [&](QWidget* window) {
                HRESULT result = E_FAIL;
                EXPECT_NO_THROW(result = addOn->ShowEditorPage(window, deferred ? 4 : -3));
                settleEvents();
                return std::make_pair(window, result);
            },
            [&](std::pair<QWidget*, HRESULT> shown, int failed) {
                auto [window, result] = shown;
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(result, S_OK);
                EXPECT_LE(contentCount(window, 3), 1);
                if (!failed) {
                    EXPECT_EQ(contentCount(window, 3), 1);
                }
                expectWholeAfterRevisiting(window, 3);
                delete window;
                settleEvents();
                EXPECT_EQ(host.liveWidgets(), 0);
                EXPECT_EQ(dispatcher.liveTargets(), 0);
            },
            Forms::Throwing);
    }
    EXPECT_GE(injected, 2);
    RecordProperty("failures_injected", injected);
}

} // namespace
