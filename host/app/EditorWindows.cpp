/*
 * Keeps the list of open editor windows and drives them through the add-on's interfaces. A menu
 * choice turns the current window or opens a first one; snapshot reads each window's kind and tab,
 * and restore opens them again from that. Requests to the module may be carried out only when the
 * event loop turns, so settle runs a local loop until the wanted page is shown. An
 * application-wide event filter keeps open_ in order of activation, the latest last, and announces
 * closing and quitting.
 */
#include "EditorWindows.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include "ComponentHost.h"
#include "Diagnostics.h"
#include "HostCatalogue.h"
#include "addon/IGenericEditorPluginInterface.h"
#include "patcheditor/IEditorExtensions.h"

EditorWindows::EditorWindows(IGenericEditorPluginInterface* addOn, const HostCatalogue& catalogue,
                             const ComponentHost& components, IHostFrame* frame)
    : addOn_(addOn), catalogue_(catalogue), components_(components), frame_(frame)
{
    // Application-wide: quitting is announced to the application object, not to a window.
    QCoreApplication::instance()->installEventFilter(this);
}

EditorWindows::~EditorWindows()
{
    // Runs while addOn_ and the other references are still needed, so they must outlive this
    // object.
    closeAll();
}

QWidget* EditorWindows::choose(int kind)
{
    QWidget* window = current();
    if (!window)
        return open(kind);
    // Only the request is made here; the page may change later, and a caller that needs it shown
    // must call settle. The kind stored in open_ stays the one the window was opened with.
    const HRESULT result = addOn_->ShowEditorPage(window, kind);
    qCInfo(hostCalls).nospace().noquote()
        << "ShowEditorPage(window, " << kind << ") -> " << resultName(result);
    emit pageRequested(window, kind);
    return window;
}

QWidget* EditorWindows::open(int kind)
{
    HRESULT result = E_FAIL;
    QWidget* window = addOn_->CreateEditorWindow(kind, &result);
    qCInfo(hostCalls).nospace().noquote()
        << "CreateEditorWindow(" << kind << ") -> " << (window ? "window" : "null") << ", "
        << resultName(result);
    if (!window) {
        reportWarning(QStringLiteral("the module made no window for editor kind %1 (%2)")
                          .arg(kind)
                          .arg(resultName(result)));
        return nullptr;
    }
    // The frame is attached before the window is listed, announced or shown.
    if (IEditorExtensions* extensions = extensionsOf(window)) {
        const HRESULT attached = extensions->SetHostFrame(frame_);
        qCInfo(hostCalls).noquote() << "SetHostFrame ->" << resultName(attached);
    }
    // Deleted windows leave null entries behind; they are removed here, when the list is about to
    // grow.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const OpenWindow& open) { return open.window.isNull(); }),
                open_.end());
    // Listed before it is shown, because eventFilter looks windows up in this list and showing one
    // can activate it.
    open_.push_back({window, kind});
    emit windowOpened(window, kind);
    window->show();
    return window;
}

void EditorWindows::restore(const std::vector<SavedWindow>& windows)
{
    for (const SavedWindow& saved : windows) {
        QWidget* window = open(saved.kind);
        const EditorEntry* entry = catalogue_.find(saved.kind);
        if (!window || !entry)
            continue;
        // The window's own opening request first: a tab set while it is still queued would be
        // turned back when it arrives.
        const int tab = saved.privateData.toInt();
        // A window saved after being opened as one kind and turned to another comes back in two
        // steps: first the page of its opening kind, then its saved tab. If the first step fails,
        // the second is skipped and the window stays open with a warning.
        bool restored = settle(window, entry->pageNumber);
        if (IEditorExtensions* extensions = extensionsOf(window); restored && extensions) {
            const HRESULT result = extensions->SetPrivateData(&saved.privateData);
            qCInfo(hostCalls).nospace().noquote()
                << "SetPrivateData(" << tab << ") -> " << resultName(result);
            emit privateDataRestored(window, tab);
            restored = settle(window, tab);
        }
        if (!restored)
            reportWarning(QStringLiteral("the saved %1 window did not come back at tab %2")
                              .arg(entry->name())
                              .arg(tab));
    }
}

