// The tab bar as a user and the tab dialog drive it: real mouse clicks, the wheel, changeTab and
// the title string, watched through tabChanged(int).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// Feeds a CVelmoraTabWidget synthesized clicks, tab numbers and title strings, then reads tabId,
// tabCount, tabRect and a QSignalSpy to see which tab became current and whether that was
// announced. The input tests share one fixture, run once per layout direction, which shows a bar
// with three tabs and tab 0 current. Click points are derived from tabRect, so the same test
// bodies serve both directions. The mirroring and title tests build their own bars and never show
// them.
const QString threeTitles = QStringLiteral("INPUT PATCH;OUTPUT PATCH;INPUT INSERT PATCH");

// The result becomes part of a test name, so it holds letters only. Any value but RightToLeft
// gives "LeftToRight".
const char* directionName(Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? "RightToLeft" : "LeftToRight";
}

// The bar in either layout direction: right to left its tabs run from the right edge.
class TabWidgetInput : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    TabWidgetInput()
    {
        bar.setLayoutDirection(GetParam());
        bar.setTabWidth(116);
        bar.setTitleString(threeTitles);
        bar.resize(838, 572);
        bar.show();
        // An ASSERT_ macro returns from its function and cannot be used in a constructor, so a
        // timeout here is recorded and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&bar, button, Qt::NoModifier, at);
    }

    // `distance` pixels beyond `area`'s edge in the direction the tabs run, or before it.
    QPoint beyond(const QRect& area, int distance) const
    {
        // QRect::right() is the last column inside the rectangle, so a distance of 1 is the first
        // pixel outside on either side.
        const int x =
            GetParam() == Qt::RightToLeft ? area.left() - distance : area.right() + distance;
        return {x, area.center().y()};
    }
    QPoint before(const QRect& area, int distance) const
    {
        const int x =
            GetParam() == Qt::RightToLeft ? area.right() + distance : area.left() - distance;
        return {x, area.center().y()};
    }

    // Must be declared before the spy, whose initializer takes its address. The spy is connected
    // before the constructor body runs, so a signal sent during setup would be counted too.
    CVelmoraTabWidget bar;
    QSignalSpy changes{&bar, &CVelmoraTabWidget::tabChanged};
};

TEST_P(TabWidgetInput, ClickAnywhereOnATabMakesItCurrentAndAnnouncesItOnce)
{
    // Tab 0 is left out because each click starts from it and would announce nothing.
    for (int k : {2, 1}) {
        const QRect area = bar.tabRect(k);
        // The corners belong to the tab for clicks even though they are painted rounded. At the
        // right the point stays 2 pixels in, short of the gap that is painted at the rectangle's
        // edge.
        for (QPoint at : {area.center(), area.topLeft(), area.bottomLeft(),
                          QPoint(area.right() - 2, area.center().y())}) {
            SCOPED_TRACE(testing::Message() << "tab " << k << " at " << at.x() << "," << at.y());
            // Going back to tab 0 can itself be announced, so the spy is cleared after it, not
            // before.
            bar.changeTab(0);
            changes.clear();

            click(at);

            EXPECT_EQ(bar.tabId(), k);
            // Stops the test when nothing was announced, as the next line reads the first entry.
            ASSERT_EQ(changes.count(), 1);
            EXPECT_EQ(changes.at(0).at(0).toInt(), k);
        }
    }
}

