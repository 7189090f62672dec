// The patch editor window used without a mouse, as a host shows it: the switch keys from anywhere
// in the window, the tab bar's own keys, the Close key, Tab into the current page, and what
// assistive technology is told about the window and its tabs. Pages reached by keyboard are filled
// through the same deferred request as a click, exactly once.
#include <ostream>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include "hostkit/EventLoop.h"
#include "hostkit/ReentrantHost.h"
#include "tests/support/LeakChecks.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

const QStringList tabTitles = {"INPUT PATCH",         "OUTPUT PATCH",     "INPUT INSERT PATCH",
                               "OUTPUT INSERT PATCH", "DIRECT OUT PATCH", "PATCH LIST"};

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// As the X11 platform delivers them: Shift+Tab arrives as Backtab.
const Key ctrlTab{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier};
const Key ctrlShiftTab{"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier};
// As the X11 platform offers it to shortcuts.
const Key ctrlShiftTabAsTab{"Ctrl+Shift+Tab as Tab", Qt::Key_Tab,
                            Qt::ControlModifier | Qt::ShiftModifier};
const Key ctrlPageDown{"Ctrl+PgDown", Qt::Key_PageDown, Qt::ControlModifier};
const Key ctrlPageUp{"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier};
const Key left{"Left", Qt::Key_Left, Qt::NoModifier};
const Key right{"Right", Qt::Key_Right, Qt::NoModifier};
const Key end{"End", Qt::Key_End, Qt::NoModifier};
const Key home{"Home", Qt::Key_Home, Qt::NoModifier};

// Records the keys pressed that reach the object it watches.
class KeysReaching : public QObject {
public:
    explicit KeysReaching(QObject* watched) : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// The widgets that gain focus while it lives, in order.
class FocusChanges : public QObject {
public:
    FocusChanges()
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now)
                into.push_back(now);
        });
    }
    std::vector<QWidget*> into;
};

class EditorWindowByKeyboard : public ModuleSession {
protected:
    // A window opened at `kind`, filled, shown and active, with the focus on its tab bar.
    QWidget* openActiveWindow(int kind)
    {
        QWidget* window = openSettledWindow(kind);
        showActive(window);
        tabBarOf(window)->setFocus();
        return window;
    }

    // The key pressed where the focus is, as a keyboard delivers it.
    static void press(const Key& key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key, key.modifiers);
    }

    // Every page of `window` visited, so that each holds its content, and the contents made
    // focusable, as the host's tables are.
    void fillEveryPageFocusable(QWidget* window)
    {
        CVelmoraTabWidget* bar = tabBarOf(window);
        for (int page = 0; page < editorPageCount; ++page) {
            bar->changeTab(page);
            settleEvents();
        }
        for (const RecordingComponentHost::Content& content : host.contents()) {
            if (content.widget)
                content.widget->setFocusPolicy(Qt::StrongFocus);
        }
    }

    // Every content the host embeds from now on takes focus, as the host's tables do.
    void makeNewContentsFocusable()
    {
        host.duringEmbed = [this] {
            host.contents().back().widget->setFocusPolicy(Qt::StrongFocus);
            makeNewContentsFocusable();
        };
    }

    static int childrenOf(QWidget* placeholder)
    {
        return int(
            placeholder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
    }
};

