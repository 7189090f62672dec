// The demo host without a mouse: its page contents take focus and are walked with the arrow keys,
// tell assistive technology what they show, and its main window's menu opens with Alt+W.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/DemoPatchData.h"
#include "patchhost/MainWindow.h"
#include "patchhost/PageWidgets.h"

namespace {

// Both members are plain functions, so each test builds its own data and page, and no widget
// exists before the tests run.
struct Page {
    const char* name;
    QWidget* (*make)(const PageContent&);
    PageContent (*content)();
};

void PrintTo(const Page& page, std::ostream* out)
{
    *out << page.name;
}

const Page pages[] = {
    {"InputPatch", makeTablePage, inputPatchContent},
    {"OutputPatch", makeTablePage, outputPatchContent},
    {"InputInsert", makeTablePage, inputInsertContent},
    {"OutputInsert", makeTablePage, outputInsertContent},
    {"DirectOut", makeTablePage, directOutContent},
    {"PatchList", makeListPage, patchListContent},
};

// Shows one page as a window of its own, because focus and key presses need an active window.
// ASSERT cannot be used in a constructor, so a view that is not found stays null and each test
// checks for that first.
class PageByKeyboard : public ::testing::TestWithParam<Page> {
protected:
    PageByKeyboard() : content(GetParam().content()), page(GetParam().make(content))
    {
        // Low enough that every view scrolls.
        page->resize(700, 240);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        view = page->findChild<QAbstractItemView*>();
    }

    int currentRow() const { return view->currentIndex().row(); }
    // The selection model lists a row here only if all its columns are selected. Comparing with a
    // list of one therefore proves that the whole row is selected and that the previous one was
    // let go.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }

    // Has to stay declared before page: members are initialised in this order, and the page is
    // made from the content.
    PageContent content;
    std::unique_ptr<QWidget> page;
    QAbstractItemView* view = nullptr;
};

TEST_P(PageByKeyboard, TheViewTakesFocusAndTheArrowsWalkItsRowsFromTheSelectedOne)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    ASSERT_GE(content.selectedRow, 0);
    // Down needs a row below the selected one: with row 0 selected there must be at least two
    // rows, with row 3 at least five.
    ASSERT_GE(int(content.rows.size()), content.selectedRow + 2);
    // Still opened at the top, whichever row is selected.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);

    // Sent to the page and not to the view, since Tab itself has to bring the focus in, and doing
    // so must leave the selected row as it was.
    QTest::keyClick(page.get(), Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(currentRow(), content.selectedRow);
    EXPECT_EQ(selectedRows(), QList<int>{content.selectedRow});

    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(currentRow(), content.selectedRow + 1);
    EXPECT_EQ(selectedRows(), QList<int>{content.selectedRow + 1});
    // Two steps up from the row below the selected one end one above it or stop at the top: for
    // selected row 3 the path is 4, 3, 2, and for row 0 it is 1, 0, 0.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(currentRow(), std::max(content.selectedRow - 1, 0));

    // In a table End alone moves along the row; with Ctrl it goes to the last row.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), int(content.rows.size()) - 1);
    EXPECT_GT(view->verticalScrollBar()->value(), 0) << "the last row was not scrolled into view";
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 0);
}

// Tab leaves the view for the next widget in the window instead of moving to the next cell.
TEST_P(PageByKeyboard, TabLeavesTheView)
{
    ASSERT_NE(view, nullptr);
    // Made after the view, so it follows it in the tab order. It needs its own show() because a
    // child added to a visible parent stays hidden; the page deletes it.
    auto* next = new QLineEdit(page.get());
    next->show();
    view->setFocus();
    const QModelIndex before = view->currentIndex();

    QTest::keyClick(view, Qt::Key_Tab);

    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(view->currentIndex(), before);
}

