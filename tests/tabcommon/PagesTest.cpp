/*
 * Checks how a tab dialog registers its pages, fills a page on its first visit, passes the current
 * tab in and out as a variant, and cleans up. Most cases call showPage with a complement number
 * such as ~2, which acts before it returns, and then compare the recording host's call list, the
 * page's created flag and the tab bar's current tab. Plain page numbers travel through the event
 * queue, so settleEvents has to run before their effect is checked. The fixture supplies six pages
 * and a host; cases that need another capacity, other titles or no host build their own dialog.
 */
#include <climits>
#include <vector>

#include <QGridLayout>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include "TabDialogFixture.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PanelColours.h"

namespace {

using NSTabCommon::CTabDialog;
using NSTabCommon::paletteBackgroundColor;
using Op = RecordingComponentHost::Op;
using Mode = ContentBehaviour;

// A page exists from registration on as a named placeholder in the stack plus a record with its
// class identifier. Its content waits for a visit, so created starts false.
TEST_F(TabDialogTest, AddPageRegistersPlaceholdersTitlesAndRecords)
{
    EXPECT_EQ(CTabDialogPeer(*dialog).registeredPageCount(), pageCount);
    EXPECT_EQ(CTabDialogPeer(*dialog).pages()->count(), pageCount);
    for (int n = 0; n < pageCount; ++n) {
        SCOPED_TRACE(n);
        QWidget* page = placeholder(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QStringLiteral("page%1").arg(n));
        EXPECT_EQ(page->parentWidget(), CTabDialogPeer(*dialog).pages());
        // The lookup starts at the dialog and searches recursively, so it also holds for a
        // placeholder that sits deeper, inside the page stack.
        EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("page%1").arg(n)), page);
        EXPECT_EQ(page->windowType(), Qt::Widget);
        const NSTabCommon::tabDialogInfo* info = CTabDialogPeer(*dialog).pageInfo(n);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId, testPageClass(n));
        EXPECT_EQ(info->page, page);
        EXPECT_FALSE(info->created);
    }
    EXPECT_EQ(tabBar()->titleString(), QStringLiteral("Page 0;Page 1;Page 2;Page 3;Page 4;Page 5"));
    EXPECT_EQ(tabBar()->tabCount(), pageCount);
    EXPECT_TRUE(host.calls.empty()) << "registering a page makes no content";
}

struct TitleRow {
    QStringList titles;
    QString joined;
};

// A separator goes in only after a non-empty string, and titles are not escaped.
TEST(TabDialogPages, TitlesAreJoinedWithSeparatorsAfterNonEmptyStringsOnly)
{
    RecordingComponentHost host;
    // With "One", "", "Three" the string is already non-empty when the empty title arrives, giving
    // "One;", and the third title adds ";Three". With "" first there is nothing to separate yet,
    // so "Output" stands alone.
    const TitleRow rows[] = {
        {{"Input", "Output"}, "Input;Output"},
        {{"", "Output"}, "Output"},
        {{"", "", "Third"}, "Third"},
        {{"One", "", "Three"}, "One;;Three"},
        {{"a;b", "c"}, "a;b;c"},
        {{"Only"}, "Only"},
    };
    for (const TitleRow& row : rows) {
        SCOPED_TRACE(row.titles.join('|').toStdString());
        CTabDialog dialog(6, &host, nullptr, nullptr, Qt::WindowFlags());
        for (int n = 0; n < row.titles.size(); ++n)
            dialog.addPage(testPageClass(n), row.titles[n]);
        EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->titleString(), row.joined);
        // Pages are counted by calls, not by titles in the string: "Third" alone stands for three
        // pages, and "a;b;c" for two.
        EXPECT_EQ(CTabDialogPeer(dialog).registeredPageCount(), int(row.titles.size()));
    }
}

// Each row offers one page more than the capacity; 255 is the largest value the 8-bit capacity can
// hold.
struct CapacityRow {
    std::uint8_t capacity;
    int added;
};

