// The demo host on a real X server, driven by real key presses (xdotool, through the XTEST
// extension): Ctrl+5 opens the patch editor from the main window, Ctrl+Tab and Ctrl+Shift+Tab walk
// its tabs with wrapping, and the host's Quit key ends the session. The screen is read back from
// the server to see the tabs and the focus mark as drawn, the tabs are read over AT-SPI as a
// screen reader reads them, and the settings file the host saved on quitting must hold the tab the
// keys led to. Run by with-x-server.sh, which provides the server and the accessibility bus.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopTools.h"

namespace {

// Where the patch editor draws tab n, from the window's top left corner: its layout's margin,
// then the tab bar's first tab 15 px in and 8 px down, each tab 116 px wide and 30 high.
constexpr int barOffset = 11;
constexpr int firstTabLeft = 15;
constexpr int tabTop = 8;
constexpr int tabWidth = 116;
constexpr int tabHeight = 30;
constexpr int tabCount = 6;

const QColor currentTabFill(102, 102, 102);
const QColor otherTabFill(0, 0, 0);
const QColor focusMark(255, 255, 255);
const QColor tableBackground(0x2a, 0x2a, 0x2a);

std::string hex(const QColor& colour)
{
    return colour.name().toStdString();
}

QPoint windowPosition(const QString& window)
{
    QPoint at;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith(QLatin1String("X=")))
            at.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            at.setY(line.mid(2).toInt());
    }
    return at;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The screen as the server shows it once `ready` holds for it, or after five seconds.
QImage screenWhen(const std::function<bool(const QImage&)>& ready)
{
    QImage screen = grabScreen();
    for (int waited = 0; waited < 5000 && !ready(screen); waited += 50) {
        QTest::qWait(50);
        screen = grabScreen();
    }
    return screen;
}

class EditorOnScreen {
public:
    explicit EditorOnScreen(QPoint origin) : origin_(origin) {}

    QRect tab(int n) const
    {
        return {origin_.x() + barOffset + firstTabLeft + n * tabWidth,
                origin_.y() + barOffset + tabTop, tabWidth, tabHeight};
    }
    // Inside the focus mark and left of the title: the tab's own fill.
    QColor fill(const QImage& screen, int n) const
    {
        return screen.pixelColor(tab(n).left() + 3, tab(n).center().y());
    }
    // Where the focus mark's left edge is drawn on the current tab.
    QColor markEdge(const QImage& screen, int n) const
    {
        return screen.pixelColor(tab(n).left() + 2, tab(n).center().y());
    }
    // Tab `current` drawn current and marked as focused.
    bool showsCurrent(const QImage& screen, int current) const
    {
        return fill(screen, current) == currentTabFill && markEdge(screen, current) == focusMark;
    }
    // The page area under the tabs, where the current page's content is drawn.
    QRect pageArea() const { return {origin_.x() + 40, origin_.y() + 100, 700, 400}; }

private:
    QPoint origin_;
};

void expectTabsDrawnWithFocusOn(const EditorOnScreen& editor, const QImage& screen, int current)
{
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n << ", current " << current);
        const QColor fill = n == current ? currentTabFill : otherTabFill;
        EXPECT_EQ(hex(editor.fill(screen, n)), hex(fill));
        EXPECT_EQ(hex(editor.markEdge(screen, n)), hex(n == current ? focusMark : fill));
    }
}

bool contains(const QImage& screen, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (screen.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(KeyboardSession, CtrlFiveOpensTheEditorCtrlTabWalksItsTabsQuitSavesTheTab)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settingsPath = folder.filePath(QStringLiteral("patchhost.ini"));

    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    host.start(QStringLiteral(PATCHHOST_PROGRAM), {QStringLiteral("--settings"), settingsPath});
    ASSERT_TRUE(host.waitForStarted());

    const QString mainWindow = windowNamed(QStringLiteral("patchhost"));
    ASSERT_FALSE(mainWindow.isEmpty());
    xdotool({"windowfocus", "--sync", mainWindow});
    pressKeys({"ctrl+5"});

    const QString editorWindow = windowNamed(QStringLiteral("Patch Editor"));
    ASSERT_FALSE(editorWindow.isEmpty());
    xdotool({"windowfocus", "--sync", editorWindow});
    const EditorOnScreen editor(windowPosition(editorWindow));

    // Opened at Input Patch, the tab bar focused.
    QImage screen = screenWhen([&](const QImage& s) {
        return editor.showsCurrent(s, 0) && contains(s, editor.pageArea(), tableBackground);
    });
    expectTabsDrawnWithFocusOn(editor, screen, 0);
    EXPECT_TRUE(contains(screen, editor.pageArea(), tableBackground)) << "no page content shown";
    EXPECT_EQ(pageTabsOverAtSpi(QStringLiteral("patchhost")), expectedPageTabs(0));

    pressKeys({"ctrl+Tab", "ctrl+Tab"});
    screen = screenWhen([&](const QImage& s) { return editor.showsCurrent(s, 2); });
    expectTabsDrawnWithFocusOn(editor, screen, 2);
    EXPECT_TRUE(contains(screen, editor.pageArea(), tableBackground)) << "no page content shown";
    EXPECT_TRUE(screen.save(QStringLiteral(X11_ARTIFACT_DIR "/keyboard-session-tab2.png")));
    EXPECT_EQ(pageTabsOverAtSpi(QStringLiteral("patchhost")), expectedPageTabs(2));

    // On past the last tab to the first, and back past the first to the last.
    pressKeys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab"});
    screen = screenWhen([&](const QImage& s) { return editor.showsCurrent(s, 0); });
    expectTabsDrawnWithFocusOn(editor, screen, 0);
    pressKeys({"ctrl+shift+Tab"});
    screen = screenWhen([&](const QImage& s) { return editor.showsCurrent(s, 5); });
    expectTabsDrawnWithFocusOn(editor, screen, 5);
    // The same two ways round with Ctrl+PgDown and Ctrl+PgUp.
    pressKeys({"ctrl+Next"});
    screen = screenWhen([&](const QImage& s) { return editor.showsCurrent(s, 0); });
    expectTabsDrawnWithFocusOn(editor, screen, 0);
    pressKeys({"ctrl+Prior"});
    screen = screenWhen([&](const QImage& s) { return editor.showsCurrent(s, 5); });
    expectTabsDrawnWithFocusOn(editor, screen, 5);

    // The host's Quit key in its main window closes the editor window and saves it.
    xdotool({"windowfocus", "--sync", mainWindow});
    pressKeys({"ctrl+q"});
    ASSERT_TRUE(host.waitForFinished(30000)) << "patchhost did not quit on Ctrl+Q";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);

    QSettings saved(settingsPath, QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("patchhost"));
    EXPECT_EQ(saved.value(QStringLiteral("format")).toInt(), 1);
    ASSERT_EQ(saved.beginReadArray(QStringLiteral("windows")), 1);
    saved.setArrayIndex(0);
    EXPECT_EQ(saved.value(QStringLiteral("kind")).toInt(), 1) << "Ctrl+5 opens Input Patch";
    EXPECT_EQ(saved.value(QStringLiteral("privateData")).toInt(), 5);
    saved.endArray();
}

} // namespace
