// The demo host's editor window under a window manager, by real key presses: it opens with its
// frame on the screen beside the main window, closes by the platform's Close keys, Quit works from
// it, a later choice brings it forward, and the place and tab it was left at come back, after a
// close and on the next start, moved onto the screen. A settings file the host refuses is said in
// the window and left as it was. Run by with-x-server.sh (a 1280 x 1024 screen); the test starts
// openbox itself where it is installed, else it checks the window without frames.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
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

    void
    startHost(const QStringList& more = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(PATCHHOST_PROGRAM),
                   QStringList{QStringLiteral("--settings"), settingsPath} + more);
        ASSERT_TRUE(host.waitForStarted());
        mainWindow = windowNamed(QStringLiteral("patchhost"));
        ASSERT_FALSE(mainWindow.isEmpty());
    }

    // The editor window the host opened again at start, once a window manager has framed it;
    // empty when none appears.
    QString restoredEditor()
    {
        const QString editor = windowNamed(QStringLiteral("Patch Editor"));
        if (!editor.isEmpty() && managed()) {
            EXPECT_TRUE(within5s([&] { return windowManaged(editor); }));
        }
        return editor;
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

    // The window that has the keyboard now.
    static QString activeWindow() { return xdotool({"getactivewindow"}); }

    static QString selectedTab() { return selectedPageTab(QStringLiteral("patchhost")); }

    void moveFrame(const QString& window, QPoint to)
    {
        xdotool({"windowmove", "--sync", window, QString::number(to.x()), QString::number(to.y())});
        EXPECT_TRUE(within5s([&] { return frameOf(window).topLeft() == to; }));
    }

    void quit()
    {
        pressKeys({"ctrl+q"});
        ASSERT_TRUE(host.waitForFinished(30000)) << "patchhost did not quit on Ctrl+Q";
        EXPECT_EQ(host.exitCode(), 0);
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
        // Beside the main window, over none of it: its status bar reports attach and close.
        EXPECT_FALSE(frameOf(editor).intersects(frameOf(mainWindow)))
            << "the editor covers the main window";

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
    const QString reopened = restoredEditor();
    ASSERT_FALSE(reopened.isEmpty());
    EXPECT_TRUE(within5s([&] { return frameOf(reopened).topLeft() == frameLeft.topLeft(); }))
        << "reopened at " << frameOf(reopened).x() << "," << frameOf(reopened).y() << ", left at "
        << frameLeft.x() << "," << frameLeft.y();
    expectOnTheScreen(reopened, "the reopened editor window");
}

TEST_F(EditorWindowOnX, ALaterChoiceBringsTheEditorForwardMinimisedOrCovered)
{
    startHost();
    const QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());

    xdotool({"windowminimize", "--sync", editor});
    ASSERT_FALSE(visibleWindowNamed(QStringLiteral("Patch Editor")));
    xdotool({"windowactivate", "--sync", mainWindow});
    pressKeys({"ctrl+5"});
    EXPECT_TRUE(within5s([] { return visibleWindowNamed(QStringLiteral("Patch Editor")); }))
        << "the editor stayed minimised";
    EXPECT_TRUE(within5s([&] { return activeWindow() == editor; }));

    // Covered by the main window, moved over it and active.
    moveFrame(mainWindow, frameOf(editor).topLeft());
    xdotool({"windowactivate", "--sync", mainWindow});
    ASSERT_EQ(activeWindow(), mainWindow);
    pressKeys({"ctrl+5"});
    EXPECT_TRUE(within5s([&] { return activeWindow() == editor; })) << "the editor stayed covered";
    quit();
}

// Closed by Ctrl+W, the editor leaves the main window with something that takes the focus; the
// next Ctrl+5 opens it where it was left, at its tab, and so does one after a restart.
TEST_F(EditorWindowOnX, AClosedEditorComesBackWhereItWasLeftInTheSessionAndAfterARestart)
{
    startHost();
    QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    pressKeys({"ctrl+Tab", "ctrl+Tab"});
    const QPoint leftAt(300, 260);
    moveFrame(editor, leftAt);
    EXPECT_TRUE(within5s([] { return selectedTab() == QLatin1String("INPUT INSERT PATCH"); }));

    pressKeys({"ctrl+w"});
    ASSERT_TRUE(within5s([] { return !visibleWindowNamed(QStringLiteral("Patch Editor")); }));
    EXPECT_TRUE(within5s([&] { return activeWindow() == mainWindow; }));
    QString focused;
    EXPECT_TRUE(within5s([&] {
        focused = readAtSpi(QStringLiteral(FOCUSED_OBJECT_SCRIPT), {"patchhost"}).trimmed();
        return focused.startsWith(QLatin1String("patchhost\t"));
    })) << "focus in the main window: \""
        << focused.toStdString() << '"';

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "in the session" : "after a restart");
        if (run == 1) {
            quit();
            startHost();
            QTest::qWait(500);
            ASSERT_FALSE(visibleWindowNamed(QStringLiteral("Patch Editor")))
                << "the closed window was opened at start";
        }
        xdotool({"windowfocus", "--sync", mainWindow});
        pressKeys({"ctrl+5"});
        editor = windowNamed(QStringLiteral("Patch Editor"));
        ASSERT_FALSE(editor.isEmpty());
        EXPECT_TRUE(within5s([&] { return frameOf(editor).topLeft() == leftAt; }))
            << "at " << frameOf(editor).x() << "," << frameOf(editor).y();
        EXPECT_TRUE(within5s([] { return selectedTab() == QLatin1String("INPUT INSERT PATCH"); }))
            << selectedTab().toStdString();
        xdotool({"windowfocus", "--sync", editor});
        pressKeys({"ctrl+w"});
        ASSERT_TRUE(within5s([] { return !visibleWindowNamed(QStringLiteral("Patch Editor")); }));
    }
    quit();
}

