#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/RecordingComponentHost.h"
#include "tabcommon/CTabDialog.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PageStack.h"
#include <patcheditor/CVelmoraTabWidget.h>

// The class identifier and title of test page n: distinct for every n.
inline Guid testPageClass(int n)
{
    return Guid(0xC0DE0000u + std::uint32_t(n), 0x1234, 0x5678, 0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34,
                0x56, std::uint8_t(n));
}

inline QString testPageTitle(int n)
{
    return QStringLiteral("Page %1").arg(n);
}

// A tab dialog with six registered pages, a recording component host and a watched dispatcher.
// Tearing down deletes the dialog first, lets every request still queued arrive, and checks that
// each delivered request's carrier was freed.
class TabDialogTest : public ::testing::Test {
protected:
    static constexpr int pageCount = 6;

    TabDialogTest() : dialog(makeDialog(pageCount, &host)) { addPages(*dialog, pageCount); }

    void TearDown() override
    {
        dialog.reset();
        settleEvents();
        EXPECT_EQ(dispatcher.liveTargets(), 0) << "a delivered request's carrier was not freed";
    }

    static std::unique_ptr<NSTabCommon::CTabDialog> makeDialog(std::uint8_t capacity,
                                                               IComponentHost* componentHost,
                                                               const char* name = "Test Dialog")
    {
        return std::make_unique<NSTabCommon::CTabDialog>(capacity, componentHost, nullptr, name,
                                                         Qt::WindowFlags());
    }

    static void addPages(NSTabCommon::CTabDialog& target, int count)
    {
        for (int n = 0; n < count; ++n)
            target.addPage(testPageClass(n), testPageTitle(n));
    }

    CVelmoraTabWidget* tabBar() const { return CTabDialogPeer(*dialog).tabBar(); }
    QWidget* placeholder(int n) const { return CTabDialogPeer(*dialog).pages()->widget(n); }

    // The pages whose content has been made, in page order.
    std::vector<int> createdPages() const
    {
        std::vector<int> pages;
        for (int n = 0; n < CTabDialogPeer(*dialog).registeredPageCount(); ++n) {
            if (CTabDialogPeer(*dialog).pageInfo(n)->created)
                pages.push_back(n);
        }
        return pages;
    }

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    std::unique_ptr<NSTabCommon::CTabDialog> dialog;
};