TEST_P(PageByKeyboard, HeadingAndSummaryAreTextAndNameTheView)
{
    ASSERT_NE(view, nullptr);
    for (const char* label : {"pageHeading", "pageSummary"}) {
        SCOPED_TRACE(label);
        auto* text = page->findChild<QLabel*>(QLatin1String(label));
        ASSERT_NE(text, nullptr);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(text);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->role(), QAccessible::StaticText);
        EXPECT_EQ(shown->text(QAccessible::Name), text->text());
    }
    // Tab puts the focus on the view and not on the labels, so heading and summary have to be on
    // the view's own interface too.
    QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(viewInterface, nullptr);
    EXPECT_EQ(viewInterface->text(QAccessible::Name), content.heading);
    EXPECT_EQ(viewInterface->text(QAccessible::Description), content.summary);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.get())->text(QAccessible::Name),
              content.heading);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageByKeyboard, ::testing::ValuesIn(pages),
                         [](const testing::TestParamInfo<Page>& info) {
                             return std::string(info.param.name);
                         });

// A global because the update handler is a plain function pointer and can capture nothing. The
// pointers are only compared, not followed.
std::vector<QObject*> focusAnnouncedFor;

void recordFocusAnnouncement(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        focusAnnouncedFor.push_back(event->object());
}

// A page made and shown beside the focus announces no focus, though its view takes a current row:
// focus is announced only when the view takes it, and then the reader finds that row focused.
class PageAnnouncements : public ::testing::TestWithParam<Page> {
protected:
    PageAnnouncements()
    {
        // The handler holds for the whole process, so the earlier one is kept and the destructor
        // puts it back; otherwise later tests would go on recording here.
        previousHandler = QAccessible::installUpdateHandler(recordFocusAnnouncement);
    }
    ~PageAnnouncements() override
    {
        QAccessible::installUpdateHandler(previousHandler);
        focusAnnouncedFor.clear();
    }

    QAccessible::UpdateHandler previousHandler = nullptr;
};

TEST_P(PageAnnouncements, APageAnnouncesNoFocusUntilItsViewTakesIt)
{
    // The toolkit delivers events only while a platform bridge is active: AT-SPI on X11, none
    // offscreen. The x11 tests run this one on a display with the bridge on.
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // With a timeout of 0 the condition is tested without waiting, so an offscreen run skips at
    // once; elsewhere the bridge gets up to five seconds.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, offscreen ? 0 : 5000))
        GTEST_SKIP() << "no accessibility bridge is active on platform "
                     << QGuiApplication::platformName().toStdString();
    QWidget window;
    auto* focused = new QLineEdit(&window);
    window.resize(700, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    // Lets the line edit's own focus announcement arrive before the list is cleared, or it would
    // be counted against the page.
    QTest::qWait(10);
    focusAnnouncedFor.clear();

    // As the demo host makes a page and embeds it.
    const PageContent content = GetParam().content();
    QWidget* page = GetParam().make(content);
    // The window now owns the page and deletes it. Setting a parent hides a widget, so show() has
    // to follow. The geometry leaves 30 pixels above for the line edit, and 30 + 370 fills the
    // height of 400.
    page->setParent(&window);
    page->setGeometry(0, 30, 700, 370);
    page->show();
    QTest::qWait(10);
    EXPECT_TRUE(focused->hasFocus());
    EXPECT_TRUE(focusAnnouncedFor.empty()) << focusAnnouncedFor.size() << " focus announcements";

    auto* view = page->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    // Other objects may be announced as well; the view only has to be among them.
    EXPECT_NE(std::find(focusAnnouncedFor.begin(), focusAnnouncedFor.end(), view),
              focusAnnouncedFor.end());
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(view)->focusChild();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), content.rows[content.selectedRow].at(0));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageAnnouncements, ::testing::ValuesIn(pages),
                         [](const testing::TestParamInfo<Page>& info) {
                             return std::string(info.param.name);
                         });

TEST(PatchHostMenuByKeyboard, AltWOpensTheWindowsMenu)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    {
        // In a scope of its own, so that the window built on the session's catalogue is destroyed
        // before finish().
        MainWindow window(session.catalogue(), QStringLiteral("libpatcheditor.so"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QMenu* windows = nullptr;
        for (QAction* action : window.menuBar()->actions()) {
            // The ampersand is part of the text and makes W the mnemonic that Alt+W follows.
            if (action->text() == QLatin1String("&Windows"))
                windows = action->menu();
        }
        ASSERT_NE(windows, nullptr);

        QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows->isVisible(); }, 2000));
        windows->close();
    }
    EXPECT_EQ(session.finish(), 0);
}

} // namespace
