// The demo host's editor window under a window manager, by real key presses: it opens with its
// frame on the screen beside the main window, closes by the platform's Close keys, Quit works from
// it, and the place and tab it was left at come back on the next start. Run by with-x-server.sh;
// the test starts openbox itself where it is installed, else it checks the window without frames.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopTools.h"

namespace {

// Runs a tool to its end; its output, trimmed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The window's frame on the screen: the client's position less its place in the frame, and the
// client's size with the frame's extents.
QRect frameOf(const QString& window)
{
    int absoluteX = 0, absoluteY = 0, relativeX = 0, relativeY = 0, width = 0, height = 0;
    for (const QString& line : run(QStringLiteral("xwininfo"), {"-id", window}).split('\n')) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.contains(QLatin1String("Absolute upper-left X")))
            absoluteX = value.toInt();
        else if (line.contains(QLatin1String("Absolute upper-left Y")))
            absoluteY = value.toInt();
        else if (line.contains(QLatin1String("Relative upper-left X")))
            relativeX = value.toInt();
        else if (line.contains(QLatin1String("Relative upper-left Y")))
            relativeY = value.toInt();
        else if (line.trimmed().startsWith(QLatin1String("Width:")))
            width = value.toInt();
        else if (line.trimmed().startsWith(QLatin1String("Height:")))
            height = value.toInt();
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom", where a manager sets it.
    const QString extents =
        run(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1);
    const QStringList sides = extents.split(',', Qt::SkipEmptyParts);
    QSize frameSize(width, height);
    if (sides.size() == 4)
        frameSize +=
            QSize(sides[0].toInt() + sides[1].toInt(), sides[2].toInt() + sides[3].toInt());
    return {QPoint(absoluteX - relativeX, absoluteY - relativeY), frameSize};
}

bool windowManaged(const QString& window)
{
    return run(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"}).contains('=');
}

bool visibleWindowNamed(const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
    search.waitForFinished(20000);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

// Waits up to five seconds for `done`.
template <typename Condition> bool within5s(Condition done)
{
    for (int waited = 0; waited < 5000 && !done(); waited += 50)
        QTest::qWait(50);
    return done();
}

class EditorWindowOnX : public ::testing::Test {
protected:
    // One window manager for all the tests: a window mapped while one manager leaves and the next
    // takes over may be left unmanaged and unmapped.
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return;
        manager = new QProcess;
        manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const bool started =
            manager->waitForStarted() && within5s([] {
                return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains('#');
            });
        if (!started)
            ADD_FAILURE() << "openbox did not start";
    }

    static void TearDownTestSuite()
    {
        if (!manager)
            return;
        manager->terminate();
        manager->waitForFinished(10000);
        delete manager;
        manager = nullptr;
    }

    static bool managed() { return manager && manager->state() == QProcess::Running; }

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(folder.isValid());
        settingsPath = folder.filePath(QStringLiteral("patchhost.ini"));
    }

    void TearDown() override
    {
        if (host.state() != QProcess::NotRunning) {
            host.terminate();
            host.waitForFinished(10000);
        }
    }

    void startHost()
    {
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(QStringLiteral(PATCHHOST_PROGRAM), {QStringLiteral("--settings"), settingsPath});
        ASSERT_TRUE(host.waitForStarted());
        mainWindow = windowNamed(QStringLiteral("patchhost"));
        ASSERT_FALSE(mainWindow.isEmpty());
    }

    // Ctrl+5 in the main window: the editor window, focused.
    QString openEditorByKey()
    {
        xdotool({"windowfocus", "--sync", mainWindow});
        pressKeys({"ctrl+5"});
        const QString editor = windowNamed(QStringLiteral("Patch Editor"));
        if (!editor.isEmpty())
            xdotool({"windowfocus", "--sync", editor});
        return editor;
    }

    void expectOnTheScreen(const QString& window, const char* what)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (managed()) {
            EXPECT_TRUE(within5s([&] { return windowManaged(window); }))
                << what << " has no frame from the window manager";
        }
        const QRect frame = frameOf(window);
        EXPECT_TRUE(screen.contains(frame))
            << what << "'s frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " is not on the screen";
    }

    QTemporaryDir folder;
    QString settingsPath;
    static QProcess* manager;
    QProcess host;
    QString mainWindow;
};

QProcess* EditorWindowOnX::manager = nullptr;

TEST_F(EditorWindowOnX, OpensWithItsFrameOnTheScreenAndClosesByEachCloseKey)
{
    startHost();
    for (const char* closeKey : {"ctrl+w", "ctrl+F4"}) {
        SCOPED_TRACE(closeKey);
        const QString editor = openEditorByKey();
        ASSERT_FALSE(editor.isEmpty());
        expectOnTheScreen(mainWindow, "the main window");
        expectOnTheScreen(editor, "the editor window");
        // Beside the main window, not over its title bar.
        EXPECT_GE(frameOf(editor).left(), frameOf(mainWindow).left() + 100);

        // Escape is the page's, and leaves the window open.
        pressKeys({"Escape"});
        QTest::qWait(300);
        EXPECT_TRUE(visibleWindowNamed(QStringLiteral("Patch Editor")));

        pressKeys({closeKey});
        EXPECT_TRUE(within5s([] { return !visibleWindowNamed(QStringLiteral("Patch Editor")); }))
            << "the editor window is still open";
        EXPECT_EQ(host.state(), QProcess::Running) << "closing the editor ended the host";
    }
}

TEST_F(EditorWindowOnX, QuitFromTheEditorWindowSavesItsPlaceAndTabAndTheNextStartKeepsThem)
{
    startHost();
    const QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    pressKeys({"ctrl+Tab", "ctrl+Tab"});
    // The user moves the window by its frame: the manager moves the frame's corner there.
    const QPoint movedTo(300, 260);
    xdotool({"windowmove", "--sync", editor, QString::number(movedTo.x()),
             QString::number(movedTo.y())});
    EXPECT_TRUE(within5s([&] { return frameOf(editor).topLeft() == movedTo; }));
    const QRect frameLeft = frameOf(editor);

    // The host's Quit key, pressed in the editor window.
    pressKeys({"ctrl+q"});
    ASSERT_TRUE(host.waitForFinished(30000)) << "patchhost did not quit on Ctrl+Q";
    EXPECT_EQ(host.exitCode(), 0);

    {
        QSettings saved(settingsPath, QSettings::IniFormat);
        saved.beginGroup(QStringLiteral("patchhost"));
        ASSERT_EQ(saved.beginReadArray(QStringLiteral("windows")), 1);
        saved.setArrayIndex(0);
        EXPECT_EQ(saved.value(QStringLiteral("privateData")).toInt(), 2);
        EXPECT_EQ(QPoint(saved.value(QStringLiteral("x")).toInt(),
                         saved.value(QStringLiteral("y")).toInt()),
                  frameLeft.topLeft());
        saved.endArray();
    }

    startHost();
    const QString reopened = windowNamed(QStringLiteral("Patch Editor"));
    ASSERT_FALSE(reopened.isEmpty());
    if (managed()) {
        ASSERT_TRUE(within5s([&] { return windowManaged(reopened); }));
    }
    EXPECT_TRUE(within5s([&] { return frameOf(reopened).topLeft() == frameLeft.topLeft(); }))
        << "reopened at " << frameOf(reopened).x() << "," << frameOf(reopened).y() << ", left at "
        << frameLeft.x() << "," << frameLeft.y();
    expectOnTheScreen(reopened, "the reopened editor window");
}

} // namespace
