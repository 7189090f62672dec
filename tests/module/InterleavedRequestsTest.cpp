#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

// Requests and tab changes that overlap before the loop turns: each request is carried out by
// itself when it arrives, and once the last has been the window rests.
namespace {

TEST_F(ModuleSession, TwoRequestsForOnePageAreBothDeliveredAndFillItOnce)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    const int deliveredBefore = dispatcher.delivered();
    const int createsBefore = host.createCount();

    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, 4), S_OK);
    settleEvents();

    EXPECT_EQ(dispatcher.delivered() - deliveredBefore, 2);
    EXPECT_EQ(host.createCount(), createsBefore + 1);
    EXPECT_EQ(tabBarOf(window)->tabId(), 3);
    EXPECT_NE(contentOf(window, 3), nullptr);
}

// A page shown now while an earlier request is still queued: the page shown now is the later
// choice, so the queued request changes nothing when it arrives, and the window rests there; tab
// changes send no requests back and forth.
TEST_F(ModuleSession, ImmediatePageWhileARequestWaitsIsTheLaterChoiceAndStands)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window, 5), S_OK);
    EXPECT_EQ(addOn->ShowEditorPage(window, -1), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);
    EXPECT_NE(contentOf(window, 1), nullptr);
    EXPECT_EQ(contentOf(window, 4), nullptr) << "a superseded request made its page";
}

// A host restores a window's tab right after opening it, before the opening request arrives: the
// restored tab wins, and then nothing more moves.
TEST_F(ModuleSession, TabRestoredRightAfterOpeningIsWhereTheWindowSettles)
{
    QWidget* window = openWindow(1);
    ASSERT_NE(window, nullptr);
    const QVariant saved(4);
    EXPECT_EQ(extensionsOf(window)->SetPrivateData(&saved), S_OK);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    EXPECT_NE(contentOf(window, 4), nullptr);
}

// The ways a host chooses a page. Each is carried out before the loop turns, except Request,
// which posts one; a click is made on a shown window that the loop has not exposed yet.
enum class Choice { PrivateData, ShowNow, Request, Click };

const char* choiceName(Choice choice)
{
    switch (choice) {
    case Choice::PrivateData:
        return "SetPrivateData";
    case Choice::ShowNow:
        return "ShowEditorPageNow";
    case Choice::Request:
        return "ShowEditorPageRequest";
    case Choice::Click:
        return "Click";
    }
    return "";
}

std::string choiceTestName(const ::testing::TestParamInfo<Choice>& info)
{
    return choiceName(info.param);
}

class ChoosingSession : public ModuleSession {
protected:
    int privateData(QWidget* window)
    {
        QVariant data;
        EXPECT_EQ(extensionsOf(window)->GetPrivateData(&data), S_OK);
        return data.toInt();
    }

    void choose(Choice choice, QWidget* window, int page)
    {
        switch (choice) {
        case Choice::PrivateData: {
            const QVariant data(page);
            EXPECT_EQ(extensionsOf(window)->SetPrivateData(&data), S_OK);
            break;
        }
        case Choice::ShowNow:
            EXPECT_EQ(addOn->ShowEditorPage(window, -page), S_OK);
            break;
        case Choice::Request:
            EXPECT_EQ(addOn->ShowEditorPage(window, page + 1), S_OK);
            break;
        case Choice::Click: {
            window->show();
            CVelmoraTabWidget* tabs = tabBarOf(window);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            break;
        }
        }
    }
};

// A window of each kind, given another tab before the loop turns, as a restoring host does.
struct RestoreRow {
    int kind;
    int saved;
};

class RestoredBeforeTheLoopTurns : public ChoosingSession,
                                   public ::testing::WithParamInterface<RestoreRow> {};

TEST_P(RestoredBeforeTheLoopTurns, TheSavedTabIsCurrentAtOnceAndOnlyItsPageIsMade)
{
    const RestoreRow row = GetParam();
    QWidget* window = openWindow(row.kind);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(privateData(window), row.kind - 1) << "the tab the window opens at";
    EXPECT_EQ(frontPage(window), row.kind - 1);

    choose(Choice::PrivateData, window, row.saved);
    EXPECT_EQ(privateData(window), row.saved) << "read back at once";
    EXPECT_EQ(host.createCount(), 0);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), row.saved);
    EXPECT_EQ(filledPages(window), std::vector<int>{row.saved});
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(pageFaults(window), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestoredBeforeTheLoopTurns,
                         ::testing::Values(RestoreRow{2, 0}, RestoreRow{3, 0}, RestoreRow{4, 0},
                                           RestoreRow{5, 0}, RestoreRow{6, 0}, RestoreRow{1, 5},
                                           RestoreRow{4, 3}),
                         [](const ::testing::TestParamInfo<RestoreRow>& info) {
                             return "Kind" + std::to_string(info.param.kind) + "AtTab" +
                                    std::to_string(info.param.saved);
                         });

// Every way of choosing a page before the opening request arrives supersedes it.
class ChoiceBeforeTheLoopTurns : public ChoosingSession,
                                 public ::testing::WithParamInterface<Choice> {};

TEST_P(ChoiceBeforeTheLoopTurns, WinsOverTheOpeningPage)
{
    const Choice choice = GetParam();
    constexpr int opening = 2;
    constexpr int chosen = 4;
    QWidget* window = openWindow(opening + 1);
    ASSERT_NE(window, nullptr);

    choose(choice, window, chosen);
    EXPECT_EQ(privateData(window), choice == Choice::Request ? opening : chosen);

    EXPECT_EQ(requestsAfterSettling(4), 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), chosen);
    EXPECT_EQ(filledPages(window), std::vector<int>{chosen});
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(pageFaults(window), "");
}

INSTANTIATE_TEST_SUITE_P(Choices, ChoiceBeforeTheLoopTurns,
                         ::testing::Values(Choice::PrivateData, Choice::ShowNow, Choice::Request,
                                           Choice::Click),
                         choiceTestName);

// The host refused the current page's content; choosing that page again, by any way, asks again.
class RefusedPageChosenAgain : public ChoosingSession,
                               public ::testing::WithParamInterface<Choice> {};

TEST_P(RefusedPageChosenAgain, IsAskedForAgain)
{
    constexpr int page = 3;
    host.behaviour = ContentBehaviour::Refuse;
    QWidget* window = openSettledWindow(page + 1);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(host.createCount(), 1);
    ASSERT_EQ(contentOf(window, page), nullptr);
    host.behaviour = ContentBehaviour::Create;

    choose(GetParam(), window, page);
    settleEvents();

    EXPECT_EQ(host.createCount(), 2);
    EXPECT_EQ(filledPages(window), std::vector<int>{page});
    EXPECT_EQ(tabBarOf(window)->tabId(), page);
}

INSTANTIATE_TEST_SUITE_P(Choices, RefusedPageChosenAgain,
                         ::testing::Values(Choice::PrivateData, Choice::ShowNow, Choice::Request,
                                           Choice::Click),
                         choiceTestName);

} // namespace
