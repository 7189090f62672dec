#include "patchhost/SessionRecorder.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>

#include "patchhost/EditorWindows.h"
#include "session/SessionStep.h"
#include "session/SessionText.h"
#include <patcheditor/CVelmoraTabWidget.h>

SessionRecorder::SessionRecorder(const QString& path, EditorWindows& windows)
    : file_(path), host_(windows), windows_(maxWindowSlots)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file_.write("# recorded by patchhost; replay with: patchvalidate --replay FILE MODULE\n");
    // Application-wide: the user's input reaches the windows' children, and the host's queued
    // work other objects.
    QCoreApplication::instance()->installEventFilter(this);
    connect(&windows, &EditorWindows::windowOpened, this, &SessionRecorder::opened);
    connect(&windows, &EditorWindows::pageRequested, this, [this](QWidget* window, int kind) {
        if (const int slot = slotOf(window))
            record({StepOp::Request, slot, kind});
    });
    connect(&windows, &EditorWindows::privateDataRestored, this,
            [this](QWidget* window, const QVariant& data) {
                const int slot = slotOf(window);
                bool isNumber = false;
                const int number = data.toInt(&isNumber);
                // Given back as the window opens, before the loop turns: the same action.
                if (slot && isNumber)
                    record({StepOp::Private, slot, number}, false);
                else if (slot)
                    // A session's steps carry numbers; the step is left out, and said so.
                    file_.write("# private data that is no number is not recorded\n");
            });
}

SessionRecorder::~SessionRecorder() = default;

void SessionRecorder::opened(QWidget* window, int kind)
{
    auto free = std::find_if(windows_.begin(), windows_.end(),
                             [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (free == windows_.end()) {
        file_.write("# a window beyond the session's slots is not recorded\n");
        file_.flush();
        return;
    }
    *free = window;
    const int slot = int(free - windows_.begin()) + 1;
    record({StepOp::Open, kind, 0});
    // The host attaches its frame to every window it opens, in the same action.
    record({StepOp::Frame, slot, 1}, false);
    // Every tab change the user makes, by key, click or assistive technology's press, is written
    // as a click on the tab it led to, which replays to the same tab. The tab that private data
    // given back shows is the host's doing, written as that.
    if (auto* tabBar = window->findChild<CVelmoraTabWidget*>()) {
        connect(tabBar, &CVelmoraTabWidget::tabChanged, this, [this, tabBar](int tab) {
            const int slot = slotOf(tabBar->window());
            if (slot && inUserInput_ && !host_.givingBackPrivateData())
                record({StepOp::Click, slot, tab});
        });
    }
}

bool SessionRecorder::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (isUserInput(type)) {
        inUserInput_ = true;
    } else if (carriesQueuedWork(type)) {
        // The tab changes that the host's requests and restores make are written as those.
        inUserInput_ = false;
    } else if (type == QEvent::Close) {
        if (const int slot = slotOf(watched))
            record({StepOp::Close, slot, 0});
    }
    return false;
}

bool SessionRecorder::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    // Assistive technology's actions are delivered as queued calls from the bus's thread.
    case QEvent::MetaCall:
        return true;
    default:
        return false;
    }
}

bool SessionRecorder::carriesQueuedWork(QEvent::Type type)
{
    // The host's dispatcher carries page requests in events of a type of its own.
    return type == QEvent::Timer || type == QEvent::DeferredDelete || type >= QEvent::User;
}

void SessionRecorder::record(const SessionStep& step, bool newAction)
{
    // Between two actions of the user the event loop has turned.
    if (newAction && !first_)
        file_.write("turn\n");
    first_ = false;
    file_.write(QByteArray::fromStdString(printSessionStep(step)) + '\n');
    file_.flush();
}

int SessionRecorder::slotOf(const QObject* window) const
{
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (window && windows_[i] == window)
            return int(i) + 1;
    }
    return 0;
}
