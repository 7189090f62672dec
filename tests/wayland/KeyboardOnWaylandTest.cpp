// The demo host on a Wayland compositor driven by real key presses: sway's headless backend, its
// virtual keyboard typed on by wtype (with-sway.sh). Ctrl+5 opens the patch editor, the switch keys
// walk its tabs with wrapping, Escape stays the page's, each Close key closes the window and Ctrl+5
// brings it back at the tab it was left at, and the host's Quit key saves the tab. The tabs are
// read over AT-SPI as a screen reader reads them; the windows from the compositor's tree.
#include <gtest/gtest.h>

#include <string>

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopTools.h"

namespace {

const QString application = QStringLiteral("patchhost");
const QString editorTitle = QStringLiteral("Patch Editor");

// The page tabs AT-SPI lists, one per tab, " | " between them: the name, then "selected" and
// "focused" where those states are set.
std::string pageTabs()
{
    const QStringList tabs =
        readAtSpi(QStringLiteral(PAGE_TABS_SCRIPT), {application}).split('\n', Qt::SkipEmptyParts);
    return tabs.join(QStringLiteral(" | ")).replace('\t', ' ').toStdString();
}

// What AT-SPI should list with tab `current` focused.
std::string expectedPageTabs(int current)
{
    QStringList tabs = {"INPUT PATCH",         "OUTPUT PATCH",     "INPUT INSERT PATCH",
                        "OUTPUT INSERT PATCH", "DIRECT OUT PATCH", "PATCH LIST"};
    tabs[current] += QStringLiteral(" selected focused");
    return tabs.join(QStringLiteral(" | ")).toStdString();
}

bool showsFocusedTab(int current)
{
    return within5s([current] { return pageTabs() == expectedPageTabs(current); });
}

class KeysOnWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << QGuiApplication::platformName().toStdString();
        ASSERT_TRUE(folder.isValid());
        settingsPath = folder.filePath(QStringLiteral("patchhost.ini"));
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(QStringLiteral(PATCHHOST_PROGRAM), {QStringLiteral("--settings"), settingsPath});
        ASSERT_TRUE(host.waitForStarted());
        ASSERT_TRUE(within5s([] { return swayHasWindow(application); })) << "no main window";
    }

    void TearDown() override
    {
        if (host.state() != QProcess::NotRunning) {
            host.terminate();
            if (!host.waitForFinished(10000)) {
                host.kill();
                host.waitForFinished(10000);
            }
        }
    }

    // Ctrl+5 in the main window, once the program has it active with the focus in it (the
    // compositor's word comes first); whether the editor came up with its tabs over AT-SPI.
    bool openEditorByKey()
    {
        swayFocus(application);
        QString focused;
        const bool mainWindowActive = within5s([&] {
            focused = readAtSpi(QStringLiteral(FOCUSED_OBJECT_SCRIPT), {application}).trimmed();
            return focused.startsWith(application + QLatin1Char('\t'));
        });
        EXPECT_TRUE(mainWindowActive)
            << "focus in the main window: \"" << focused.toStdString() << '"';
        pressKeys({"ctrl+5"});
        return within5s([] { return swayHasWindow(editorTitle); }) && showsPageTabs(application);
    }

    int savedTab()
    {
        QSettings saved(settingsPath, QSettings::IniFormat);
        saved.beginGroup(QStringLiteral("patchhost"));
        if (saved.beginReadArray(QStringLiteral("windows")) != 1)
            return -1;
        saved.setArrayIndex(0);
        return saved.value(QStringLiteral("privateData")).toInt();
    }

    QTemporaryDir folder;
    QString settingsPath;
    QProcess host;
};

TEST_F(KeysOnWayland, CtrlFiveOpensTheEditorTheSwitchKeysWalkItsTabsQuitSavesTheTab)
{
    ASSERT_TRUE(openEditorByKey());
    // Opened at Input Patch, the tab bar focused.
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabs();

    pressKeys({"ctrl+Tab", "ctrl+Tab"});
    EXPECT_TRUE(showsFocusedTab(2)) << pageTabs();
    // On past the last tab to the first, and back past the first to the last; the same two ways
    // round with Ctrl+PgDown and Ctrl+PgUp.
    pressKeys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab"});
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabs();
    pressKeys({"ctrl+shift+Tab"});
    EXPECT_TRUE(showsFocusedTab(5)) << pageTabs();
    pressKeys({"ctrl+Next"});
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabs();
    pressKeys({"ctrl+Prior"});
    EXPECT_TRUE(showsFocusedTab(5)) << pageTabs();

    // The host's Quit key, pressed in the editor window.
    pressKeys({"ctrl+q"});
    // Typing turns the test's loop, which may have seen the host end already.
    ASSERT_TRUE(host.state() == QProcess::NotRunning || host.waitForFinished(30000))
        << "patchhost did not quit on Ctrl+Q";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_EQ(savedTab(), 5);
}

TEST_F(KeysOnWayland, EachCloseKeyClosesTheEditorAndCtrlFiveBringsItBackAtItsTab)
{
    int tab = 0;
    for (const char* closeKey : {"ctrl+w", "ctrl+F4"}) {
        SCOPED_TRACE(closeKey);
        ASSERT_TRUE(openEditorByKey());
        EXPECT_TRUE(showsFocusedTab(tab)) << "not at the tab it was left at: " << pageTabs();
        pressKeys({"ctrl+Tab"});
        tab = (tab + 1) % 6;
        EXPECT_TRUE(showsFocusedTab(tab)) << pageTabs();

        // Escape is the page's, and leaves the window open.
        pressKeys({"Escape"});
        QTest::qWait(300);
        EXPECT_TRUE(swayHasWindow(editorTitle));

        pressKeys({closeKey});
        EXPECT_TRUE(within5s([] { return !swayHasWindow(editorTitle); }))
            << "the editor window is still open";
        EXPECT_EQ(host.state(), QProcess::Running) << "closing the editor ended the host";
    }
    ASSERT_TRUE(openEditorByKey());
    EXPECT_TRUE(showsFocusedTab(tab)) << pageTabs();
}

} // namespace
