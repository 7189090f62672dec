/*
 * Visits each page of a new window by an immediate request. The first visit must ask the component
 * host once, with that page's class id, and put the widget it gets into the page's own
 * placeholder. A second visit must ask for nothing more.
 */
#include <ostream>
#include <string>

#include "PatchWindowFixture.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PageStack.h"
#include "tabcommon/PanelColours.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// One page, counted from 0, and the class id the host must be asked for.
struct PageRow {
    int page;
    const char* classId;
};

// Names the case in test listings by its page, not by the row's bytes.
void PrintTo(const PageRow& row, std::ostream* out)
{
    *out << "page " << row.page;
}

class FirstVisit : public PatchWindowTest, public ::testing::WithParamInterface<PageRow> {};

TEST_P(FirstVisit, AsksForThePageClassAndFillsItsPlaceholder)
{
    const PageRow row = GetParam();
    // The complement turns a page into its immediate request, -page - 1: page 0 is asked for with
    // -1 and page 5 with -6. The page is shown within the call, so the checks need no event loop.
    window->showPage(~row.page);

    ASSERT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls[0].classId.toString(), std::string(row.classId));
    QWidget* content = host.calls[0].widget;
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->parentWidget(), CTabDialogPeer(*window).pages()->widget(row.page));
    EXPECT_EQ(NSTabCommon::paletteBackgroundColor(content), QColor(51, 51, 51));
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->tabId(), row.page);

    // The content already exists, so the count stays at 1.
    window->showPage(~row.page);
    EXPECT_EQ(host.createCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(PatchPages, FirstVisit,
                         ::testing::Values(PageRow{0, "{9685401C-26EC-4E11-9E8C-8992B298984F}"},
                                           PageRow{1, "{B64E22E7-5004-4657-B393-2A824D1B36E4}"},
                                           PageRow{2, "{3F5455D4-9D40-4322-BA87-F8A59DD25B03}"},
                                           PageRow{3, "{FBAA4A47-502F-4D8D-919F-369E1B12D850}"},
                                           PageRow{4, "{5ECEF38A-3EAD-4567-B96E-D9C1C652635F}"},
                                           PageRow{5, "{27CE54AF-193B-40FD-BDE0-EC7B149F5906}"}),
                         [](const ::testing::TestParamInfo<PageRow>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // page number is used and not the class id.
                             return "Page" + std::to_string(info.param.page);
                         });

} // namespace
