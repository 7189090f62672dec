/*
 * Drives the host's main window and its editor windows inside the test process, with a real editor
 * module loaded. The fixture starts an add-on session, and each test builds a main window from
 * that session's catalogue; the tests that open editors add an EditorWindows object on the same
 * session. Choices then come from the menu, from simulated keys or from direct calls, and the
 * results are read back from the status bar, the snapshots and the signals. Those tests end in a
 * fixed order: closeAll() first, then the session's finish().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/EditorWindows.h"
#include "patchhost/HostCatalogue.h"
#include "patchhost/MainWindow.h"

namespace {

// Compares both texts without their mnemonics, so "&Windows" and "Windows" find the same menu. A
// plain item with a matching text is passed over, and no match gives null.
QMenu* submenu(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* action : actions) {
        if (action->menu() && withoutMnemonic(action->text()) == withoutMnemonic(title))
            return action->menu();
    }
    return nullptr;
}

// Unlike submenu(), this also matches an action that opens a menu. Some callers use the result
// unchecked, so a renamed item crashes those tests rather than failing them.
QAction* item(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (withoutMnemonic(action->text()) == withoutMnemonic(text))
            return action;
    }
    return nullptr;
}

class PatchHostMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test runs on a
        // session that did not start.
        ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
        ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    }

    // A member of the fixture, so it outlives the windows that the test bodies build on it as
    // locals.
    AddOnSession session;
};

TEST_F(PatchHostMainWindow, WindowsMenuOffersTheSixEditorsUnderPatchEditor)
{
    MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    QMenu* windows = submenu(window.menuBar()->actions(), QStringLiteral("&Windows"));
    ASSERT_NE(windows, nullptr);
    QMenu* patchEditor = submenu(windows->actions(), QStringLiteral("Patch Editor"));
    ASSERT_NE(patchEditor, nullptr);

    QStringList items;
    for (QAction* action : patchEditor->actions())
        items << withoutMnemonic(action->text());
    EXPECT_EQ(items, (QStringList{"Input Patch", "Output Patch", "Input Insert Patch",
                                  "Output Insert Patch", "Direct Out Patch", "Patch List"}));
    EXPECT_EQ(item(patchEditor, QStringLiteral("Input Patch"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_5));
    // mid(1) leaves out Input Patch, the one item expected to have a shortcut.
    for (const QString& other : items.mid(1))
        EXPECT_TRUE(item(patchEditor, other)->shortcut().isEmpty()) << other.toStdString();
}

// A keyboard user reaches every menu and item by Alt and a letter: each has a mnemonic, none
// shared within its menu, where the module's menu path gives only the top level's.
void expectMnemonicsIn(const QList<QAction*>& actions, const QString& where)
{
    // Fresh for each call, so a letter may come back in another menu but not twice in the same
    // one.
    QString letters;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // A failure here returns from this call only: the rest of this menu goes unchecked, while
        // the calling level carries on with its next item.
        ASSERT_TRUE(at >= 0 && at + 1 < text.size())
            << where.toStdString() << ": " << text.toStdString() << " has no mnemonic";
        // Lower case, because Alt and a letter ignores case: "&File" and "&find" would both give
        // "f" and clash.
        const QChar letter = text.at(at + 1).toLower();
        EXPECT_FALSE(letters.contains(letter))
            << where.toStdString() << ": " << text.toStdString() << " shares its mnemonic";
        letters += letter;
        if (action->menu())
            expectMnemonicsIn(action->menu()->actions(), withoutMnemonic(text));
    }
}

TEST_F(PatchHostMainWindow, EveryMenuAndItemHasAMnemonicOfItsOwn)
{
    MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    expectMnemonicsIn(window.menuBar()->actions(), QStringLiteral("menu bar"));
}

TEST_F(PatchHostMainWindow, CtrlFiveOpensInputPatchAndLaterChoicesTurnThatWindow)
{
    MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                          window.hostFrame());
    // The main window only announces a choice; this connection is what makes it open or turn an
    // editor window.
    QObject::connect(&window, &MainWindow::editorChosen, &windows, &EditorWindows::choose);
    window.show();
    window.activateWindow();
    // Qt matches a shortcut against the active window, so the key press below would be lost
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    QWidget* editor = windows.current();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(windows.settle(editor, 0));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Editor window attached: Patch Editor"));

    QMenu* patchEditor =
        submenu(submenu(window.menuBar()->actions(), QStringLiteral("&Windows"))->actions(),
                QStringLiteral("Patch Editor"));
    item(patchEditor, QStringLiteral("Direct Out Patch"))->trigger();
    // The second choice turns the window already open to page 4 instead of opening another.
    EXPECT_EQ(windows.current(), editor);
    EXPECT_TRUE(windows.settle(editor, 4));

    const std::vector<SavedWindow> saved = windows.snapshot().windows;
    ASSERT_EQ(saved.size(), 1u);
    // The kind stays the one the window was opened for, 1 for Input Patch, while the private data
    // follows the tab now shown, 4 for Direct Out Patch.
    EXPECT_EQ(saved[0].kind, 1);
    EXPECT_EQ(saved[0].privateData.toInt(), 4);

    // The shortcut also works while the editor window, a window of its own, is the active one.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_5, Qt::ControlModifier);
    // The window stood at tab 4, so reaching tab 0 shows that the key was acted on.
    EXPECT_TRUE(windows.settle(editor, 0));
    // And so does the host's Quit, by the platform's keys (none on some platforms: the x11 tests
    // press Ctrl+Q for real).
    QAction* quit = item(submenu(window.menuBar()->actions(), QStringLiteral("&File")),
                         QStringLiteral("&Quit"));
    ASSERT_NE(quit, nullptr);
    // The application-wide context lets the key work from the editor, which is a separate
    // top-level window.
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
    int quitTriggered = 0;
    QObject::connect(quit, &QAction::triggered, [&] { ++quitTriggered; });
    for (const QKeySequence& key : quit->shortcuts())
        QTest::keySequence(editor, key);
    // Each key must trigger Quit exactly once; with no keys on the platform, both sides are 0.
    EXPECT_EQ(quitTriggered, int(quit->shortcuts().size()))
        << "the Quit key in the editor window does not reach the host's Quit";

    windows.closeAll();
    EXPECT_EQ(windows.current(), nullptr);
    EXPECT_EQ(session.finish(), 0);
}

TEST_F(PatchHostMainWindow, ClosingAWindowAnnouncesItWhileItStillAnswers)
{
    MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                          window.hostFrame());
    // A QPointer turns null when its widget is destroyed, which the check after closing relies on.
    QPointer<QWidget> editor = windows.choose(2);
    ASSERT_TRUE(windows.settle(editor, 1));

    int announced = 0;
    QObject::connect(&windows, &EditorWindows::windowClosing, [&](QWidget* closing) {
        ++announced;
        EXPECT_EQ(closing, editor);
        EXPECT_EQ(windows.currentTab(closing), 1);
        // Passing the closing window leaves it out of the window list, though it still exists, and
        // records it as lastClosed: kind 2 at tab 1 here.
        const SavedSession left = windows.snapshot(closing);
        EXPECT_TRUE(left.windows.empty());
        // Remembered as it is left, to be opened there again.
        ASSERT_TRUE(left.lastClosed.has_value());
        EXPECT_EQ(left.lastClosed->kind, 2);
        EXPECT_EQ(left.lastClosed->privateData.toInt(), 1);
        EXPECT_EQ(left.lastClosed->position, closing->pos());
    });
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Editor window attached: Patch Editor"));
    editor->close();
    settleEvents();
    // Also proves that the checks inside the handler ran at all; without the signal they would be
    // skipped in silence.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(editor.isNull());
    // The status bar does not go on saying the window is attached.
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Editor window closed: Patch Editor"));
    EXPECT_EQ(windows.current(), nullptr);
    windows.closeAll();
    EXPECT_EQ(session.finish(), 0);
}

TEST_F(PatchHostMainWindow, QuittingAnnouncesEveryWindowBeforeTheToolkitClosesThem)
{
    MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
    EditorWindows windows(session.addOn(), session.catalogue(), session.componentHost(),
                          window.hostFrame());
    QPointer<QWidget> editor = windows.choose(6);
    ASSERT_TRUE(windows.settle(editor, 5));

    std::vector<SavedWindow> atQuit;
    int closingAnnounced = 0;
    // The snapshot is taken inside the signal, while the window is still open; after exec()
    // returns it may be gone.
    QObject::connect(&windows, &EditorWindows::quitting,
                     [&] { atQuit = windows.snapshot().windows; });
    QObject::connect(&windows, &EditorWindows::windowClosing, [&] { ++closingAnnounced; });
    // Queued so that it fires once exec() is running: a quit() called before the loop starts has
    // no effect, and exec() would then not return.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QApplication::exec();

    ASSERT_EQ(atQuit.size(), 1u);
    EXPECT_EQ(atQuit[0].kind, 6);
    EXPECT_EQ(atQuit[0].privateData.toInt(), 5);
    // The toolkit closed the window on quitting, unannounced.
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    // Quitting announces itself through the quitting signal alone, so code that must record the
    // open windows at exit cannot rely on windowClosing.
    EXPECT_EQ(closingAnnounced, 0);
    // Still needed after the toolkit has closed the window, which may be hidden but not yet
    // destroyed; the pointer must be null before the session finishes.
    windows.closeAll();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(session.finish(), 0);
}

} // namespace
