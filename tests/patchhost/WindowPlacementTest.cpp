// Where the demo host puts the windows it opens: with their frames on the screen, beside the main
// window, further ones cascading; and the position each window had comes back with its tab.
#include <gtest/gtest.h>

#include <ostream>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/EditorWindows.h"
#include "patchhost/MainWindow.h"
#include "patchhost/SettingsStore.h"
#include "patchhost/WindowPlacement.h"

namespace {

const QRect screen(0, 0, 1280, 1024);
const QSize editorFrame(862, 619);
// The editor window without a frame, as the offscreen platform shows it.
const QSize editorSize(860, 594);

struct Placement {
    const char* what;
    QRect anchor;
    QSize frame;
    int alreadyOpen;
    QPoint expected;
};

void PrintTo(const Placement& placement, std::ostream* out)
{
    *out << placement.what;
}

class PlacementBeside : public ::testing::TestWithParam<Placement> {};

TEST_P(PlacementBeside, KeepsTheFrameOnTheScreen)
{
    const Placement& placement = GetParam();
    const QPoint at =
        WindowPlacement::beside(placement.anchor, placement.frame, placement.alreadyOpen, screen);
    EXPECT_EQ(at, placement.expected);
    if (placement.frame.width() <= screen.width() && placement.frame.height() <= screen.height()) {
        EXPECT_TRUE(screen.contains(QRect(at, placement.frame)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementBeside,
    ::testing::Values(
        // 24 px right of the anchor's frame, at its top.
        Placement{"room on the right", {24, 24, 300, 200}, {400, 300}, 0, {348, 24}},
        Placement{"the second window cascades", {24, 24, 300, 200}, {400, 300}, 1, {380, 56}},
        // Moved in from the right edge, 24 px inside it.
        Placement{"no room on the right", {24, 24, 482, 245}, editorFrame, 0, {394, 24}},
        Placement{"cascading at the right edge", {24, 24, 482, 245}, editorFrame, 3, {394, 120}},
        Placement{"cascading at the bottom edge", {24, 24, 482, 245}, editorFrame, 20, {394, 381}},
        Placement{"anchor moved off the top left", {-500, -300, 482, 245}, {400, 300}, 0, {24, 24}},
        // Larger than the screen: its top-left corner, title bar included, stays on it.
        Placement{"larger than the screen", {24, 24, 482, 245}, {1400, 1100}, 0, {0, 0}}));

TEST(WindowPlacement, ASavedPositionIsTakenOnlyWhereTheTitleBarIsOnAScreen)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame(300, 200);
    EXPECT_TRUE(WindowPlacement::titleBarOnAScreen(free.topLeft(), frame));
    EXPECT_TRUE(WindowPlacement::titleBarOnAScreen(free.topLeft() + QPoint(10, 10), frame));
    // Off the top, the left, or the right of every screen.
    EXPECT_FALSE(WindowPlacement::titleBarOnAScreen(free.topLeft() - QPoint(0, 5), frame));
    EXPECT_FALSE(WindowPlacement::titleBarOnAScreen(free.topLeft() - QPoint(200, 0), frame));
    EXPECT_FALSE(WindowPlacement::titleBarOnAScreen({free.right() - 40, free.top()}, frame));
    EXPECT_FALSE(WindowPlacement::titleBarOnAScreen({-4000, -4000}, frame));
}

class PatchHostWindowPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
        ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    }

    AddOnSession session;
};

TEST_F(PatchHostWindowPlaces, WindowsOpenBesideTheMainWindowAndComeBackWhereTheyWere)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("patchhost.ini")));
    {
        MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
        main.move(WindowPlacement::forMainWindow(free));
        EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                              main.hostFrame());
        windows.setPlacementAnchor(&main);
        // The module puts its window at (0, 0); the host moves it.
        QWidget* first = windows.choose(2);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->pos(), QPoint(0, 0));
        EXPECT_EQ(first->pos(), WindowPlacement::beside(main.frameGeometry(), editorSize, 0, free));
        // choose() turns the current window: a second one is opened as a restore opens it.
        windows.restore({{5, QVariant(4), std::nullopt}});
        const std::vector<SavedWindow> open = windows.snapshot();
        ASSERT_EQ(open.size(), 2u);
        ASSERT_TRUE(open[1].position.has_value());
        EXPECT_EQ(*open[1].position,
                  WindowPlacement::beside(main.frameGeometry(), editorSize, 1, free));
        // Where the user moved the first, it is saved.
        first->move(free.topLeft() + QPoint(7, 9));
        store.save(windows.snapshot());
        windows.closeAll();
    }
    const std::vector<SavedWindow> saved = store.load(session.catalogue());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].kind, 2);
    EXPECT_EQ(saved[0].privateData.toInt(), 1);
    EXPECT_EQ(saved[0].position, free.topLeft() + QPoint(7, 9));
    EXPECT_EQ(saved[1].kind, 5);
    EXPECT_EQ(saved[1].privateData.toInt(), 4);

    MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    main.move(WindowPlacement::forMainWindow(free));
    EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                          main.hostFrame());
    windows.setPlacementAnchor(&main);
    // A position the screens no longer show is placed as a new window is.
    std::vector<SavedWindow> again = saved;
    again[1].position = QPoint(-4000, -4000);
    windows.restore(again);
    const std::vector<SavedWindow> restored = windows.snapshot();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].position, free.topLeft() + QPoint(7, 9));
    EXPECT_EQ(restored[0].privateData.toInt(), 1);
    EXPECT_EQ(restored[1].position,
              WindowPlacement::beside(main.frameGeometry(), editorSize, 1, free));
    windows.closeAll();
    EXPECT_EQ(session.finish(), 0);
}

} // namespace