// A session saved on a larger screen: the window comes back whole on this one.
TEST_F(EditorWindowOnX, ASavedPlaceMostlyOffTheScreenComesBackWholeOnIt)
{
    for (const QPoint saved : {QPoint(1100, 24), QPoint(100, 900), QPoint(2147483000, 5)}) {
        SCOPED_TRACE(testing::Message() << saved.x() << "," << saved.y());
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[patchhost]\nformat=1\nwindows\\1\\kind=4\n"
                                  "windows\\1\\privateData=3\nwindows\\1\\x=%1\n"
                                  "windows\\1\\y=%2\n")
                       .arg(saved.x())
                       .arg(saved.y())
                       .toUtf8());
        file.close();
        startHost();
        const QString editor = restoredEditor();
        ASSERT_FALSE(editor.isEmpty());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(within5s([&] { return screen.contains(frameOf(editor)); }));
        expectOnTheScreen(editor, "the restored editor window");
        quit();
    }
}

// At a scale factor of 2 the window is larger than the screen: its title bar and its tab row stay
// on it.
TEST_F(EditorWindowOnX, AWindowLargerThanTheScreenKeepsItsTitleBarAndTabsOnIt)
{
    QProcessEnvironment scaled = QProcessEnvironment::systemEnvironment();
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    startHost({}, scaled);
    const QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    if (managed()) {
        ASSERT_TRUE(within5s([&] { return windowManaged(editor); }));
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = frameOf(editor);
    EXPECT_GT(frame.height(), screen.height()) << "the window fits: nothing is tested";
    // The frame's top, with the title bar, and the tab row 2 x 49 px below the client's top.
    EXPECT_TRUE(screen.contains(
        QRect(frame.topLeft(), QSize(std::min(frame.width(), screen.width()), 160))))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    quit();
}

// A file that the host refuses stays as it was through a whole session, and the window says why.
TEST_F(EditorWindowOnX, ASessionLeavesARefusedSettingsFileAsItWasAndSaysSoInTheWindow)
{
    const QByteArray foreign = "[General]\ntheme=dark\nrecent=a.txt\n";
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();

    startHost();
    QString tree;
    EXPECT_TRUE(within5s([&] {
        tree = readAtSpi(QStringLiteral(WINDOW_TREE_SCRIPT), {"patchhost", "patchhost", "6"});
        return tree.contains(QLatin1String("not a patchhost settings file"));
    })) << tree.toStdString();
    EXPECT_EQ(tree.count(QLatin1String("is not used")), 1) << tree.toStdString();

    QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    pressKeys({"ctrl+Tab"});
    moveFrame(editor, QPoint(200, 300));
    pressKeys({"ctrl+w"});
    ASSERT_TRUE(within5s([] { return !visibleWindowNamed(QStringLiteral("Patch Editor")); }));
    editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    quit();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), foreign);
}

// --record: a file that cannot be written is refused before any window opens; a tab pressed by
// assistive technology is recorded as the click it replays as.
TEST_F(EditorWindowOnX, RecordingRefusesAnUnwritableFileAndRecordsAPressedTab)
{
    QProcess refused;
    refused.start(QStringLiteral(PATCHHOST_PROGRAM),
                  {"--settings", settingsPath, "--record", folder.filePath("none/session.txt")});
    ASSERT_TRUE(refused.waitForFinished(20000)) << "patchhost ran a session it cannot record";
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAllStandardError().startsWith("patchhost: cannot write the session"));
    EXPECT_FALSE(visibleWindowNamed(QStringLiteral("patchhost")));

    const QString recording = folder.filePath(QStringLiteral("session.txt"));
    startHost({QStringLiteral("--record"), recording});
    const QString editor = openEditorByKey();
    ASSERT_FALSE(editor.isEmpty());
    EXPECT_TRUE(within5s([] { return selectedTab() == QLatin1String("INPUT PATCH"); }));
    readAtSpi(QStringLiteral(PRESS_SCRIPT), {"patchhost", "page tab", "DIRECT OUT PATCH"});
    EXPECT_TRUE(within5s([] { return selectedTab() == QLatin1String("DIRECT OUT PATCH"); }));
    quit();
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nclick 1 4\n"));
}

} // namespace