TEST(TabDialogPages, NothingIsRegisteredBeyondThePageCount)
{
    RecordingComponentHost host;
    for (const CapacityRow& row : {CapacityRow{0, 1}, CapacityRow{2, 3}, CapacityRow{255, 256}}) {
        // Without the cast the trace would print the byte as a character instead of a number.
        SCOPED_TRACE(int(row.capacity));
        CTabDialog dialog(row.capacity, &host, nullptr, nullptr, Qt::WindowFlags());
        for (int n = 0; n < row.added; ++n)
            dialog.addPage(testPageClass(n), QStringLiteral("T%1").arg(n));

        const int capacity = row.capacity;
        QStringList titles;
        for (int n = 0; n < capacity; ++n)
            titles << QStringLiteral("T%1").arg(n);
        EXPECT_EQ(CTabDialogPeer(dialog).registeredPageCount(), capacity);
        EXPECT_EQ(CTabDialogPeer(dialog).pages()->count(), capacity);
        EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->titleString(), titles.join(';'));
        // Pages count from 0, so the number equal to the capacity is the first one refused: with
        // capacity 2, pages 0 and 1 exist and the third call leaves no record and no placeholder.
        EXPECT_EQ(CTabDialogPeer(dialog).pageInfo(capacity), nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("page%1").arg(capacity)), nullptr);
        // With capacity 0 there is no last page to look up; the index would be -1.
        if (capacity > 0) {
            EXPECT_NE(CTabDialogPeer(dialog).pageInfo(capacity - 1), nullptr);
        }
    }
}

// The page is the bitwise complement of ipage, so -1 means 0 and -6 means 5. This lets page 0 have
// a negative form too.
struct ShowRow {
    int ipage;
    int page;
};

TEST_F(TabDialogTest, NegativeNumbersShowTheComplementPageAtOnce)
{
    for (const ShowRow& row : {ShowRow{-1, 0}, ShowRow{-2, 1}, ShowRow{-6, 5}}) {
        SCOPED_TRACE(row.ipage);
        // Emptying the list makes the create count and calls[0] below belong to this row alone.
        host.calls.clear();
        dialog->showPage(row.ipage);
        ASSERT_EQ(host.createCount(), 1);
        EXPECT_EQ(host.calls[0].classId, testPageClass(row.page));
        EXPECT_TRUE(CTabDialogPeer(*dialog).pageInfo(row.page)->created);
        EXPECT_EQ(tabBar()->tabId(), row.page);
        EXPECT_EQ(CTabDialogPeer(*dialog).pages()->frontId(), row.page);
    }
    // Content made for earlier rows stays when another page comes to the front.
    EXPECT_EQ(createdPages(), (std::vector<int>{0, 1, 5}));
}

// The tab bar is given more tabs than there are pages, so that a page number that slipped past the
// range check would show up as a tab change.
TEST(TabDialogPages, NumbersBeyondTheRegisteredPagesDoNothing)
{
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    // With capacity 6 every slot is taken. With capacity 8 two slots are free, so page 6 is within
    // the capacity but was never registered and must be refused as well.
    for (std::uint8_t capacity : {std::uint8_t(6), std::uint8_t(8)}) {
        CTabDialog dialog(capacity, &host, nullptr, nullptr, Qt::WindowFlags());
        for (int n = 0; n < 6; ++n)
            dialog.addPage(testPageClass(n), testPageTitle(n));
        CTabDialogPeer(dialog).tabBar()->setTitleString(
            CTabDialogPeer(dialog).tabBar()->titleString() + ";Extra 6;Extra 7");
        QSignalSpy tabChanges(CTabDialogPeer(dialog).tabBar(), &CVelmoraTabWidget::tabChanged);

        // The complements are 6, 7 and INT_MAX. The first two match the extra tabs, and INT_MIN is
        // the one value whose plain negation would overflow.
        for (int ipage : {-7, -8, INT_MIN}) {
            SCOPED_TRACE(testing::Message() << "capacity " << int(capacity) << " ipage " << ipage);
            dialog.showPage(ipage);
            EXPECT_EQ(tabChanges.count(), 0);
            EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 0);
            EXPECT_TRUE(host.calls.empty());
        }
        // A refused number must not leave a request in the queue either, so the queue is run
        // before the deliveries are counted.
        settleEvents();
        EXPECT_EQ(dispatcher.delivered(), 0);
    }
}

