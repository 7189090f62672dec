// Every throwing allocation that the loaded module's own code makes fails in turn, one per run,
// over a window's construction, a page's first visit, a deferred request, the window's first show
// and a tab change by key: the half-built window is taken apart, a visit whose content cannot be
// laid out leaves none behind and is made again on the next visit, keys that could not be made
// are made on a later show, no exception leaves the module, and nothing leaks. Laying a page's
// content out is also swept with Qt's own allocations failing.
#include <utility>

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QWidget>

#include "AllocationSweep.h"
#include "hostkit/EventLoop.h"
#include "tests/support/LeakChecks.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

using ModuleAllocations::Forms;

class ThrowingAllocation : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        // Only what this test adds counts, not what an earlier test in the same run added.
        ModuleAllocations::forgetCode();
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

    // After a run that visited page 3 for the first time: it holds its content once, or none
    // when an allocation failed, and is whole after another visit; the window then goes with
    // everything it had.
    void expectPageThreeWholeAfterItsFirstVisit(QWidget* window, int failed)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_LE(contentCount(window, 3), 1);
        if (!failed) {
            EXPECT_EQ(contentCount(window, 3), 1);
        }
        expectWholeAfterRevisiting(window, 3);
        expectGoneWithEverything(window);
    }

    void expectGoneWithEverything(QWidget* window)
    {
        delete window;
        settleEvents();
        EXPECT_EQ(host.liveWidgets(), 0);
        EXPECT_EQ(dispatcher.liveTargets(), 0);
    }

    static void pressCtrlTab(QWidget* window)
    {
        tabBarOf(window)->setFocus();
        EXPECT_NO_THROW(QTest::keyClick(tabBarOf(window), Qt::Key_Tab, Qt::ControlModifier));
        settleEvents();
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
                EXPECT_EQ(shown.second, S_OK);
                expectPageThreeWholeAfterItsFirstVisit(shown.first, failed);
            },
            Forms::Throwing);
    }
    EXPECT_GE(injected, 2);
    RecordProperty("failures_injected", injected);
}

// Qt's allocations (QtCore's and QtWidgets') fail too, one at a time, from the host's
// EmbedComponent returning to the tab change that shows the page: the content is laid out whole or
// not at all, so the next visit lays it out afresh instead of meeting a layout left half-made in
// the placeholder.
TEST_F(ThrowingAllocation, ContentLaidOutWhileAnyAllocationFailsIsLaidOutWholeOnTheNextVisit)
{
    // Qt's own code is not exception safe: an allocation of its own that fails leaves its locals
    // behind (Qt 6.8 allocates in hide() and show() too), which only Qt could free. So this sweep
    // counts no leak; what the module leaves is counted by the sweeps that fail the module's
    // allocations alone, and the contents here by the host's own count of them.
    const LeaksNotCounted qtsOwn;
    // Qt's objects and widgets, layouts among them; not its palettes and brushes, whose own
    // code leaks when one of its allocations fails.
    for (const void* qtCode : {reinterpret_cast<const void*>(&qVersion),
                               reinterpret_cast<const void*>(&QApplication::beep)})
        ASSERT_TRUE(ModuleAllocations::addCodeOfObjectHolding(qtCode));

    const int injected = failEachAllocationInWindow(
        "laying out page 3's content", [&] { return openSettledWindow(1); },
        [&](QWidget* window, AllocationWindow& allocations) {
            host.duringEmbed = [&] { allocations.open(); };
            QObject hostSlots;
            QObject::connect(tabBarOf(window), &CVelmoraTabWidget::tabChanged, &hostSlots,
                             [&] { allocations.close(); });
            HRESULT result = E_FAIL;
            EXPECT_NO_THROW(result = addOn->ShowEditorPage(window, -3));
            allocations.close();
            return std::make_pair(window, result);
        },
        [&](std::pair<QWidget*, HRESULT> shown, int failed) {
            EXPECT_EQ(shown.second, S_OK);
            expectPageThreeWholeAfterItsFirstVisit(shown.first, failed);
        },
        Forms::Throwing);
    EXPECT_GE(injected, 1);
    RecordProperty("failures_injected", injected);
}

// The switch keys and the Close key are made on the window's first show: a failure there goes no
// further than the show, and the keys are made, all of them and once, on a later one.
TEST_F(ThrowingAllocation, AFirstShowThatFailsMakesTheSwitchKeysOnALaterShow)
{
    const int injected = failEachAllocationInTurn(
        "the first show()", [&] { return openSettledWindow(1); },
        [&](QWidget* window) {
            EXPECT_NO_THROW(window->show());
            return window;
        },
        [&](QWidget* window, int) {
            window->hide();
            showActive(window);
            EXPECT_EQ(window->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly).size(), 3);
            pressCtrlTab(window);
            EXPECT_EQ(tabBarOf(window)->tabId(), 1);
            EXPECT_EQ(contentCount(window, 1), 1);
            EXPECT_EQ(pageFaults(window), "");
            expectGoneWithEverything(window);
        },
        Forms::Throwing);
    EXPECT_GE(injected, 1);
    RecordProperty("failures_injected", injected);
}

TEST_F(ThrowingAllocation, ATabChangedByKeyIsFilledOnceOrOnItsNextVisit)
{
    const int injected = failEachAllocationInTurn(
        "Ctrl+Tab and the loop",
        [&] {
            QWidget* window = openSettledWindow(3);
            showActive(window);
            return window;
        },
        [&](QWidget* window) {
            pressCtrlTab(window);
            return window;
        },
        [&](QWidget* window, int failed) {
            EXPECT_EQ(tabBarOf(window)->tabId(), 3);
            expectPageThreeWholeAfterItsFirstVisit(window, failed);
        },
        Forms::Throwing);
    EXPECT_GE(injected, 1);
    RecordProperty("failures_injected", injected);
}

} // namespace
