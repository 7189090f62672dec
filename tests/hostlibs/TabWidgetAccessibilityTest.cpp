// The tab bar as assistive technology sees it through the toolkit's accessibility interfaces: a
// page tab list with one page tab per title, the current one selected, a press action on each, and
// events for every change of the current tab and of focus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// Titles in the case they are given: the name is the title, not as painted.
const QString titles = QStringLiteral("Input Patch;OUTPUT PATCH;Input Insert Patch");
const QStringList titleList = titles.split(QLatin1Char(';'));

struct Announcement {
    QAccessible::Event type;
    QObject* object;
    int child;

    bool operator==(const Announcement& other) const
    {
        return type == other.type && object == other.object && child == other.child;
    }
};

std::vector<Announcement> announced;

void recordAnnouncement(QAccessibleEvent* event)
{
    announced.push_back({event->type(), event->object(), event->child()});
}

// A shown, active bar; accessibility switched on with every event recorded.
class TabWidgetAccessibility : public ::testing::Test {
protected:
    TabWidgetAccessibility()
    {
        QAccessible::setActive(true);
        previousHandler = QAccessible::installUpdateHandler(recordAnnouncement);
        bar.setTabWidth(116);
        bar.setTitleString(titles);
        bar.resize(500, 200);
        bar.show();
        bar.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&bar));
        bar.clearFocus();
        announced.clear();
    }

    ~TabWidgetAccessibility() override
    {
        QAccessible::installUpdateHandler(previousHandler);
        announced.clear();
    }

    QAccessibleInterface* list() { return QAccessible::queryAccessibleInterface(&bar); }

    // The announcements about the bar only; the toolkit's own about the window are left out.
    std::vector<Announcement> barAnnouncements() const
    {
        std::vector<Announcement> own;
        for (const Announcement& a : announced) {
            if (a.object == &bar && a.type != QAccessible::StateChanged)
                own.push_back(a);
        }
        return own;
    }

    QAccessible::UpdateHandler previousHandler = nullptr;
    CVelmoraTabWidget bar;
    QSignalSpy changes{&bar, &CVelmoraTabWidget::tabChanged};
};

TEST_F(TabWidgetAccessibility, BarIsAPageTabListWithOnePageTabPerTitleNamedByIt)
{
    QAccessibleInterface* tabs = list();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->isValid());
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    EXPECT_TRUE(tabs->state().focusable);
    ASSERT_EQ(tabs->childCount(), 3);
    EXPECT_EQ(tabs->child(3), nullptr);
    EXPECT_EQ(tabs->child(-1), nullptr);

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        QAccessibleInterface* tab = tabs->child(n);
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->isValid());
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), titleList.at(n));
        EXPECT_EQ(tab->parent(), tabs);
        EXPECT_EQ(tabs->indexOfChild(tab), n);
        EXPECT_EQ(tabs->child(n), tab) << "a tab keeps its interface";
        EXPECT_EQ(QAccessible::uniqueId(tab), QAccessible::uniqueId(tabs->child(n)));
        EXPECT_EQ(tab->childCount(), 0);
        const QRect area = bar.tabRect(n);
        EXPECT_EQ(tab->rect(), QRect(bar.mapToGlobal(area.topLeft()), area.size()));
        EXPECT_EQ(tabs->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }
    const QPoint belowTabs = bar.mapToGlobal(QPoint(300, 150));
    EXPECT_EQ(tabs->childAt(belowTabs.x(), belowTabs.y()), nullptr);
}

// As a QTabBar: the list lies over the row of tabs and is named by the current tab. A tab dialog
// places its page stack inside the bar; the window presents it, and each tab controls its page.
TEST_F(TabWidgetAccessibility, BarHoldsItsTabsAloneOverTheirRowAndEachTabControlsItsPage)
{
    auto* stack = new QStackedWidget(&bar);
    stack->setGeometry(19, 42, 400, 100);
    stack->addWidget(new QLabel(QStringLiteral("first page")));
    stack->addWidget(new QLabel(QStringLiteral("second page")));
    stack->show();
    QAccessibleInterface* tabs = list();

    ASSERT_EQ(tabs->childCount(), 3);
    EXPECT_EQ(tabs->child(3), nullptr);
    EXPECT_EQ(tabs->indexOfChild(QAccessible::queryAccessibleInterface(stack)), -1);
    const QRect row(bar.mapToGlobal(bar.tabRect(0).topLeft()),
                    bar.mapToGlobal(bar.tabRect(2).bottomRight()));
    EXPECT_EQ(tabs->rect(), row);
    const QPoint onStack = stack->mapToGlobal(QPoint(10, 10));
    EXPECT_EQ(tabs->childAt(onStack.x(), onStack.y()), nullptr);

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const auto controlled = tabs->child(n)->relations();
        if (n == 2) {
            EXPECT_TRUE(controlled.isEmpty()) << "the stack has no third page";
            continue;
        }
        ASSERT_EQ(controlled.size(), 1);
        EXPECT_EQ(controlled.at(0).first, QAccessible::queryAccessibleInterface(stack->widget(n)));
        EXPECT_EQ(controlled.at(0).second, QAccessible::Controlled);
        EXPECT_TRUE(tabs->child(n)->relations(QAccessible::Label).isEmpty());
    }

    EXPECT_EQ(tabs->text(QAccessible::Name), titleList.at(0));
    bar.changeTab(2);
    EXPECT_EQ(tabs->text(QAccessible::Name), titleList.at(2));
    bar.setAccessibleName(QStringLiteral("Pages"));
    EXPECT_EQ(tabs->text(QAccessible::Name), QStringLiteral("Pages"));
    bar.setAccessibleName(QString());
    bar.setTitleString(QString());
    EXPECT_EQ(tabs->text(QAccessible::Name), QString());
    EXPECT_EQ(tabs->childCount(), 0);
}