// The tab change is observed from inside: when tabChanged is emitted, both host calls must have
// been made and the page already counts as filled.
TEST_F(TabDialogTest, FirstVisitCreatesThenEmbedsThenChangesTheTab)
{
    // Each emission appends one entry, so the one-element vectors expected below also prove that
    // the tab changed exactly once.
    std::vector<std::size_t> callsAtTabChange;
    std::vector<bool> createdAtTabChange;
    QObject::connect(tabBar(), &CVelmoraTabWidget::tabChanged, [&](int) {
        callsAtTabChange.push_back(host.calls.size());
        createdAtTabChange.push_back(CTabDialogPeer(*dialog).pageInfo(2)->created);
    });

    dialog->showPage(~2);

    ASSERT_EQ(host.calls.size(), 2u);
    const RecordingComponentHost::Call& create = host.calls[0];
    EXPECT_EQ(create.op, Op::Create);
    EXPECT_EQ(create.classId, testPageClass(2));
    EXPECT_EQ(create.flags, 1);
    EXPECT_TRUE(create.widgetWasNull);
    EXPECT_EQ(create.reserved1, nullptr);
    EXPECT_EQ(create.reserved2, nullptr);
    ASSERT_NE(create.widget, nullptr);

    const RecordingComponentHost::Call& embed = host.calls[1];
    EXPECT_EQ(embed.op, Op::Embed);
    EXPECT_EQ(embed.widget, create.widget);
    EXPECT_EQ(embed.page, placeholder(2));
    EXPECT_EQ(embed.position, QPoint(0, 0));
    EXPECT_TRUE(embed.visible);

    EXPECT_EQ(callsAtTabChange, std::vector<std::size_t>{2});
    EXPECT_EQ(createdAtTabChange, std::vector<bool>{true});
    EXPECT_EQ(tabBar()->tabId(), 2);
}

TEST_F(TabDialogTest, LaterVisitsAskTheHostNothingButStillChangeTheTab)
{
    dialog->showPage(~2);
    // Going to page 1 in between moves the tab off 2, so the return to page 2 is a real change
    // that emits tabChanged.
    dialog->showPage(~1);
    const std::size_t calls = host.calls.size();
    ASSERT_EQ(host.createCount(), 2);

    QSignalSpy tabChanges(tabBar(), &CVelmoraTabWidget::tabChanged);
    dialog->showPage(~2);
    EXPECT_EQ(host.calls.size(), calls);
    EXPECT_EQ(tabBar()->tabId(), 2);
    ASSERT_EQ(tabChanges.count(), 1);
    EXPECT_EQ(tabChanges[0][0].toInt(), 2);
}

// Without a content widget the page stays empty and registered, the tab still changes, and the
// next visit asks again.
TEST_F(TabDialogTest, FailedCreationLeavesThePageEmptyAndIsAskedAgain)
{
    for (Mode mode : {Mode::Refuse, Mode::NoWidget}) {
        SCOPED_TRACE(int(mode));
        host.calls.clear();
        host.behaviour = mode;
        // Each mode needs a page of its own, because the round ends with the page filled and a
        // filled page is not asked for again.
        const int page = mode == Mode::Refuse ? 2 : 3;

        dialog->showPage(~page);
        EXPECT_EQ(host.createCount(), 1);
        EXPECT_EQ(host.calls.size(), 1u) << "nothing may be embedded";
        EXPECT_EQ(tabBar()->tabId(), page);
        EXPECT_FALSE(CTabDialogPeer(*dialog).pageInfo(page)->created);
        // An attempt that failed may not leave an empty layout on the placeholder.
        EXPECT_EQ(placeholder(page)->layout(), nullptr);
        EXPECT_TRUE(placeholder(page)->findChildren<QWidget*>().isEmpty());

        dialog->showPage(~page);
        EXPECT_EQ(host.createCount(), 2);
        EXPECT_FALSE(CTabDialogPeer(*dialog).pageInfo(page)->created);

        // Once the host delivers, the third visit fills the page; the fourth finds created set and
        // leaves the count at 3.
        host.behaviour = Mode::Create;
        dialog->showPage(~page);
        EXPECT_EQ(host.createCount(), 3);
        EXPECT_TRUE(CTabDialogPeer(*dialog).pageInfo(page)->created);
        dialog->showPage(~page);
        EXPECT_EQ(host.createCount(), 3);
    }
}

