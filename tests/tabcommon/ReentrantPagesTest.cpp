// A page's first visit when the host re-enters the dialog from inside its calls: the dialog deleted
// during CreateComponent or EmbedComponent, a request for the page being made, a host that throws,
// and a host slot on tabChanged that moves the tab on.
#include <functional>
#include <vector>

#include <QString>

#include "TabDialogFixture.h"
#include "hostkit/ReentrantHost.h"
#include "tabcommon/CTabDialogPeer.h"

namespace {

using NSTabCommon::CTabDialog;

int contentsIn(const QWidget* placeholder)
{
    return int(placeholder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
}

struct DeletedRow {
    bool duringEmbed; // otherwise during CreateComponent
    bool immediate;
};

class DialogDeletedInsideAHostCall : public TabDialogTest,
                                     public ::testing::WithParamInterface<DeletedRow> {};

TEST_P(DialogDeletedInsideAHostCall, NothingOfItIsTouchedAndTheContentIsDeleted)
{
    const DeletedRow row = GetParam();
    (row.duringEmbed ? host.duringEmbed : host.duringCreate) = [&] { dialog.reset(); };
    CTabDialog* target = dialog.get();
    target->showPage(row.immediate ? ~2 : 2);
    settleEvents();

    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls.size(), row.duringEmbed ? 2u : 1u);
    EXPECT_EQ(host.liveWidgets(), 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, DialogDeletedInsideAHostCall,
                         ::testing::Values(DeletedRow{false, false}, DeletedRow{false, true},
                                           DeletedRow{true, false}, DeletedRow{true, true}));

TEST_F(TabDialogTest, PageBeingMadeIsNotAskedForAgainFromInsideTheHostsCall)
{
    host.duringCreate = [&] {
        dialog->showPage(~2);
        dialog->showPage(2);
        waitInNestedLoop();
    };
    dialog->showPage(~2);
    settleEvents();

    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(createdPages(), std::vector<int>{2});
    EXPECT_EQ(contentsIn(placeholder(2)), 1);
    EXPECT_EQ(tabBar()->tabId(), 2);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 2);
}

TEST_F(TabDialogTest, ThrowingHostLeavesNoContentAndIsAskedAgain)
{
    for (std::function<void()>* hook : {&host.duringCreate, &host.duringEmbed}) {
        const int page = hook == &host.duringCreate ? 1 : 4;
        SCOPED_TRACE(page);
        *hook = [] { throw HostException(); };
        dialog->showPage(~page);
        EXPECT_EQ(tabBar()->tabId(), page);
        EXPECT_FALSE(CTabDialogPeer(*dialog).pageInfo(page)->created);
        EXPECT_EQ(contentsIn(placeholder(page)), 0);
        EXPECT_EQ(placeholder(page)->layout(), nullptr);

        const int creates = host.createCount();
        dialog->showPage(~page);
        EXPECT_EQ(host.createCount(), creates + 1);
        EXPECT_TRUE(CTabDialogPeer(*dialog).pageInfo(page)->created);
        EXPECT_EQ(contentsIn(placeholder(page)), 1);
    }
    EXPECT_EQ(host.liveWidgets(), 2);
}

// Only the echo of the page being shown is dropped: a tab that a host's slot moves on to from
// there is requested once, and nothing else is.
TEST_F(TabDialogTest, PageThatAHostSlotBringsToTheFrontIsRequested)
{
    QObject::connect(tabBar(), &CVelmoraTabWidget::tabChanged, dialog.get(), [&](int tab) {
        if (tab == 3)
            tabBar()->changeTab(4);
    });
    dialog->showPage(~3);
    EXPECT_EQ(tabBar()->tabId(), 4);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 4);

    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 1);
    EXPECT_EQ(createdPages(), (std::vector<int>{3, 4}));
    EXPECT_EQ(tabBar()->tabId(), 4);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), 4);
}

} // namespace
