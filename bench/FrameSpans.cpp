#include "FrameSpans.h"

#include <memory>
#include <string>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "Anchors.h"
#include "BenchHost.h"
#include "BenchWindows.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace bench {

namespace {

// Both windows at one size, so that their frames cover the same area.
constexpr QSize windowSize(800, 600);
// Turns watched when a span is first found: the frame must have stopped changing long before the
// last of them.
constexpr int watchedTurns = 40;
constexpr int steadyTurns = 20;
// Turns given to a window to settle before a switch; untimed.
constexpr int settleTurns = 20;

// PATCHEDITOR_BENCH_HEAVIER_PAGES=1 gives each of our pages a second table: a page that costs more
// than the QTabWidget's, which the instruction-count gate must notice.
QWidget* newHeavierPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(newPageTable());
    layout->addWidget(newPageTable());
    return page;
}

BenchComponentHost::ContentMaker pageContent()
{
    static const bool heavier = qEnvironmentVariableIntValue("PATCHEDITOR_BENCH_HEAVIER_PAGES") > 0;
    return heavier ? newHeavierPage : newPageTable;
}

void turnLoop(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What the screen shows of the window: its backing store, as the platform last received it.
QImage screenOf(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

// How a span reaches one kind of window: made, not shown, its first page chosen; its tab bar; the
// page it shows.
struct WindowKind {
    QWidget* (*make)();
    QWidget* (*tabBar)(QWidget* window);
    int (*currentPage)(QWidget* window);
};

const WindowKind moduleWindow = {
    createEditorWindow,
    [](QWidget* window) -> QWidget* { return window->findChild<CVelmoraTabWidget*>(); },
    currentTab,
};

const WindowKind anchorWindow = {
    [] {
        QTabWidget* tabs = newFilledOnShowTabWidget();
        tabs->setCurrentIndex(openPage);
        return static_cast<QWidget*>(tabs);
    },
    [](QWidget* window) -> QWidget* { return static_cast<QTabWidget*>(window)->tabBar(); },
    [](QWidget* window) { return static_cast<QTabWidget*>(window)->currentIndex(); },
};

// One window shown, or switched to its next tab by Ctrl+Tab on its tab bar, counted until the
// screen holds its final frame.
class FrameSpan {
public:
    FrameSpan(const WindowKind& kind, bool switchesTab) : kind_(kind), switchesTab_(switchesTab) {}

    // The window made; for a switch also shown, settled and the focus on its tab bar. Finds the
    // span's turns first, once.
    void prepare()
    {
        if (turns_ < 0)
            findTurns();
        makeWindow();
    }

    void run()
    {
        act();
        turnLoop(turns_);
    }

    void tidy()
    {
        if (screenOf(window_.get()) != finalFrame_)
            fail("a frame span ended before its final frame: its turns vary from run to run");
        closeWindow();
    }

private:
    int pageAfter() const { return switchesTab_ ? openPage + 1 : openPage; }

    // A table made in the span is in view, and none of those there before it.
    bool showsNewTable(const QList<QTableWidget*>& before) const
    {
        bool newInView = false;
        for (const QTableWidget* table : window_->findChildren<QTableWidget*>()) {
            if (!table->isVisible())
                continue;
            if (before.contains(table))
                return false;
            newInView = true;
        }
        return newInView;
    }

    void makeWindow()
    {
        BenchHost::instance().componentHost().setContent(pageContent());
        window_.reset(kind_.make());
        window_->resize(windowSize);
        if (!switchesTab_)
            return;
        show();
        turnLoop(settleTurns);
        QWidget* bar = kind_.tabBar(window_.get());
        bar->setFocus();
        turnLoop(settleTurns);
        if (QApplication::focusWidget() != bar)
            fail("the tab bar did not take the focus");
    }

    // Shown as a window manager shows a new window: active.
    void show()
    {
        window_->show();
        window_->activateWindow();
    }

    void act()
    {
        if (switchesTab_)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        else
            show();
    }

    void closeWindow()
    {
        window_.reset();
        BenchHost::instance().componentHost().setContent(nullptr);
        settle();
    }

    // The frame after the last turn watched is the final one; the span takes the turns until the
    // screen first holds it for good.
    void findTurns()
    {
        makeWindow();
        const QList<QTableWidget*> before = window_->findChildren<QTableWidget*>();
        act();
        std::vector<QImage> frames;
        for (int i = 0; i < watchedTurns; ++i) {
            turnLoop(1);
            frames.push_back(screenOf(window_.get()));
        }
        finalFrame_ = frames.back();
        int first = watchedTurns - 1;
        while (first > 0 && frames[first - 1] == finalFrame_)
            --first;
        if (finalFrame_.isNull() || watchedTurns - first < steadyTurns)
            fail("a frame span's window never settled");
        if (kind_.currentPage(window_.get()) != pageAfter() || !showsNewTable(before))
            fail("a frame span ended without its page's table in view");
        turns_ = first + 1;
        closeWindow();
    }

    const WindowKind& kind_;
    bool switchesTab_;
    std::unique_ptr<QWidget> window_;
    int turns_ = -1;
    QImage finalFrame_;
};

} // namespace

void addFrameSpans(std::vector<Operation>& all)
{
    struct Case {
        const char* name;
        const WindowKind& kind;
        bool switchesTab;
    };
    for (const Case& span : {Case{"paint/first/module", moduleWindow, false},
                             Case{"paint/first/tabwidget-filled-on-show", anchorWindow, false},
                             Case{"paint/switch/module", moduleWindow, true},
                             Case{"paint/switch/tabwidget-filled-on-show", anchorWindow, true}}) {
        auto measured = std::make_shared<FrameSpan>(span.kind, span.switchesTab);
        all.push_back({span.name, 1, [measured] { measured->run(); },
                       [measured] { measured->tidy(); }, [measured] { measured->prepare(); }});
    }
}

} // namespace bench