TEST_F(TabDialogTest, ContentFillsItsPlaceholderInThePageColour)
{
    dialog->showPage(~2);
    ASSERT_EQ(host.createCount(), 1);
    QWidget* content = host.calls[0].widget;
    QWidget* page = placeholder(2);
    EXPECT_EQ(content->parentWidget(), page);
    EXPECT_EQ(paletteBackgroundColor(content), CTabDialogPeer(*dialog).currentPageColour());
    EXPECT_TRUE(content->autoFillBackground());

    auto* layout = qobject_cast<QGridLayout*>(page->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(layout->count(), 1);
    ASSERT_NE(layout->itemAtPosition(0, 0), nullptr);
    EXPECT_EQ(layout->itemAtPosition(0, 0)->widget(), content);
    EXPECT_TRUE(layout->objectName().isEmpty());

    // Layouts give their widgets a size once the window is shown, so the geometry is compared only
    // after exposure and settled events.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    settleEvents();
    EXPECT_TRUE(content->isVisible());
    // Guards the next check, which two empty rectangles would also pass.
    EXPECT_FALSE(page->rect().isEmpty());
    EXPECT_EQ(content->geometry(), page->rect());
}

TEST_F(TabDialogTest, DestroyingTheDialogDeletesContentsAndLeavesTheHostAlone)
{
    dialog->showPage(~0);
    dialog->showPage(~4);
    ASSERT_EQ(host.liveWidgets(), 2);
    const std::size_t calls = host.calls.size();
    // The fixture's TearDown resets the pointer again, which does nothing once it is empty.
    dialog.reset();
    // No events run in between, so the contents must be gone when the destructor returns, not at
    // some later deletion.
    EXPECT_EQ(host.liveWidgets(), 0);
    EXPECT_EQ(host.calls.size(), calls);
}

// A dialog made before the host handed over its services has no component host: visits create
// nothing and still change the tab.
TEST(TabDialogPages, WithoutComponentHostVisitsOnlyChangeTheTab)
{
    DispatcherProbe dispatcher;
    CTabDialog dialog(6, nullptr, nullptr, nullptr, Qt::WindowFlags());
    for (int n = 0; n < 6; ++n)
        dialog.addPage(testPageClass(n), testPageTitle(n));

    dialog.showPage(~2);
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 2);
    EXPECT_FALSE(CTabDialogPeer(dialog).pageInfo(2)->created);
    EXPECT_EQ(CTabDialogPeer(dialog).pages()->frontId(), 2);

    // A plain number is only queued here, unlike ~2 above, so the checks wait for settleEvents.
    dialog.showPage(4);
    settleEvents();
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), 4);
    EXPECT_FALSE(CTabDialogPeer(dialog).pageInfo(4)->created);
    EXPECT_TRUE(CTabDialogPeer(dialog).pages()->widget(4)->findChildren<QWidget*>().isEmpty());
}

TEST_F(TabDialogTest, GetPrivateDataGivesTheCurrentTabAsAnInteger)
{
    dialog->showPage(~4);
    // Starting from a string shows that the variant's type is replaced along with its value.
    QVariant out(QStringLiteral("old"));
    EXPECT_EQ(dialog->getPrivateData(&out), S_OK);
    EXPECT_EQ(out.typeId(), QMetaType::Int);
    EXPECT_EQ(out.toInt(), 4);
    EXPECT_EQ(dialog->getPrivateData(nullptr), E_FAIL);
}

// The tab is the variant's value as an integer; an empty variant or text that is no number counts
// as 0 and still succeeds.
struct PrivateDataRow {
    const char* what;
    QVariant in;
    int tab;
};

TEST_F(TabDialogTest, SetPrivateDataChangesToTheVariantsNumberAndLeavesTheVariantAlone)
{
    const PrivateDataRow rows[] = {
        {"int 3", QVariant(3), 3},    {"string 3", QVariant(QStringLiteral("3")), 3},
        {"empty", QVariant(), 0},     {"no number", QVariant(QStringLiteral("three")), 0},
        {"double", QVariant(1.0), 1},
    };
    for (const PrivateDataRow& row : rows) {
        SCOPED_TRACE(row.what);
        dialog->showPage(~5);
        // Whatever the row before left in the queue is delivered here and its host calls are then
        // cleared, so the last check sees only calls made inside setPrivateData.
        settleEvents();
        host.calls.clear();
        const QVariant in = row.in;
        EXPECT_EQ(dialog->setPrivateData(&in), S_OK);
        EXPECT_EQ(tabBar()->tabId(), row.tab);
        EXPECT_EQ(in, row.in);
        // The type is checked separately because numeric variants of different types can compare
        // equal, such as 1.0 and 1.
        EXPECT_EQ(in.typeId(), row.in.typeId());
        EXPECT_TRUE(host.calls.empty()) << "setPrivateData makes no content by itself";
    }
}

// A null pointer is not the same as an empty variant, which selects tab 0. Starting from tab 3
// makes such a mix-up visible.
TEST_F(TabDialogTest, SetPrivateDataWithNullFailsWithoutTouchingTheTabBar)
{
    dialog->showPage(~3);
    QSignalSpy tabChanges(tabBar(), &CVelmoraTabWidget::tabChanged);
    EXPECT_EQ(dialog->setPrivateData(nullptr), E_FAIL);
    EXPECT_EQ(tabChanges.count(), 0);
    EXPECT_EQ(tabBar()->tabId(), 3);
}

} // namespace