// As a QTabWidget reads: the window holds the tab list, named by the current tab, and beside it
// the page stack; each tab controls its page.
TEST_F(EditorWindowByKeyboard, WindowHoldsTheTabListOfTheSixPagesAndBesideItThePages)
{
    QWidget* window = openActiveWindow(4);
    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(windowInterface, nullptr);
    EXPECT_EQ(windowInterface->text(QAccessible::Name), QStringLiteral("Patch Editor"));

    CVelmoraTabWidget* bar = tabBarOf(window);
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
    QWidget* stack = window->findChild<QWidget*>(QStringLiteral("pageStack"));
    QAccessibleInterface* pages = QAccessible::queryAccessibleInterface(stack);
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(windowInterface->childCount(), 2);
    EXPECT_EQ(windowInterface->child(0), tabs);
    EXPECT_EQ(windowInterface->child(1), pages);
    EXPECT_EQ(windowInterface->child(2), nullptr);
    EXPECT_EQ(windowInterface->indexOfChild(pages), 1);
    EXPECT_EQ(tabs->parent(), windowInterface);
    EXPECT_EQ(pages->parent(), windowInterface);
    EXPECT_EQ(pages->role(), QAccessible::LayeredPane);
    EXPECT_EQ(pages->childCount(), int(tabTitles.size()));

    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    EXPECT_EQ(tabs->text(QAccessible::Name), tabTitles.at(3));
    // The tab list covers the row of tabs, the pages the area under it.
    const QRect row(bar->mapToGlobal(bar->tabRect(0).topLeft()),
                    bar->mapToGlobal(bar->tabRect(5).bottomRight()));
    EXPECT_EQ(tabs->rect(), row);
    EXPECT_EQ(pages->rect(), QRect(stack->mapToGlobal(QPoint(0, 0)), stack->size()));
    const QPoint onPage = pages->rect().center();
    EXPECT_EQ(windowInterface->childAt(onPage.x(), onPage.y()), pages);
    EXPECT_EQ(windowInterface->childAt(row.center().x(), row.center().y()), tabs);

    ASSERT_EQ(tabs->childCount(), int(tabTitles.size()));
    for (int n = 0; n < int(tabTitles.size()); ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        QAccessibleInterface* tab = tabs->child(n);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), tabTitles.at(n));
        EXPECT_EQ(bool(tab->state().selected), n == 3);
        EXPECT_EQ(bool(tab->state().focused), n == 3);
        // Its page, in page order whichever page is in front.
        QAccessibleInterface* page =
            QAccessible::queryAccessibleInterface(placeholderOf(window, n));
        EXPECT_EQ(pages->child(n), page);
        EXPECT_EQ(pages->indexOfChild(page), n);
        const auto controlled = tab->relations(QAccessible::Controlled);
        ASSERT_EQ(controlled.size(), 1);
        EXPECT_EQ(controlled.at(0).first, page);
        EXPECT_EQ(controlled.at(0).second, QAccessible::Controlled);
        EXPECT_TRUE(tab->relations(QAccessible::Label).isEmpty());
    }
}

// Assistive technology walks down from the window to the current page's content, and up again.
TEST_F(EditorWindowByKeyboard, ThePagesContentIsInTheWindowsAccessibleTree)
{
    QWidget* window = openActiveWindow(2);
    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(contentOf(window, 1));
    ASSERT_NE(content, nullptr);

    int depth = 0;
    QAccessibleInterface* up = content;
    for (; up && up != windowInterface && depth < 10; ++depth) {
        QAccessibleInterface* parent = up->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->child(parent->indexOfChild(up)), up) << "depth " << depth;
        up = parent;
    }
    EXPECT_EQ(up, windowInterface) << "the content's parents do not reach the window";
}

TEST_F(EditorWindowByKeyboard, SwitchKeysMoveOneTabFromTheTabBarOrThePageAndWrap)
{
    const struct {
        int from;
        Key key;
        int to;
    } cases[] = {
        {0, ctrlTab, 1},           {4, ctrlTab, 5},      {5, ctrlTab, 0},
        {3, ctrlShiftTab, 2},      {0, ctrlShiftTab, 5}, {4, ctrlShiftTabAsTab, 3},
        {0, ctrlShiftTabAsTab, 5}, {2, ctrlPageDown, 3}, {5, ctrlPageDown, 0},
        {1, ctrlPageUp, 0},        {0, ctrlPageUp, 5},
    };
    QWidget* window = openActiveWindow(1);
    CVelmoraTabWidget* bar = tabBarOf(window);
    fillEveryPageFocusable(window);

    for (bool fromPage : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key.name << " from tab " << c.from << " with the "
                                            << (fromPage ? "page" : "tab bar") << " focused");
            bar->changeTab(c.from);
            settleEvents();
            if (fromPage)
                contentOf(window, c.from)->setFocus();
            else
                bar->setFocus();

            press(c.key);
            settleEvents();

            EXPECT_EQ(bar->tabId(), c.to);
            EXPECT_TRUE(contentOf(window, c.to)->isVisible());
        }
    }
    EXPECT_EQ(host.createCount(), editorPageCount);
}

