#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tabcommon/PageStack.h"

namespace {

using NSTabCommon::PageStack;

// Three widgets under ids that are not their positions in the stack.
class PageStackTest : public ::testing::Test {
protected:
    PageStackTest()
    {
        for (int id : ids) {
            auto* page = new QWidget(&stack);
            stack.addWidget(page, id);
            pages.push_back(page);
        }
    }

    static constexpr int ids[] = {7, 3, 11};
    PageStack stack;
    std::vector<QWidget*> pages;
};

TEST_F(PageStackTest, WidgetsAreFoundByTheirIdsAndAddingAnnouncesNothing)
{
    QSignalSpy announced(&stack, &PageStack::aboutToShow);
    stack.addWidget(new QWidget(&stack), 20);
    EXPECT_EQ(announced.count(), 0);

    EXPECT_EQ(stack.widget(7), pages[0]);
    EXPECT_EQ(stack.widget(3), pages[1]);
    EXPECT_EQ(stack.widget(11), pages[2]);
    EXPECT_EQ(stack.widget(0), nullptr);
    EXPECT_EQ(stack.frontId(), 7) << "the first widget added comes to the front";
    EXPECT_EQ(stack.currentWidget(), pages[0]);
}

TEST(PageStackEmpty, HasNoFrontAndRaisesNothing)
{
    PageStack stack;
    QSignalSpy announced(&stack, &PageStack::aboutToShow);
    EXPECT_EQ(stack.frontId(), -1);
    stack.raiseWidget(0);
    EXPECT_EQ(announced.count(), 0);
}

struct RaiseStep {
    int id;
    bool announced;
    int front;
};

// Only a different widget coming to the front is announced, with its id, while the old front is
// still showing.
TEST_F(PageStackTest, RaisingAnnouncesOnlyADifferentFrontWidget)
{
    std::vector<std::pair<int, int>> announcements; // (id, front at the time)
    QObject::connect(&stack, &PageStack::aboutToShow,
                     [&](int id) { announcements.emplace_back(id, stack.frontId()); });

    const RaiseStep steps[] = {
        {3, true, 3},    {3, false, 3}, {11, true, 11}, {5, false, 11},
        {-1, false, 11}, {7, true, 7},  {7, false, 7},
    };
    for (const RaiseStep& step : steps) {
        SCOPED_TRACE(step.id);
        const int frontBefore = stack.frontId();
        announcements.clear();
        stack.raiseWidget(step.id);
        if (step.announced) {
            ASSERT_EQ(announcements.size(), 1u);
            EXPECT_EQ(announcements[0].first, step.id);
            EXPECT_EQ(announcements[0].second, frontBefore);
        } else {
            EXPECT_TRUE(announcements.empty());
        }
        EXPECT_EQ(stack.frontId(), step.front);
        EXPECT_EQ(stack.currentWidget(), stack.widget(step.front));
    }
}

// A widget added under an id already in use takes the id over; the others keep theirs.
TEST_F(PageStackTest, WidgetAddedUnderAKnownIdTakesItOver)
{
    auto* replacement = new QWidget(&stack);
    stack.addWidget(replacement, 3);
    EXPECT_EQ(stack.widget(3), replacement);
    EXPECT_EQ(stack.widget(7), pages[0]);
    EXPECT_EQ(stack.widget(11), pages[2]);

    QSignalSpy announced(&stack, &PageStack::aboutToShow);
    stack.raiseWidget(3);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(stack.currentWidget(), replacement);
    EXPECT_EQ(stack.frontId(), 3);
}

// The front widget fills the contents rectangle, inside the frame, through raises and resizes;
// every other widget is hidden.
TEST_F(PageStackTest, FrontWidgetFillsTheContentsRectAndTheOthersAreHidden)
{
    stack.resize(300, 200);
    stack.show();
    stack.setFrameStyle(QFrame::Box | QFrame::Plain);
    stack.setLineWidth(3);
    const auto expectFront = [&](int front) {
        for (int id : ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(stack.widget(id)->isHidden(), id != front);
        }
        EXPECT_EQ(stack.widget(front)->geometry(), QRect(3, 3, 294, 194));
    };
    expectFront(7);
    stack.raiseWidget(11);
    expectFront(11);
    stack.resize(400, 100);
    EXPECT_EQ(stack.currentWidget()->geometry(), QRect(3, 3, 394, 94));
}

// A widget deleted leaves the stack; when it was the front one, the next widget comes to the
// front, unannounced.
TEST_F(PageStackTest, DeletedWidgetLeavesTheStackAndTheNextComesToTheFront)
{
    QSignalSpy announced(&stack, &PageStack::aboutToShow);
    delete pages[0];
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.widget(7), nullptr);
    EXPECT_EQ(stack.frontId(), 3);
    EXPECT_FALSE(pages[1]->isHidden());

    delete pages[2];
    EXPECT_EQ(stack.frontId(), 3);
    delete pages[1];
    EXPECT_EQ(stack.frontId(), -1);
    EXPECT_EQ(stack.currentWidget(), nullptr);
    EXPECT_EQ(announced.count(), 0);
}

// Assistive technology sees a layered pane of the pages in the order added; at a point it finds
// the front page only.
TEST_F(PageStackTest, AssistiveTechnologySeesALayeredPaneOfThePages)
{
    stack.resize(200, 100);
    stack.show();
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(&stack);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->role(), QAccessible::LayeredPane);
    ASSERT_EQ(pane->childCount(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(pane->child(n)->object(), pages[n]);
        EXPECT_EQ(pane->indexOfChild(pane->child(n)), n);
    }
    stack.raiseWidget(3);
    QAccessibleInterface* hit =
        pane->childAt(stack.mapToGlobal(QPoint(50, 50)).x(), stack.mapToGlobal(QPoint(50, 50)).y());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object(), pages[1]);
}

// Focus inside the page going away moves into the page coming in: to the widget that last had
// focus there, else to its first focusable widget. Focus elsewhere stays where it is.
TEST(PageStackFocus, FocusOnTheOldFrontPageMovesToTheNewOne)
{
    QWidget window;
    auto* outside = new QLineEdit(&window);
    auto* stack = new PageStack(&window);
    stack->setGeometry(0, 30, 200, 100);
    QLineEdit* edits[3];
    for (int id = 0; id < 3; ++id) {
        auto* page = new QWidget(stack);
        edits[id] = new QLineEdit(page);
        stack->addWidget(page, id);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    edits[0]->setFocus();
    stack->raiseWidget(1);
    EXPECT_EQ(QApplication::focusWidget(), edits[1]) << "the first focusable widget of the page";

    stack->raiseWidget(0);
    EXPECT_EQ(QApplication::focusWidget(), edits[0]);
    stack->raiseWidget(1);
    EXPECT_EQ(QApplication::focusWidget(), edits[1]) << "the page's own focus widget";

    outside->setFocus();
    stack->raiseWidget(2);
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

} // namespace