// Without a stack inside the bar a tab controls nothing.
TEST_F(TabWidgetAccessibility, TabsOfABarWithoutAStackControlNothing)
{
    auto* inside = new QLabel(QStringLiteral("not a stack"), &bar);
    inside->setGeometry(19, 42, 200, 100);
    EXPECT_TRUE(list()->child(0)->relations().isEmpty());
}

TEST_F(TabWidgetAccessibility, OnlyTheCurrentTabIsSelectedAndItHasFocusWithTheBar)
{
    QAccessibleInterface* tabs = list();
    ASSERT_NE(tabs, nullptr);
    bar.changeTab(1);
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "bar focused" : "bar not focused");
        if (focused)
            bar.setFocus();
        ASSERT_EQ(bar.hasFocus(), focused);
        EXPECT_EQ(tabs->state().focused, focused);
        EXPECT_EQ(tabs->focusChild(), focused ? tabs->child(1) : nullptr);
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(testing::Message() << "tab " << n);
            const QAccessible::State state = tabs->child(n)->state();
            EXPECT_TRUE(state.selectable);
            EXPECT_TRUE(state.focusable);
            EXPECT_EQ(bool(state.selected), n == 1);
            EXPECT_EQ(bool(state.focused), focused && n == 1);
            EXPECT_FALSE(state.invisible);
        }
    }
    bar.hide();
    EXPECT_TRUE(tabs->child(1)->state().invisible);
}

TEST_F(TabWidgetAccessibility, PressActionSelectsTheTabAsAClickDoes)
{
    QAccessibleInterface* tab = list()->child(2);
    ASSERT_NE(tab, nullptr);
    QAccessibleActionInterface* actions = tab->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.tabId(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2);

    // Pressing the current tab, or an action it does not have, changes nothing.
    actions->doAction(QAccessibleActionInterface::pressAction());
    list()->child(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(bar.tabId(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(list()->child(2)->state().selected);
}

TEST_F(TabWidgetAccessibility, EveryChangeOfTheCurrentTabIsAnnouncedAndFocusNamesTheTab)
{
    // The toolkit delivers events only while a platform bridge is active: AT-SPI on X11, which
    // connects a moment after start, and none offscreen. The x11 tests run this one on a display
    // with the bridge on.
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, offscreen ? 0 : 5000))
        GTEST_SKIP() << "no accessibility bridge is active on platform "
                     << QGuiApplication::platformName().toStdString();
    bar.changeTab(1);
    EXPECT_EQ(barAnnouncements(),
              (std::vector<Announcement>{{QAccessible::Selection, &bar, 1},
                                         {QAccessible::NameChanged, &bar, -1}}));

    // The toolkit's focus on the list comes first, the current tab's last: that is what a screen
    // reader says.
    announced.clear();
    bar.setFocus();
    const Announcement tabFocused{QAccessible::Focus, &bar, 1};
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::vector<Announcement> own = barAnnouncements();
        return !own.empty() && own.back() == tabFocused;
    }));
    EXPECT_EQ(barAnnouncements(),
              (std::vector<Announcement>{{QAccessible::Focus, &bar, -1}, tabFocused}));

    announced.clear();
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_EQ(barAnnouncements(),
              (std::vector<Announcement>{{QAccessible::Focus, &bar, 2},
                                         {QAccessible::Selection, &bar, 2},
                                         {QAccessible::NameChanged, &bar, -1}}));

    announced.clear();
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_TRUE(barAnnouncements().empty()) << "no change, nothing announced";
}

TEST_F(TabWidgetAccessibility, FewerTitlesLeaveFewerTabsAndTheRemovedOnesInvalid)
{
    QAccessibleInterface* tabs = list();
    QAccessibleInterface* last = tabs->child(2);
    ASSERT_NE(last, nullptr);

    bar.setTitleString(QStringLiteral("ONE;TWO"));
    EXPECT_EQ(tabs->childCount(), 2);
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(tabs->indexOfChild(last), -1);
    EXPECT_EQ(tabs->child(1)->text(QAccessible::Name), QStringLiteral("TWO"));

    bar.setTitleString(titles);
    EXPECT_TRUE(last->isValid());
    EXPECT_EQ(last->text(QAccessible::Name), titleList.at(2));
}

// A bar that goes takes its tabs' interfaces with it: none stays registered for assistive
// technology to reach through its id.
TEST(TabWidgetAccessibilityLifetime, TheTabsInterfacesGoWithTheBar)
{
    auto bar = std::make_unique<CVelmoraTabWidget>(nullptr, "bar");
    bar->setTitleString(titles);
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar.get());
    ASSERT_NE(tabs, nullptr);
    std::vector<QAccessible::Id> ids;
    for (int n = 0; n < tabs->childCount(); ++n)
        ids.push_back(QAccessible::uniqueId(tabs->child(n)));
    ASSERT_EQ(ids.size(), std::size_t(titleList.size()));
    bar.reset();
    for (QAccessible::Id id : ids)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "tab " << id << " left behind";
}

} // namespace