TEST_F(EditorWindowByKeyboard, APageReachedByKeyboardIsRequestedLikeAClickAndFilledOnce)
{
    QWidget* window = openActiveWindow(1);
    CVelmoraTabWidget* bar = tabBarOf(window);
    ASSERT_EQ(host.createCount(), 1);

    // Each key, and the tab it leads to; no key is the press action of that tab, which is how
    // assistive technology clicks.
    const struct {
        const Key* key;
        int to;
    } steps[] = {
        {&ctrlTab, 1}, {&right, 2},        {&end, 5},          {&ctrlPageUp, 4}, {nullptr, 3},
        {&home, 0},    {&ctrlShiftTab, 5}, {&ctrlPageDown, 0}, {&ctrlTab, 1},
    };

    std::vector<bool> visited(editorPageCount, false);
    visited[0] = true;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key ? s.key->name : "press action");
        const int madeBefore = host.createCount();
        bar->setFocus();

        if (s.key)
            press(*s.key);
        else
            QAccessible::queryAccessibleInterface(bar)->child(s.to)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        // The tab changes at once; the content follows from the request the change posted.
        EXPECT_EQ(bar->tabId(), s.to);
        EXPECT_EQ(host.createCount(), madeBefore);
        settleEvents();

        EXPECT_EQ(host.createCount(), madeBefore + (visited[s.to] ? 0 : 1));
        EXPECT_NE(contentOf(window, s.to), nullptr);
        visited[s.to] = true;
    }
    EXPECT_EQ(host.createCount(), editorPageCount);
    for (int page = 0; page < editorPageCount; ++page)
        EXPECT_EQ(childrenOf(placeholderOf(window, page)), 1) << "page " << page;
}

TEST_F(EditorWindowByKeyboard, TabFromTheTabBarReachesTheCurrentPagesContentFirst)
{
    QWidget* window = openActiveWindow(1);
    CVelmoraTabWidget* bar = tabBarOf(window);
    fillEveryPageFocusable(window);

    for (int page : {0, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        bar->changeTab(page);
        settleEvents();
        bar->setFocus();

        QTest::keyClick(bar, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), contentOf(window, page));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), bar);
    }
}

// From inside a page to pages not visited yet, as a QTabWidget whose pages exist does: the focus
// ends in the new page's content. Until the content is there the tab bar holds it, where it
// shows and the switch keys work; it is never on the empty placeholder.
TEST_F(EditorWindowByKeyboard, ASwitchKeyFromInsideAPageToOneNotVisitedFocusesItsContentOnceMade)
{
    const struct {
        std::vector<const Key*> keys;
        int to;
    } cases[] = {
        {{&ctrlTab}, 1},
        {{&ctrlShiftTab}, 5},
        {{&ctrlShiftTabAsTab}, 5},
        {{&ctrlPageDown}, 1},
        {{&ctrlPageUp}, 5},
        // Pressed again before the first new page has its content: the focus follows on.
        {{&ctrlTab, &ctrlTab}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.front()->name << " x" << c.keys.size());
        QWidget* window = openActiveWindow(1);
        CVelmoraTabWidget* bar = tabBarOf(window);
        QWidget* first = contentOf(window, 0);
        first->setFocusPolicy(Qt::StrongFocus);
        first->setFocus();
        makeNewContentsFocusable();
        FocusChanges focusChanges;
        for (const Key* key : c.keys) {
            press(*key);
            EXPECT_EQ(QApplication::focusWidget(), bar);
        }
        EXPECT_EQ(bar->tabId(), c.to);
        EXPECT_EQ(contentOf(window, c.to), nullptr);

        settleEvents();

        ASSERT_NE(contentOf(window, c.to), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), contentOf(window, c.to));
        // Straight there from the bar: not through the placeholder, nor the next in the chain.
        // (After two presses the window shows each page's content in turn.)
        if (c.keys.size() == 1) {
            EXPECT_EQ(focusChanges.into, (std::vector<QWidget*>{bar, contentOf(window, c.to)}));
        }
        // Focus and keys go on from there as in a page that was filled before.
        press(ctrlShiftTab);
        settleEvents();
        EXPECT_EQ(bar->tabId(), c.to - 1);
        window->close();
        settleEvents();
    }
}

