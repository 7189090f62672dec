// The demo host on a Wayland compositor driven by real key presses: sway's headless backend, its
// virtual keyboard typed on by wtype (with-sway.sh). Ctrl+5 opens the patch editor, the switch keys
// walk its tabs with wrapping, Escape stays the page's, each Close key closes the window and Ctrl+5
// brings it back at the tab it was left at, and the host's Quit key saves the tab. The tabs are
// read over AT-SPI as a screen reader reads them; the windows from the compositor's tree.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopTools.h"
#include "HostOnWayland.h"

namespace {

const QString application = QStringLiteral("patchhost");
const QString editorTitle = QStringLiteral("Patch Editor");

bool showsFocusedTab(int current)
{
    return within5s(
        [current] { return pageTabsOverAtSpi(application) == expectedPageTabs(current); });
}

class KeysOnWayland : public HostOnWayland {
protected:
    void SetUp() override
    {
        HostOnWayland::SetUp();
        if (HasFatalFailure())
            return;
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(QStringLiteral(PATCHHOST_PROGRAM), {QStringLiteral("--settings"), settingsPath});
        ASSERT_TRUE(host.waitForStarted());
        ASSERT_TRUE(within5s([] { return swayHasWindow(application); })) << "no main window";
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
};

TEST_F(KeysOnWayland, CtrlFiveOpensTheEditorTheSwitchKeysWalkItsTabsQuitSavesTheTab)
{
    ASSERT_TRUE(openEditorByKey());
    // Opened at Input Patch, the tab bar focused.
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabsOverAtSpi(application);

    pressKeys({"ctrl+Tab", "ctrl+Tab"});
    EXPECT_TRUE(showsFocusedTab(2)) << pageTabsOverAtSpi(application);
    // On past the last tab to the first, and back past the first to the last; the same two ways
    // round with Ctrl+PgDown and Ctrl+PgUp.
    pressKeys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab"});
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabsOverAtSpi(application);
    pressKeys({"ctrl+shift+Tab"});
    EXPECT_TRUE(showsFocusedTab(5)) << pageTabsOverAtSpi(application);
    pressKeys({"ctrl+Next"});
    EXPECT_TRUE(showsFocusedTab(0)) << pageTabsOverAtSpi(application);
    pressKeys({"ctrl+Prior"});
    EXPECT_TRUE(showsFocusedTab(5)) << pageTabsOverAtSpi(application);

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
        EXPECT_TRUE(showsFocusedTab(tab))
            << "not at the tab it was left at: " << pageTabsOverAtSpi(application);
        pressKeys({"ctrl+Tab"});
        tab = (tab + 1) % 6;
        EXPECT_TRUE(showsFocusedTab(tab)) << pageTabsOverAtSpi(application);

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
    EXPECT_TRUE(showsFocusedTab(tab)) << pageTabsOverAtSpi(application);
}

} // namespace
