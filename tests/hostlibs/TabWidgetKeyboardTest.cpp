// The tab bar by keyboard: it takes focus by Tab (a click leaves the focus), and while it has focus
// Left, Right, Home and End change the tab as a click does, announced with tabChanged(int).
#include <gtest/gtest.h>

#include <string>

#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <patcheditor/CVelmoraTabWidget.h>

namespace {

std::string keyName(Qt::Key key)
{
    return QKeySequence(key).toString().toStdString();
}

// A bar after a line edit in one window, as a host lays them out.
class TabWidgetKeyboard : public ::testing::Test {
protected:
    TabWidgetKeyboard()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(bar);
        bar->setTabWidth(116);
        bar->setTitleString(QStringLiteral("INPUT PATCH;OUTPUT PATCH;INPUT INSERT PATCH"));
        bar->setMinimumSize(500, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    CVelmoraTabWidget* bar = new CVelmoraTabWidget(&window);
    QSignalSpy changes{bar, &CVelmoraTabWidget::tabChanged};
};

TEST_F(TabWidgetKeyboard, TabGivesTheBarFocusShiftTabTakesItBack)
{
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus());
}

// As on a QTabBar, a click changes the tab and leaves the focus where it was: in a page, a tab
// chosen by mouse leaves the user typing there.
TEST_F(TabWidgetKeyboard, AClickOnATabLeavesTheFocusWhereItWas)
{
    edit->setFocus();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(bar->tabId(), 1);
    EXPECT_TRUE(edit->hasFocus());

    bar->setFocus();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    EXPECT_EQ(bar->tabId(), 2);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(changes.count(), 2);
}

// The arrows move the way they point: right to left, tab 0 is the rightmost and Left leads on.
// Home and End lead to the first and the last tab either way.
TEST_F(TabWidgetKeyboard, ArrowsHomeAndEndChangeTheTabAndStopAtTheEnds)
{
    constexpr Qt::LayoutDirection ltr = Qt::LeftToRight;
    constexpr Qt::LayoutDirection rtl = Qt::RightToLeft;
    const struct {
        Qt::LayoutDirection direction;
        int from;
        Qt::Key key;
        int current;
    } cases[] = {
        {ltr, 0, Qt::Key_Right, 1}, {ltr, 1, Qt::Key_Right, 2}, {ltr, 2, Qt::Key_Right, 2},
        {ltr, 2, Qt::Key_Left, 1},  {ltr, 1, Qt::Key_Left, 0},  {ltr, 0, Qt::Key_Left, 0},
        {ltr, 1, Qt::Key_Home, 0},  {ltr, 0, Qt::Key_Home, 0},  {ltr, 0, Qt::Key_End, 2},
        {ltr, 2, Qt::Key_End, 2},   {rtl, 0, Qt::Key_Left, 1},  {rtl, 1, Qt::Key_Left, 2},
        {rtl, 2, Qt::Key_Left, 2},  {rtl, 2, Qt::Key_Right, 1}, {rtl, 1, Qt::Key_Right, 0},
        {rtl, 0, Qt::Key_Right, 0}, {rtl, 1, Qt::Key_Home, 0},  {rtl, 0, Qt::Key_End, 2},
    };
    bar->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.direction == rtl ? "right to left" : "left to right")
                                        << ", from " << c.from << ", key " << keyName(c.key));
        bar->setLayoutDirection(c.direction);
        bar->changeTab(c.from);
        changes.clear();

        QTest::keyClick(bar, c.key);

        EXPECT_EQ(bar->tabId(), c.current);
        ASSERT_EQ(changes.count(), c.current != c.from ? 1 : 0);
        if (c.current != c.from) {
            EXPECT_EQ(changes.at(0).at(0).toInt(), c.current);
        }
    }
}

// Keys with modifiers, and keys the bar has no use for, go on to the bar's parent.
TEST_F(TabWidgetKeyboard, OtherKeysAndModifiedArrowsChangeNothingAndGoToTheParent)
{
    bar->setFocus();
    bar->changeTab(1);
    changes.clear();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::AltModifier},
        {Qt::Key_End, Qt::ShiftModifier},     {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_A, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(keyName(k.key));
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QCoreApplication::sendEvent(bar, &press);
        EXPECT_FALSE(press.isAccepted());
        EXPECT_EQ(bar->tabId(), 1);
    }
    EXPECT_EQ(changes.count(), 0);

    QKeyEvent handled(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &handled);
    EXPECT_TRUE(handled.isAccepted());
    EXPECT_EQ(bar->tabId(), 0);
}

TEST_F(TabWidgetKeyboard, KeysOnABarWithoutTabsChangeNothing)
{
    bar->setTitleString(QString());
    bar->setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(bar, key);
    EXPECT_EQ(bar->tabId(), -1);
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