// Content that comes with nothing to focus, or does not come: the focus stays where it shows, on
// the tab bar. Put elsewhere by the user meanwhile, it stays there.
TEST_F(EditorWindowByKeyboard, FocusHeldForAPageStaysVisibleWhereItsContentCannotTakeIt)
{
    enum class Meanwhile { RefusedContent, ContentWithoutFocus, UserFocusedTheBarAway };
    const struct {
        const char* what;
        Meanwhile meanwhile;
    } cases[] = {
        {"the host refuses the content", Meanwhile::RefusedContent},
        {"the content takes no focus", Meanwhile::ContentWithoutFocus},
        {"the user moved the focus", Meanwhile::UserFocusedTheBarAway},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.behaviour = ContentBehaviour::Create;
        QWidget* window = openActiveWindow(1);
        auto* elsewhere = new QLineEdit(window);
        elsewhere->move(0, 0);
        elsewhere->show();
        CVelmoraTabWidget* bar = tabBarOf(window);
        QWidget* first = contentOf(window, 0);
        first->setFocusPolicy(Qt::StrongFocus);
        first->setFocus();
        if (c.meanwhile == Meanwhile::RefusedContent)
            host.behaviour = ContentBehaviour::Refuse;

        press(ctrlTab);
        if (c.meanwhile == Meanwhile::UserFocusedTheBarAway) {
            makeNewContentsFocusable();
            elsewhere->setFocus();
        }
        settleEvents();

        EXPECT_EQ(bar->tabId(), 1);
        QWidget* expected = bar;
        if (c.meanwhile == Meanwhile::UserFocusedTheBarAway)
            expected = elsewhere;
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_NE(QApplication::focusWidget(), placeholderOf(window, 1));
        window->close();
        settleEvents();
    }
}

// A host's slot on tabChanged that throws while a switch key turns the tab: the exception stays
// in the module's key handler, the tab has changed and its page follows; the keys go on working.
TEST_F(EditorWindowByKeyboard, AHostSlotThatThrowsOnASwitchKeyStaysInTheModule)
{
    QWidget* window = openActiveWindow(1);
    CVelmoraTabWidget* bar = tabBarOf(window);
    bool thrown = false;
    QObject hostSlots;
    QObject::connect(bar, &CVelmoraTabWidget::tabChanged, &hostSlots, [&] {
        if (!std::exchange(thrown, true))
            throw HostException();
    });

    EXPECT_NO_THROW(press(ctrlTab));
    EXPECT_TRUE(thrown);
    settleEvents();
    EXPECT_EQ(bar->tabId(), 1);
    EXPECT_NE(contentOf(window, 1), nullptr);

    EXPECT_NO_THROW(press(ctrlTab));
    settleEvents();
    EXPECT_EQ(bar->tabId(), 2);
    EXPECT_EQ(pageFaults(window), "");
}