TEST_P(TabWidgetInput, ClickOnTheCurrentTabOrBesideTheTabsAnnouncesNothing)
{
    // The first tab starts 15 pixels from the bar's edge, so the point 3 before it is x = 12 left
    // to right and, in the 838 wide bar, x = 825 right to left.
    const QRect last = bar.tabRect(2);
    const struct {
        const char* where;
        QPoint at;
    } places[] = {
        {"current tab", bar.tabRect(0).center()},
        {"above the tabs", QPoint(bar.tabRect(1).center().x(), bar.tabRect(1).top() - 2)},
        {"beyond the last tab", beyond(last, 20)},
        {"before the first tab", before(bar.tabRect(0), 3)},
        {"panel under the tabs", QPoint(300, 300)},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        click(place.at);
        EXPECT_EQ(bar.tabId(), 0);
        // The spy is never cleared here, so the zero covers the fixture's setup and the earlier
        // places as well.
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_P(TabWidgetInput, OnlyTheLeftButtonChangesTheTab)
{
    click(bar.tabRect(1).center(), Qt::RightButton);
    click(bar.tabRect(2).center(), Qt::MiddleButton);

    EXPECT_EQ(bar.tabId(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_P(TabWidgetInput, ChangeTabAnnouncesANewTabAndIgnoresTheRest)
{
    // With three tabs the valid numbers are 0 to 2. -1 and 3 are the nearest outside, and the INT
    // limits show that extreme values are ignored too.
    const struct {
        int from;
        int n;
        int current;
        bool announced;
    } cases[] = {
        {0, 2, 2, true},   {2, 0, 0, true},        {1, 1, 1, false},       {1, 3, 1, false},
        {1, -1, 1, false}, {2, INT_MIN, 2, false}, {0, INT_MAX, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", changeTab(" << c.n << ")");
        bar.changeTab(c.from);
        changes.clear();

        bar.changeTab(c.n);

        EXPECT_EQ(bar.tabId(), c.current);
        ASSERT_EQ(changes.count(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(changes.at(0).at(0).toInt(), c.n);
        }
    }
}

// As over a QTabBar: a notch up (or left) leads to the previous tab, down (or right) to the
// next, either layout direction; small steps count once they add up to a notch.
TEST_P(TabWidgetInput, WheelOverTheTabsChangesTheTabOneANotchAndStopsAtTheEnds)
{
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    const struct {
        const char* what;
        int from;
        std::vector<QPoint> turns;
        int current;
        int announced;
    } cases[] = {
        {"down", 0, {{0, -notch}}, 1, 1},
        {"up", 2, {{0, notch}}, 1, 1},
        {"down twice", 0, {{0, -notch}, {0, -notch}}, 2, 2},
        {"down at the last", 2, {{0, -notch}}, 2, 0},
        {"up at the first", 0, {{0, notch}}, 0, 0},
        {"right, sideways", 0, {{-notch, 0}}, 1, 1},
        {"left, sideways", 1, {{notch, 0}}, 0, 1},
        {"half a notch", 0, {{0, -notch / 2}}, 0, 0},
        {"two halves", 0, {{0, -notch / 2}, {0, -notch / 2}}, 1, 1},
        {"down a little, then up a notch", 1, {{0, -notch / 4}, {0, notch}}, 0, 1},
    };
    const auto turnWheel = [this](const QPointF& at, const QPoint& turn) {
        QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), turn, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &wheel);
        return wheel.isAccepted();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bar.changeTab(c.from);
        // The pointer comes from the pages, where the wheel turned a little.
        turnWheel(QPointF(300, 300), {0, -notch / 2});
        changes.clear();
        for (const QPoint& turn : c.turns) {
            // Over the current tab, as the pointer rests where the wheel turns.
            EXPECT_TRUE(turnWheel(bar.tabRect(bar.tabId()).center(), turn));
        }
        EXPECT_EQ(bar.tabId(), c.current);
        EXPECT_EQ(changes.count(), c.announced);
    }
}

// A wheel over the pages, or beside the tabs, is left to what is there: the bar does not turn
// the page and leaves the event unaccepted, which sends a user's wheel on to the parent.
TEST_P(TabWidgetInput, WheelBesideTheTabsLeavesTheTabAndTheEventToOthers)
{
    const QPointF places[] = {QPointF(300, 300), beyond(bar.tabRect(2), 20),
                              QPointF(bar.tabRect(1).center().x(), bar.tabRect(1).top() - 2)};
    for (const QPointF& at : places) {
        SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y());
        QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
    }
    EXPECT_EQ(bar.tabId(), 0);
    EXPECT_EQ(changes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, TabWidgetInput,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
                         [](const testing::TestParamInfo<Qt::LayoutDirection>& info) {
                             // GoogleTest needs a unique suffix per parameter, made of letters,
                             // digits or underscores.
                             return std::string(directionName(info.param));
                         });

// Right to left, as a QTabBar: each tab where the mirror image of the bar puts it, tab 0 at the
// right edge, following the bar's width.
TEST(TabWidgetRightToLeft, TabsAreTheMirrorImageOfTheLeftToRightOnes)
{
    CVelmoraTabWidget leftToRight;
    CVelmoraTabWidget rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    // The same two bars are resized for the second width, so rectangles kept from the first pass
    // would fail.
    for (int width : {838, 500}) {
        for (CVelmoraTabWidget* bar : {&leftToRight, &rightToLeft}) {
            bar->setTabWidth(116);
            bar->setTitleString(threeTitles);
            bar->resize(width, 572);
        }
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", tab " << n);
            const QRect ltr = leftToRight.tabRect(n);
            // Mirroring maps column x to width - 1 - x, so a tab's right edge becomes its left. At
            // width 838, tab 0 covers 15 to 130 left to right and 707 to 822 mirrored.
            EXPECT_EQ(rightToLeft.tabRect(n),
                      QRect(width - 1 - ltr.right(), ltr.top(), ltr.width(), ltr.height()));
        }
        EXPECT_EQ(rightToLeft.tabRect(0).right(), width - 1 - 15);
        EXPECT_LT(rightToLeft.tabRect(1).right(), rightToLeft.tabRect(0).left());
    }
}

TEST(TabWidgetTitles, OneTabPerTitleAndTheStringComesBackAsSet)
{
    // Empty titles between or after separators still count as tabs, so "A;" gives two, but an
    // empty string gives none.
    const struct {
        QString titles;
        int tabs;
        int current;
    } cases[] = {
        {QString(), 0, -1},           {QStringLiteral("INPUT PATCH"), 1, 0},
        {threeTitles, 3, 0},          {QStringLiteral("A;;B"), 3, 0},
        {QStringLiteral("A;"), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.toStdString());
        CVelmoraTabWidget bar;
        QSignalSpy changes(&bar, &CVelmoraTabWidget::tabChanged);

        bar.setTitleString(c.titles);

        EXPECT_EQ(bar.titleString(), c.titles);
        EXPECT_EQ(bar.tabCount(), c.tabs);
        EXPECT_EQ(bar.tabId(), c.current);
        // Tab 0 becomes current without a signal, so a listener to tabChanged alone does not learn
        // of it.
        EXPECT_EQ(changes.count(), 0);
    }
}

// The tab dialog adds pages by reading the string, appending ";" and a title, and setting it again.
TEST(TabWidgetTitles, TitlesAddedOneByOneKeepTheFirstTabCurrent)
{
    CVelmoraTabWidget bar;
    QSignalSpy changes(&bar, &CVelmoraTabWidget::tabChanged);
    bar.setTitleString(QString());
    EXPECT_EQ(bar.tabId(), -1);

    const QStringList titles = threeTitles.split(QLatin1Char(';'));
    for (const QString& title : titles) {
        QString all = bar.titleString();
        // A separator in front of the first title would create an extra, empty tab.
        if (!all.isEmpty())
            all += QLatin1Char(';');
        bar.setTitleString(all + title);
        EXPECT_EQ(bar.tabId(), 0);
    }

    EXPECT_EQ(bar.titleString(), threeTitles);
    EXPECT_EQ(bar.tabCount(), 3);
    EXPECT_EQ(changes.count(), 0);
}

TEST(TabWidgetTitles, FewerTitlesLeaveAnExistingTabCurrentAndNoneLeavesNoTab)
{
    CVelmoraTabWidget bar;
    bar.setTitleString(threeTitles);
    bar.changeTab(2);

    // Tab 2 no longer exists with two titles, so the last one left, 1, becomes current.
    bar.setTitleString(QStringLiteral("A;B"));
    EXPECT_EQ(bar.tabId(), 1);

    bar.setTitleString(QString());
    EXPECT_EQ(bar.tabId(), -1);
    EXPECT_EQ(bar.tabCount(), 0);
    // A number without a tab gives an empty rectangle.
    EXPECT_TRUE(bar.tabRect(0).isEmpty());
}

} // namespace
