// patchhost --record: what the user does with the host's windows is written in the session
// language, one action after a loop turn, so that patchvalidate can replay it.
#include <gtest/gtest.h>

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

} // namespace
