#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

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

} // namespace
