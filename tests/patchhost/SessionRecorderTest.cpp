// patchhost --record: what the user does with the host's windows is written in the session
// language, one action after a loop turn, so that patchvalidate can replay it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/EditorWindows.h"
#include "patchhost/MainWindow.h"
#include "patchhost/SessionRecorder.h"
#include "session/SessionText.h"
#include "tests/patchvalidate/PatchValidateProcess.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

TEST(SessionRecorder, WritesOpensTurnsClicksAndClosesAsASessionThatParses)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    {
        MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
        EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                              main.hostFrame());
        SessionRecorder recorder(path, windows);
        ASSERT_TRUE(recorder.isOpen());
        QWidget* first = windows.choose(4);
        ASSERT_TRUE(windows.settle(first, 3));
        windows.choose(2);
        ASSERT_TRUE(windows.settle(first, 1));
        auto* tabBar = first->findChild<CVelmoraTabWidget*>();
        ASSERT_NE(tabBar, nullptr);
        QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tabBar->tabRect(5).center());
        settleEvents();
        first->close();
        settleEvents();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ParsedSession parsed = parseSessionText(file.readAll().toStdString());
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(printSession(parsed.steps), "open 4\nframe 1 1\nturn 1\nrequest 1 2\nturn 1\n"
                                          "click 1 5\nturn 1\nclose 1\n");
    EXPECT_EQ(session.finish(), 0);
}

// A restored window is opened, attached and given its private data in one action, before the loop
// turns, and so is it replayed: no page of the kind it was opened for is made in between. A tab
// chosen by assistive technology's press is the user's, written as a click.
TEST(SessionRecorder, ARestoredWindowIsOneActionAndAPressedTabAClick)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("restored.txt"));
    {
        MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
        EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                              main.hostFrame());
        SessionRecorder recorder(path, windows);
        ASSERT_TRUE(recorder.isOpen());
        windows.restore({{2, QVariant(QStringLiteral("4")), std::nullopt, {}}});
        QWidget* window = windows.current();
        ASSERT_TRUE(windows.settle(window, 4));
        auto* tabBar = window->findChild<CVelmoraTabWidget*>();
        ASSERT_NE(tabBar, nullptr);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabBar);
        ASSERT_NE(bar, nullptr);
        QAccessibleInterface* tab = bar->child(1);
        ASSERT_TRUE(tab && tab->actionInterface());
        // As the accessibility bridge delivers it: a queued call from the bus's thread.
        QMetaObject::invokeMethod(
            tabBar,
            [tab] { tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
            Qt::QueuedConnection);
        settleEvents();
        EXPECT_EQ(windows.currentTab(window), 1);
        window->close();
        settleEvents();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ParsedSession parsed = parseSessionText(file.readAll().toStdString());
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(printSession(parsed.steps),
              "open 2\nframe 1 1\nprivate 1 4\nturn 1\nclick 1 1\nturn 1\nclose 1\n");
    EXPECT_EQ(session.finish(), 0);
    const ValidatorRun replay =
        runValidator({QStringLiteral("--replay"), path, QStringLiteral(PATCHEDITOR_MODULE)});
    EXPECT_EQ(replay.status, 0) << replay.out.toStdString() << replay.errors.toStdString();
}

// The keys that change tabs without a mouse, pressed where a keyboard user has the focus: the
// window's switch keys anywhere in it, the tab bar's own arrows, Home and End on the bar.
TEST(SessionRecorder, AKeyboardSessionIsRecordedTabByTabAndReplaysToTheSameTabs)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keyboard.txt"));
    std::vector<int> tabsShown;
    {
        MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
        EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                              main.hostFrame());
        SessionRecorder recorder(path, windows);
        ASSERT_TRUE(recorder.isOpen());
        QWidget* window = windows.choose(3);
        ASSERT_TRUE(windows.settle(window, 2));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* tabBar = window->findChild<CVelmoraTabWidget*>();
        ASSERT_NE(tabBar, nullptr);
        tabBar->setFocus();
        const QMetaObject::Connection watching = QObject::connect(
            tabBar, &CVelmoraTabWidget::tabChanged, [&](int tab) { tabsShown.push_back(tab); });
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},   {Qt::Key_Right, Qt::NoModifier},
                    {Qt::Key_End, Qt::NoModifier},        {Qt::Key_Tab, Qt::ControlModifier},
                    {Qt::Key_Home, Qt::NoModifier},       {Qt::Key_Left, Qt::NoModifier},
                    {Qt::Key_PageUp, Qt::ControlModifier}};
        for (const auto& key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
            settleEvents();
        }
        QObject::disconnect(watching);
        // A menu choice is the request it was, not a click; a key after it a click again.
        windows.choose(2);
        ASSERT_TRUE(windows.settle(window, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        settleEvents();
        ASSERT_EQ(windows.currentTab(window), 2);
        window->close();
        settleEvents();
    }
    // Ctrl+Tab, Right, End, Ctrl+Tab round to the first; Home there changes nothing.
    ASSERT_GE(tabsShown.size(), 4u);
    EXPECT_EQ(std::vector<int>(tabsShown.begin(), tabsShown.begin() + 4),
              (std::vector<int>{3, 4, 5, 0}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ParsedSession parsed = parseSessionText(file.readAll().toStdString());
    ASSERT_EQ(parsed.error, "");
    std::vector<int> clicked;
    for (const SessionStep& step : parsed.steps) {
        if (step.op == StepOp::Click)
            clicked.push_back(step.b);
    }
    std::vector<int> expected = tabsShown;
    expected.push_back(2);
    EXPECT_EQ(clicked, expected) << printSession(parsed.steps);
    EXPECT_NE(printSession(parsed.steps).find("request 1 2\nturn 1\nclick 1 2\nturn 1\nclose 1"),
              std::string::npos)
        << printSession(parsed.steps);
    EXPECT_EQ(session.finish(), 0);

    // patchvalidate checks after every click that the window shows the tab clicked.
    const ValidatorRun replay =
        runValidator({QStringLiteral("--replay"), path, QStringLiteral(PATCHEDITOR_MODULE)});
    EXPECT_EQ(replay.status, 0) << replay.out.toStdString() << replay.errors.toStdString();
    EXPECT_TRUE(replay.out.contains(QStringLiteral("sessions.replay"))) << replay.out.toStdString();
}

} // namespace
