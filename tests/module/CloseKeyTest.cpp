// The patch editor window closed from the keyboard: the platform's Close key from wherever the
// focus is in it, as its close button would; Escape, which the page contents use, leaves it open;
// and inside another window the key is the host's.
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "EditorWindowParts.h"
#include "EventLoop.h"
#include "ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

class EditorWindowCloseKey : public ModuleSession {
protected:
    QWidget* openActiveWindow(int kind)
    {
        QWidget* window = openSettledWindow(kind);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    static void press(const QKeySequence& key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keySequence(focus, key);
        settleEvents();
    }
};

TEST_F(EditorWindowCloseKey, EachOfThePlatformsCloseKeysClosesTheWindowFromTheTabBarOrThePage)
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
            press(key);
            // The window deletes itself on close.
            EXPECT_TRUE(window.isNull());
        }
    }
}

TEST_F(EditorWindowCloseKey, EscapeLeavesTheWindowOpen)
{
    QPointer<QWidget> window = openActiveWindow(1);
    tabBarOf(window)->setFocus();
    press(QKeySequence(Qt::Key_Escape));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
}

// A host that shows the editor inside a window of its own keeps its own Close key.
TEST_F(EditorWindowCloseKey, InsideAnotherWindowTheKeyIsTheHosts)
{
    QWidget hostWindow;
    auto* layout = new QVBoxLayout(&hostWindow);
    QPointer<QWidget> editor = openSettledWindow(2);
    layout->addWidget(editor);
    hostWindow.show();
    hostWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&hostWindow));
    tabBarOf(editor)->setFocus();
    press(QKeySequence(Qt::CTRL | Qt::Key_W));
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    delete editor.data();
}

} // namespace