// Made on the first show and only then: a window shown again has each key once, not twice
// (which would leave every switch key ambiguous).
TEST_F(EditorWindowByKeyboard, AWindowShownAgainStillSwitchesTabs)
{
    QWidget* window = openActiveWindow(1);
    window->hide();
    settleEvents();
    showActive(window);
    CVelmoraTabWidget* bar = tabBarOf(window);
    bar->setFocus();

    press(ctrlTab);
    settleEvents();
    EXPECT_EQ(bar->tabId(), 1);
    press(ctrlShiftTab);
    settleEvents();
    EXPECT_EQ(bar->tabId(), 0);
}

// At the first and the last tab, the arrow key that leads off the bar changes nothing and is still
// the bar's: it does not go on to the window.
TEST_F(EditorWindowByKeyboard, AnArrowKeyAtEitherEndIsTakenByTheTabBar)
{
    QWidget* window = openActiveWindow(1);
    CVelmoraTabWidget* bar = tabBarOf(window);
    KeysReaching reachingWindow(window);

    press(left);
    EXPECT_EQ(bar->tabId(), 0);
    bar->changeTab(editorPageCount - 1);
    settleEvents();
    bar->setFocus();
    press(right);
    EXPECT_EQ(bar->tabId(), editorPageCount - 1);
    EXPECT_EQ(reachingWindow.keys, std::vector<int>{});

    // A key the bar does not take goes on: the window would have seen the arrows.
    QTest::keyClick(bar, Qt::Key_A);
    EXPECT_EQ(reachingWindow.keys, std::vector<int>{Qt::Key_A});
}

// The editor window inside a host window of the host's own, beside a line edit: the switch keys
// belong to the editor's part of the window, so Ctrl+Tab typed in the host's line edit leaves the
// editor's tab alone, and pressed inside the editor turns it.
TEST_F(EditorWindowByKeyboard, SwitchKeysInAHostWindowTurnTheEditorOnlyFromInsideIt)
{
    QWidget hostWindow;
    auto* hostLayout = new QHBoxLayout(&hostWindow);
    auto* lineEdit = new QLineEdit(&hostWindow);
    hostLayout->addWidget(lineEdit);
    QWidget* editor = openSettledWindow(1);
    hostLayout->addWidget(editor);
    ASSERT_EQ(editor->window(), &hostWindow);
    showActive(&hostWindow);
    CVelmoraTabWidget* bar = tabBarOf(editor);

    for (const Key& key : {ctrlTab, ctrlShiftTab, ctrlPageDown, ctrlPageUp}) {
        SCOPED_TRACE(key.name);
        lineEdit->setFocus();
        press(key);
        settleEvents();
        EXPECT_EQ(bar->tabId(), 0);
    }

    bar->setFocus();
    press(ctrlTab);
    settleEvents();
    EXPECT_EQ(bar->tabId(), 1);
    // Gone before the host window, as a host that closes its editor first has it.
    delete editor;
}

// The platform's Close key closes the window from wherever the focus is in it, as its close
// button would; Escape, which the page contents use, leaves it open; inside another window the key
// is the host's.
TEST_F(EditorWindowByKeyboard, EachOfThePlatformsCloseKeysClosesTheWindowFromTheTabBarOrThePage)
{
    // The platform's keys, and Ctrl+F4 where it is not one of them.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    ASSERT_FALSE(keys.isEmpty()) << "no Close key on this platform";
    keys.append(QKeySequence(Qt::CTRL | Qt::Key_F4));
    for (const QKeySequence& key : keys) {
        for (const bool fromPage : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << key.toString().toStdString() << (fromPage ? " in the page" : ""));
            QPointer<QWidget> window = openActiveWindow(3);
            QWidget* content = contentOf(window, 2);
            ASSERT_NE(content, nullptr);
            content->setFocusPolicy(Qt::StrongFocus);
            (fromPage ? content : static_cast<QWidget*>(tabBarOf(window)))->setFocus();
            QTest::keySequence(QApplication::focusWidget(), key);
            settleEvents();
            // The window deletes itself on close.
            EXPECT_TRUE(window.isNull());
        }
    }
}

TEST_F(EditorWindowByKeyboard, EscapeLeavesTheWindowOpen)
{
    QPointer<QWidget> window = openActiveWindow(1);
    tabBarOf(window)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settleEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
}

