// Where the demo host puts the windows it opens: with their frames on the screen, beside the main
// window, further ones cascading; and the position each window had comes back with its tab.
#include <gtest/gtest.h>

#include <ostream>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include "hostkit/EventLoop.h"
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
        // On the right it would cover the anchor: below it, 24 px under its frame.
        Placement{"no room on the right", {24, 24, 482, 245}, editorFrame, 0, {24, 293}},
        Placement{"cascading below", {24, 24, 482, 245}, editorFrame, 3, {120, 381}},
        Placement{"cascading at the bottom edge", {24, 24, 482, 245}, editorFrame, 20, {394, 381}},
        // No side is free: the one that covers least of it, here the left, over no status bar
        // but its left end.
        Placement{"anchor at the bottom right", {780, 500, 482, 245}, editorFrame, 0, {24, 381}},
        Placement{"anchor moved off the top left", {-500, -300, 482, 245}, {400, 300}, 0, {24, 24}},
        // Larger than the screen: its top-left corner, title bar included, stays on it.
        Placement{"larger than the screen", {24, 24, 482, 245}, {1400, 1100}, 0, {0, 0}}));

struct SavedPlace {
    const char* what;
    QRect frame;
    QPoint expected;
};

void PrintTo(const SavedPlace& place, std::ostream* out)
{
    *out << place.what;
}

class SavedPlaceOntoScreen : public ::testing::TestWithParam<SavedPlace> {};

// A session saved on a larger monitor: the whole frame comes onto the screen where it fits, else
// its top-left corner, with the title bar and the tab row under it.
TEST_P(SavedPlaceOntoScreen, BringsTheFrameOnWhereItFits)
{
    const SavedPlace& place = GetParam();
    const QPoint at = WindowPlacement::ontoScreen(place.frame, screen);
    EXPECT_EQ(at, place.expected);
    if (place.frame.width() <= screen.width() && place.frame.height() <= screen.height()) {
        EXPECT_TRUE(screen.contains(QRect(at, place.frame.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedPlaceOntoScreen,
    ::testing::Values(SavedPlace{"on the screen", {300, 260, 862, 619}, {300, 260}},
                      SavedPlace{"mostly off the right", {1100, 24, 862, 619}, {418, 24}},
                      SavedPlace{"mostly off the bottom", {100, 900, 862, 620}, {100, 404}},
                      SavedPlace{"off the top left", {-300, -10, 862, 619}, {0, 0}},
                      SavedPlace{"too large, off the bottom right", {900, 800, 1720, 1188}, {0, 0}},
                      SavedPlace{"too tall, off the left", {-40, 300, 862, 1188}, {0, 0}}),
    [](const ::testing::TestParamInfo<SavedPlace>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        return name.toStdString();
    });

// Run on two screens side by side (two-screens.json): 1280 x 1024, and 1920 x 1080 right of it.
TEST(WindowPlacement, ASavedPositionIsTakenOnTheScreenItIsMostlyOn)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    const QRect left = screens[0]->availableGeometry();
    const QRect right = screens[1]->availableGeometry();
    const QSize frame(862, 619);
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(300, 200), frame)), left);
    // Across the seam: the screen that holds more of it.
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(1000, 100), frame)), right);
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(700, 100), frame)), left);
    // Below the shorter screen, still on the taller one.
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(1300, 1030), frame)), right);
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(-4000, -4000), frame)), std::nullopt);
    EXPECT_EQ(WindowPlacement::screenMostlyUnder(QRect(QPoint(3200, 0), frame)), std::nullopt);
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
        windows.restore({{5, QVariant(4), std::nullopt, {}}});
        const std::vector<SavedWindow> open = windows.snapshot().windows;
        ASSERT_EQ(open.size(), 2u);
        ASSERT_TRUE(open[1].position.has_value());
        EXPECT_EQ(*open[1].position,
                  WindowPlacement::beside(main.frameGeometry(), editorSize, 1, free));
        // Where the user moved the first, it is saved.
        first->move(free.topLeft() + QPoint(7, 9));
        store.save(windows.snapshot());
        windows.closeAll();
    }
    const std::vector<SavedWindow> saved = store.load(session.catalogue()).windows;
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
    const std::vector<SavedWindow> restored = windows.snapshot().windows;
    ASSERT_EQ(restored.size(), 2u);
    // Moved onto the screen as far as it fits: the offscreen screen is narrower than the window.
    EXPECT_EQ(restored[0].position,
              WindowPlacement::ontoScreen(QRect(free.topLeft() + QPoint(7, 9), editorSize), free));
    EXPECT_EQ(restored[0].privateData.toInt(), 1);
    EXPECT_EQ(restored[1].position,
              WindowPlacement::beside(main.frameGeometry(), editorSize, 1, free));
    windows.closeAll();
    EXPECT_EQ(session.finish(), 0);
}

// A window the user closed counts no more: the next opens a cascade step nearer, and a menu
// choice opens the closed one again where it was left, at its page when chosen for its kind.
TEST_F(PatchHostWindowPlaces, AClosedWindowLeavesItsPlaceToTheNextAndComesBackWhereItWasLeft)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindow main(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    main.move(WindowPlacement::forMainWindow(free));
    EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                          main.hostFrame());
    windows.setPlacementAnchor(&main);
    const QPoint first = WindowPlacement::beside(main.frameGeometry(), editorSize, 0, free);

    QPointer<QWidget> closing = windows.choose(2);
    ASSERT_TRUE(windows.settle(closing, 1));
    EXPECT_EQ(closing->pos(), first);
    closing->close();
    settleEvents();
    ASSERT_TRUE(closing.isNull());
    windows.restore({{5, QVariant(4), std::nullopt, {}}});
    ASSERT_NE(windows.current(), nullptr);
    EXPECT_EQ(windows.current()->pos(), first) << "placed as if the closed window were open";
    windows.closeAll();

    const QPoint leftAt = free.topLeft() + QPoint(40, 30);
    for (const int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        windows.setLastClosed(std::nullopt);
        QPointer<QWidget> left = windows.choose(1);
        ASSERT_TRUE(windows.settle(left, 0));
        left->move(leftAt);
        windows.choose(5);
        ASSERT_TRUE(windows.settle(left, 4));
        left->close();
        settleEvents();
        ASSERT_TRUE(left.isNull());

        QWidget* again = windows.choose(kind);
        ASSERT_NE(again, nullptr);
        // Where it was left, as far as this screen can show it.
        EXPECT_EQ(again->pos(), WindowPlacement::ontoScreen(QRect(leftAt, editorSize), free));
        // Chosen for its own kind it shows the page it was left at; for another, that one's.
        EXPECT_TRUE(windows.settle(again, kind == 1 ? 4 : 2));
        again->close();
        settleEvents();
    }
    windows.closeAll();
    EXPECT_EQ(session.finish(), 0);
}

} // namespace
