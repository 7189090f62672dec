// A page's content is laid out in the loop turn that makes it: the frame painted in that turn is
// the laid-out one, not the content at its default size waiting for later turns. Each way a page is
// first visited, as a user meets it: the window's first show, a tab switch key, a click.
#include <functional>
#include <ostream>

#include <QApplication>
#include <QTest>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

struct FirstVisit {
    const char* name;
    // Opens or turns `window` so that `page` is requested next; returns the page.
    std::function<int(QWidget* window)> visit;
};

void PrintTo(const FirstVisit& row, std::ostream* os)
{
    *os << row.name;
}

class FirstFrame : public ModuleSession, public ::testing::WithParamInterface<FirstVisit> {};

TEST_P(FirstFrame, ThePageIsLaidOutAndShownInTheTurnThatMakesIt)
{
    QWidget* window = openWindow(3);
    ASSERT_NE(window, nullptr);
    showActive(window);
    if (GetParam().visit) {
        settleEvents();
        tabBarOf(window)->setFocus();
    }
    const int page = GetParam().visit ? GetParam().visit(window) : 2;
    // The request alone, which makes the content; nothing else the loop has waiting.
    QCoreApplication::sendPostedEvents(&dispatcher);
    QWidget* content = contentOf(window, page);
    ASSERT_NE(content, nullptr);
    QWidget* placeholder = placeholderOf(window, page);
    EXPECT_TRUE(content->isVisible()) << "the content waits for a later turn to be shown";
    EXPECT_EQ(content->geometry(), placeholder->contentsRect())
        << "the content waits for a later turn to be laid out";
}

INSTANTIATE_TEST_SUITE_P(
    Visits, FirstFrame,
    ::testing::Values(FirstVisit{"FirstShow", nullptr},
                      FirstVisit{"SwitchKey",
                                 [](QWidget*) {
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                                     Qt::ControlModifier);
                                     return 3;
                                 }},
                      FirstVisit{"Click",
                                 [](QWidget* window) {
                                     CVelmoraTabWidget* bar = tabBarOf(window);
                                     QTest::mouseClick(bar, Qt::LeftButton, {},
                                                       bar->tabRect(5).center());
                                     return 5;
                                 }}),
    [](const ::testing::TestParamInfo<FirstVisit>& info) { return std::string(info.param.name); });

} // namespace