bool EditorWindows::settle(QWidget* window, int tab, int timeoutMs)
{
    // The loop below runs arbitrary events, which may delete the window, so it is watched through
    // a guarded pointer.
    QPointer<QWidget> watched(window);
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!watched || showsPage(watched, tab))
            loop.quit();
    });
    // The time limit covers both runs of the loop below. With the loop as its receiver, the timer
    // cannot fire into it after this function has returned.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Nothing signals that a page's content is ready, so the state is polled every 5 ms, and not
    // at all when the page already shows.
    if (!showsPage(watched, tab)) {
        poll.start(5);
        loop.exec();
        poll.stop();
    }
    // The loop also ends on the time limit or when the window is gone, so the outcome is tested
    // again.
    if (!watched || !showsPage(watched, tab))
        return false;
    // Anything that showing the page queued (the tab change may post a request for the same
    // page) was posted before this and runs first: the window rests when this returns.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    return true;
}

// Searches from the back, where eventFilter puts the window last activated: with A, B, C open,
// activating A makes the order B, C, A, and A is returned.
QWidget* EditorWindows::current() const
{
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if (it->window)
            return it->window;
    }
    return nullptr;
}

int EditorWindows::currentTab(QWidget* window) const
{
    IEditorExtensions* extensions = extensionsOf(window);
    QVariant data;
    // A failure gives -1, which matches no real tab, so showsPage then reports false.
    if (!extensions || FAILED(extensions->GetPrivateData(&data)))
        return -1;
    return data.toInt();
}

std::vector<SavedWindow> EditorWindows::snapshot(const QWidget* closing) const
{
    std::vector<SavedWindow> windows;
    for (const OpenWindow& open : open_) {
        // A window that is just closing is still alive and listed when windowClosing is emitted,
        // so the caller names it to have it left out.
        if (!open.window || open.window == closing)
            continue;
        IEditorExtensions* extensions = extensionsOf(open.window);
        QVariant data;
        const HRESULT result = extensions ? extensions->GetPrivateData(&data) : E_FAIL;
        qCInfo(hostCalls).nospace().noquote()
            << "GetPrivateData -> " << data.toInt() << ", " << resultName(result);
        // A window whose tab cannot be read is left out rather than saved with a made-up one. The
        // list order is kept, so restore opens the last activated window last.
        if (SUCCEEDED(result))
            windows.push_back({open.kind, data});
    }
    return windows;
}

void EditorWindows::closeAll()
{
    for (OpenWindow& open : open_) {
        if (open.window) {
            delete open.window.data();
        }
    }
    open_.clear();
    // Requests still queued for the windows arrive, find them gone and free their carriers,
    // which are deleted later in turn.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool EditorWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Quit && watched == QCoreApplication::instance() && !quitting_) {
        // Emitted before the flag is set and while the windows are still open, so a listener can
        // take a snapshot of them. Afterwards the flag silences windowClosing, and the windows
        // closed by quitting are not reported one by one.
        emit quitting();
        quitting_ = true;
    } else if (type == QEvent::Close || type == QEvent::WindowActivate) {
        auto found = std::find_if(open_.begin(), open_.end(), [watched](const OpenWindow& open) {
            return open.window == watched;
        });
        // The filter sees the events of every object in the application, so those of other widgets
        // are passed over here.
        if (found == open_.end())
            return false;
        if (type == QEvent::WindowActivate)
            // The last activated window is the one a menu choice turns.
            std::rotate(found, found + 1, open_.end());
        else if (!quitting_)
            emit windowClosing(found->window);
    }
    // False lets the event go on to its receiver; this filter only watches.
    return false;
}

IEditorExtensions* EditorWindows::extensionsOf(QWidget* window) const
{
    HRESULT result = E_FAIL;
    return window ? addOn_->GetEditorExtensions(window, &result) : nullptr;
}

// Both tests are needed: the tab can be current before its content is made, and visible content
// alone does not say which page it belongs to.
bool EditorWindows::showsPage(QWidget* window, int tab) const
{
    return window && currentTab(window) == tab && components_.showsContentIn(window);
}
