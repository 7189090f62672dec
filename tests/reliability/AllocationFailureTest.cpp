// Every nothrow allocation the module makes fails in turn, one per run, over the factory, a
// descriptor, a deferred page request and a window, until a run needs none of them to fail: each
// run either succeeds or fails as the add-on promises, and leaves nothing behind.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QString>
#include <QVariant>

#include "AllocationSweep.h"
#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/RecordingComponentHost.h"
#include "patchwindow/PatchIEditorExtensions.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

class AllocationFailure : public ::testing::Test {
protected:
    // The module's code is linked into this program: the program's own allocations are counted.
    void SetUp() override
    {
        ASSERT_TRUE(ModuleAllocations::addCodeOfObjectHolding(
            reinterpret_cast<const void*>(&ardo5_factory)));
    }

    void TearDown() override
    {
        settleEvents();
        EXPECT_EQ(dispatcher.liveTargets(), 0) << "request carriers delivered but not freed";
        EXPECT_EQ(host.liveWidgets(), 0) << "page content outlived its window";
    }

    // A new add-on that the host has initialised; the test releases it.
    IGenericEditorPluginInterface* initialisedAddOn()
    {
        IGenericEditorPluginInterface* addOn = ardo5_factory();
        EXPECT_NE(addOn, nullptr);
        if (addOn) {
            addOn->Initialize(0, &host);
        }
        return addOn;
    }

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
};

TEST_F(AllocationFailure, TheFactoryAnswersNullOrAnAddOnHeldOnce)
{
    const int injected = failEachAllocationInTurn(
        "ardo5_factory", [] { return ardo5_factory(); },
        [](IGenericEditorPluginInterface* addOn, int failed) {
            if (failed) {
                EXPECT_EQ(addOn, nullptr);
                return;
            }
            ASSERT_NE(addOn, nullptr);
            EXPECT_EQ(addOn->AddRef(), 2);
            EXPECT_EQ(addOn->Release(), 1);
            EXPECT_EQ(addOn->Release(), 0);
        });
    EXPECT_GE(injected, 1);
    RecordProperty("failures_injected", injected);
}

// A descriptor built under allocation failure: the whole record missing, or one of its three owned
// fields missing and the others complete.
TEST_F(AllocationFailure, ADescriptorIsMissingOrLacksTheOneFieldThatCouldNotBeMade)
{
    IGenericEditorPluginInterface* addOn = initialisedAddOn();
    ASSERT_NE(addOn, nullptr);
    using Create = EditorDescriptor* (IGenericEditorPluginInterface::*)(std::int32_t, HRESULT*);
    const std::pair<const char*, Create> entries[] = {
        {"CreateEditorDescriptor(1)", &IGenericEditorPluginInterface::CreateEditorDescriptor},
        {"CreateEditorDescriptor2(1)", &IGenericEditorPluginInterface::CreateEditorDescriptor2},
    };
    int injected = 0;
    for (const auto& entry : entries) {
        const Create create = entry.second;
        std::multiset<std::string> missingFields;
        injected += failEachAllocationInTurn(
            entry.first,
            [&] {
                HRESULT result = 0x1234567;
                EditorDescriptor* descriptor = (addOn->*create)(1, &result);
                return std::make_pair(descriptor, result);
            },
            [&](std::pair<EditorDescriptor*, HRESULT> made, int failed) {
                auto [descriptor, result] = made;
                if (!descriptor) {
                    EXPECT_EQ(result, E_FAIL);
                    EXPECT_EQ(failed, 1) << "only the record itself may be missing";
                    return;
                }
                EXPECT_EQ(result, S_OK);
                EXPECT_EQ(descriptor->itemCode, 601);
                EXPECT_STREQ(descriptor->typeTag, "PTCHEDIT");
                std::vector<std::string> missing;
                if (descriptor->title) {
                    EXPECT_EQ(*descriptor->title, QStringLiteral("Patch Editor -Input Patch"));
                } else {
                    missing.push_back("title");
                }
                if (descriptor->menuPath) {
                    EXPECT_EQ(*descriptor->menuPath,
                              QStringLiteral("&Windows[/]Patch Editor[/]Input Patch"));
                } else {
                    missing.push_back("menuPath");
                }
                if (descriptor->shortcut) {
                    EXPECT_EQ(*descriptor->shortcut, QKeySequence(Qt::CTRL | Qt::Key_5));
                } else {
                    missing.push_back("shortcut");
                }
                missingFields.insert(missing.begin(), missing.end());
                EXPECT_EQ(missing.size(), failed ? 1u : 0u);
                EXPECT_EQ(addOn->ReleaseEditorDescriptor(descriptor), S_OK);
            });
        EXPECT_EQ(missingFields, (std::multiset<std::string>{"menuPath", "shortcut", "title"}));
    }
    EXPECT_EQ(addOn->Release(), 0);
    RecordProperty("failures_injected", injected);
}

