/*
 * Checks the state the constructor leaves behind, before the window is shown or a page is
 * requested: its name and size, its tabs, its empty placeholders and its colours. The tests look
 * inside through CTabDialogPeer and the tab bar's private data. The last one runs the event loop
 * to prove that construction queued no page request.
 */
#include "PatchWindowFixture.h"
#include "hostlibs/widgets/CVelmoraTabWidget_p.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PageStack.h"
#include "tabcommon/PanelColours.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

using NSTabCommon::paletteBackgroundColor;

// The background of the dialog around the pages; the tab bar also uses it for disabled text.
const QColor dialogGrey(102, 102, 102);
const QColor pageGrey(51, 51, 51);

TEST_F(PatchWindowTest, NewWindowIsNamedSizedAndTitled)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch Editor"));
    EXPECT_EQ(window->objectName(), QStringLiteral("Patch Editor"));
    EXPECT_EQ(window->geometry(), QRect(0, 0, 860, 594));
    EXPECT_EQ(window->minimumSize(), QSize(860, 594));
    ASSERT_NE(CTabDialogPeer(*window).tabBar(), nullptr);
    // The two literals join into one string, so the semicolon that ends the first is what
    // separates the fourth title from the fifth.
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->titleString(),
              QStringLiteral("INPUT PATCH;OUTPUT PATCH;INPUT INSERT PATCH;OUTPUT INSERT PATCH;"
                             "DIRECT OUT PATCH;PATCH LIST"));
    EXPECT_EQ(window->hostFrame(), nullptr);
}

TEST_F(PatchWindowTest, NewWindowHasSixEmptyPlaceholders)
{
    ASSERT_NE(CTabDialogPeer(*window).pages(), nullptr);
    EXPECT_EQ(CTabDialogPeer(*window).pages()->count(), 6);
    // The stack and the dialog's page records are counted separately and must agree, as the loop
    // below uses one index for both.
    EXPECT_EQ(CTabDialogPeer(*window).registeredPageCount(), 6);
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        QWidget* placeholder = CTabDialogPeer(*window).pages()->widget(page);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->objectName(), QStringLiteral("page%1").arg(page));
        // A placeholder has no child widgets until its page is visited, and its record says the
        // same with created still false.
        EXPECT_TRUE(placeholder->findChildren<QWidget*>().isEmpty());
        ASSERT_NE(CTabDialogPeer(*window).pageInfo(page), nullptr);
        EXPECT_FALSE(CTabDialogPeer(*window).pageInfo(page)->created);
    }
}

TEST_F(PatchWindowTest, NewWindowCarriesItsColours)
{
    CVelmoraTabWidget* tabBar = CTabDialogPeer(*window).tabBar();
    ASSERT_NE(tabBar, nullptr);
    ASSERT_NE(CTabDialogPeer(*window).pages(), nullptr);
    EXPECT_EQ(paletteBackgroundColor(window.get()), dialogGrey);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar).tabBGColour, dialogGrey);
    EXPECT_EQ(CTabDialogPeer(*window).currentPageColour(), pageGrey);
    // The tab bar carries both greys: its palette has the page's, while its tabBGColour, checked
    // above, has the dialog's.
    EXPECT_EQ(paletteBackgroundColor(tabBar), pageGrey);
    EXPECT_EQ(paletteBackgroundColor(CTabDialogPeer(*window).pages()), pageGrey);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar).disabledFontColour, dialogGrey);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar).disabledTabColour, QColor(0, 0, 0));
}

TEST_F(PatchWindowTest, ConstructionRequestsNoPage)
{
    // A deferred request would only be delivered once the loop runs, so without this the checks
    // could pass with one still waiting.
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 0);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
