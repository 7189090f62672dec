// What the tab bar keeps of its settings, and the widget stack that follows the bar's size.
#include <gtest/gtest.h>

#include <QTest>

#include "hostlibs/widgets/CVelmoraTabWidget_p.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// Checks the tab bar in two ways: settings are written through public setters and read back
// through its private data, and geometry is read from the tab rectangles and from a child widget
// standing in for the page stack. The stack tests share a fixture that places the child and shows
// the bar first, so each later resize takes effect before the next check.
TEST(TabWidgetSettings, EverySetterIsReflectedByItsAccessor)
{
    CVelmoraTabWidget bar(nullptr, "TabWidget");
    bar.setTabWidth(87);
    bar.setEnblFontColor(QColor(250, 240, 230));
    bar.setDisablFontColor(QColor(102, 103, 104));
    bar.setDisablTabColor(QColor(1, 2, 3));
    bar.setTabBGColour(QColor(90, 91, 92));
    bar.setAnchor(true);
    bar.setAnchorMarginRight(7);
    bar.setAnchorMarginBottom(8);
    bar.setWidgetStackAnchor(true);
    bar.setWidgetStackMarginRight(9);
    bar.setWidgetStackMarginBottom(10);

    EXPECT_EQ(bar.objectName(), QStringLiteral("TabWidget"));
    // Each colour and margin has its own value, so a setter that wrote to another's field would
    // show up here.
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).tabWidth, 87);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).enabledFontColour, QColor(250, 240, 230));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).disabledFontColour, QColor(102, 103, 104));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).disabledTabColour, QColor(1, 2, 3));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).tabBGColour, QColor(90, 91, 92));
    EXPECT_TRUE(CVelmoraTabWidgetPrivate::get(bar).anchor);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).anchorMarginRight, 7);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).anchorMarginBottom, 8);
    EXPECT_TRUE(CVelmoraTabWidgetPrivate::get(bar).widgetStackAnchor);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).widgetStackMarginRight, 9);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).widgetStackMarginBottom, 10);

    bar.setAnchor(false);
    bar.setWidgetStackAnchor(false);
    EXPECT_FALSE(CVelmoraTabWidgetPrivate::get(bar).anchor);
    EXPECT_FALSE(CVelmoraTabWidgetPrivate::get(bar).widgetStackAnchor);
}

TEST(TabWidgetSettings, TabRectsAreTabWidthWideAndSideBySide)
{
    CVelmoraTabWidget bar;
    bar.setTitleString(QStringLiteral("A;B;C"));
    // The second width is set on a bar that already has its titles, so the rectangles must follow
    // the change: at 60, tab 2 starts 120 to the right of tab 0.
    for (int width : {116, 60}) {
        SCOPED_TRACE(width);
        bar.setTabWidth(width);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(bar.tabRect(n).width(), width);
            EXPECT_EQ(bar.tabRect(n).top(), bar.tabRect(0).top());
            EXPECT_EQ(bar.tabRect(n).left(), bar.tabRect(0).left() + n * width);
        }
        // Three titles give indexes 0 to 2; one past either end yields an empty rectangle.
        EXPECT_TRUE(bar.tabRect(3).isEmpty());
        EXPECT_TRUE(bar.tabRect(-1).isEmpty());
    }
}

// The tab dialog's arrangement: the page stack is the bar's child at (19, 42), 710 x 530.
class WidgetStack : public ::testing::Test {
protected:
    WidgetStack()
    {
        stack.setGeometry(19, 42, 710, 530);
        bar.resize(400, 300);
        // Qt holds back a hidden widget's resize event until it is shown; a visible one gets it
        // inside resize().
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    CVelmoraTabWidget bar;
    // Declared after its parent, so it is destroyed first and detaches itself; otherwise the bar
    // would delete a member.
    QWidget stack{&bar};
};

TEST_F(WidgetStack, FollowsTheBarsSizeWhileTheAnchorIsOn)
{
    bar.setWidgetStackAnchor(true);
    for (QSize size : {QSize(838, 572), QSize(1000, 700), QSize(600, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        bar.resize(size);
        // With no margins set, 19 is kept at the right and bottom: 838 x 572 gives a stack of 800
        // x 511.
        EXPECT_EQ(stack.geometry(), QRect(19, 42, size.width() - 19 - 19, size.height() - 42 - 19));
    }
}

TEST_F(WidgetStack, KeepsTheStackMarginsToTheRightAndBottomEdges)
{
    bar.setWidgetStackAnchor(true);
    bar.setWidgetStackMarginRight(30);
    bar.setWidgetStackMarginBottom(5);
    // No resize comes between, so the margin setters must refit the stack themselves, here to 351
    // x 253.
    EXPECT_EQ(stack.geometry(), QRect(19, 42, 400 - 19 - 30, 300 - 42 - 5));

    bar.resize(838, 572);
    EXPECT_EQ(stack.geometry(), QRect(19, 42, 838 - 19 - 30, 572 - 42 - 5));
}

TEST_F(WidgetStack, StaysAsPlacedWhileTheAnchorIsOff)
{
    bar.resize(838, 572);
    EXPECT_EQ(stack.geometry(), QRect(19, 42, 710, 530));

    bar.setWidgetStackAnchor(true);
    bar.setWidgetStackAnchor(false);
    bar.resize(1000, 700);
    // Switching the anchor on fitted the stack to 800 x 511 at once; switching it off keeps that
    // size instead of restoring 710 x 530.
    EXPECT_EQ(stack.geometry().size(), QSize(838 - 19 - 19, 572 - 42 - 19));
}

} // namespace