// A host that shows the editor inside a window of its own keeps its own Close key.
TEST_F(EditorWindowByKeyboard, InsideAnotherWindowTheKeyIsTheHosts)
{
    QWidget hostWindow;
    auto* layout = new QVBoxLayout(&hostWindow);
    QPointer<QWidget> editor = openSettledWindow(2);
    layout->addWidget(editor);
    hostWindow.show();
    hostWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&hostWindow));
    tabBarOf(editor)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
    settleEvents();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    delete editor.data();
}

// The Close key follows where the window is now: docked into a host's window after it was shown
// as a window of its own, it leaves Ctrl+W to the host (the host's own key fires, and the
// editor stays); taken out again, it has its own once more.
TEST_F(EditorWindowByKeyboard, TheCloseKeyFollowsWhetherTheWindowIsAWindowOfItsOwnNow)
{
    QPointer<QWidget> editor = openActiveWindow(2);
    QWidget hostWindow;
    auto* layout = new QVBoxLayout(&hostWindow);
    auto* field = new QLineEdit(&hostWindow);
    layout->addWidget(field);
    int hostCloses = 0;
    auto* hostClose = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &hostWindow);
    QObject::connect(hostClose, &QShortcut::activated, [&hostCloses] { ++hostCloses; });
    layout->addWidget(editor);
    showActive(&hostWindow);

    for (QWidget* focus : {static_cast<QWidget*>(field), static_cast<QWidget*>(tabBarOf(editor))}) {
        focus->setFocus();
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
        settleEvents();
        ASSERT_FALSE(editor.isNull()) << "the docked editor took the host's Close key";
    }
    EXPECT_EQ(hostCloses, 2) << "the host's own Close key did not fire";

    editor->setParent(nullptr, Qt::Window);
    showActive(editor);
    tabBarOf(editor)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
    settleEvents();
    EXPECT_TRUE(editor.isNull()) << "taken out of the host's window, the editor has no Close key";
}

// First shown inside a host's window, then taken out: the Close key is made on that first show
// and works once the editor is a window of its own.
TEST_F(EditorWindowByKeyboard, AWindowFirstShownDockedHasItsCloseKeyOnceUndocked)
{
    QWidget hostWindow;
    auto* layout = new QVBoxLayout(&hostWindow);
    QPointer<QWidget> editor = openSettledWindow(2);
    layout->addWidget(editor);
    showActive(&hostWindow);
    editor->setParent(nullptr, Qt::Window);
    showActive(editor);
    tabBarOf(editor)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
    settleEvents();
    EXPECT_TRUE(editor.isNull());
}

// Two editor windows: the key closes the active one only.
TEST_F(EditorWindowByKeyboard, WithTwoEditorWindowsTheKeyClosesTheActiveOne)
{
    QPointer<QWidget> first = openActiveWindow(1);
    QPointer<QWidget> second = openActiveWindow(3);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
    settleEvents();
    EXPECT_TRUE(second.isNull()) << "the active editor was not closed";
    EXPECT_FALSE(first.isNull()) << "the other editor was closed";
}

// A host's filter that throws on the close: nothing escapes the key into the toolkit, and the
// window, whose close did not go through, stays. The toolkit's own guard in its close, which the
// exception skips, is the toolkit's to leak: the guard's shared count, made with the window's first
// guard, is never freed.
TEST_F(EditorWindowByKeyboard, AHostFilterThatThrowsOnTheCloseStaysInTheModule)
{
    const LeaksNotCounted toolkitsGuard;
    struct ThrowOnClose : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                throw HostException();
            return false;
        }
    } throwing;
    QPointer<QWidget> editor = openActiveWindow(1);
    editor->installEventFilter(&throwing);
    EXPECT_NO_THROW(
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W)));
    settleEvents();
    ASSERT_FALSE(editor.isNull());
    editor->removeEventFilter(&throwing);
}

} // namespace