// A deferred request whose carrier or event cannot be made is lost: the page does not change and
// nothing stays behind. One that can be made shows its page when the loop delivers it.
TEST_F(AllocationFailure, ADeferredRequestIsCarriedOutOrLostWithoutTrace)
{
    IGenericEditorPluginInterface* addOn = initialisedAddOn();
    ASSERT_NE(addOn, nullptr);
    QWidget* window = addOn->CreateEditorWindow(1, nullptr);
    ASSERT_NE(window, nullptr);
    settleEvents();
    auto* dialog = qobject_cast<NSTabCommon::CTabDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(tabBarOf(window)->tabId(), 0);

    const int injected = failEachAllocationInTurn(
        "showPage(4) and the loop",
        [&] {
            dialog->showPage(4);
            settleEvents();
            return tabBarOf(window)->tabId();
        },
        [&](int tabAfter, int failed) {
            EXPECT_EQ(dispatcher.liveTargets(), 0);
            if (failed) {
                EXPECT_EQ(tabAfter, 0);
                EXPECT_EQ(contentOf(window, 4), nullptr);
            } else {
                EXPECT_EQ(tabAfter, 4);
                EXPECT_NE(contentOf(window, 4), nullptr);
            }
        });
    EXPECT_GE(injected, 1);
    delete window;
    EXPECT_EQ(addOn->Release(), 0);
    RecordProperty("failures_injected", injected);
}

// A window made while allocations fail is whole or not made at all: null and E_FAIL, with nothing
// of it left (no widget, no request, nothing leaked); a window that is made has its tab bar, its
// page stack and its opening request, answers the host and closes cleanly. Its shortcuts are made
// on its first show, so no failure inside CreateEditorWindow concerns them.
TEST_F(AllocationFailure, AWindowIsMadeWholeOrNotAtAll)
{
    IGenericEditorPluginInterface* addOn = initialisedAddOn();
    ASSERT_NE(addOn, nullptr);
    int refused = 0;
    const int injected = failEachAllocationInTurn(
        "CreateEditorWindow(4)",
        [&] {
            HRESULT result = 0x1234567;
            QWidget* window = addOn->CreateEditorWindow(4, &result);
            return std::make_pair(window, result);
        },
        [&](std::pair<QWidget*, HRESULT> made, int failed) {
            auto [window, result] = made;
            if (!window) {
                EXPECT_EQ(result, E_FAIL);
                EXPECT_NE(failed, 0) << "no window though every allocation succeeded";
                EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a part was left behind";
                settleEvents();
                EXPECT_EQ(dispatcher.delivered(), 0) << "a window not made asked for a page";
                ++refused;
                return;
            }
            EXPECT_EQ(failed, 0) << "a window made though an allocation failed";
            EXPECT_EQ(result, S_OK);
            QPointer<QWidget> guard(window);
            ASSERT_NE(tabBarOf(window), nullptr);
            ASSERT_NE(window->findChild<QWidget*>(QStringLiteral("pageStack")), nullptr);
            EXPECT_EQ(tabBarOf(window)->tabId(), 3);
            settleEvents();
            EXPECT_NE(contentOf(window, 3), nullptr) << "the opening request made no content";

            window->close();
            settleEvents();
            EXPECT_TRUE(guard.isNull()) << "closing did not delete the window";
            EXPECT_EQ(host.liveWidgets(), 0);
            EXPECT_EQ(dispatcher.liveTargets(), 0);
        });
    EXPECT_EQ(refused, injected);
    EXPECT_GE(injected, 2) << "the window and its opening request are allocated without throwing";
    EXPECT_EQ(addOn->Release(), 0);
    RecordProperty("failures_injected", injected);
}

} // namespace
