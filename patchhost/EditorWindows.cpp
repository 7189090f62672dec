#include "patchhost/EditorWindows.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include "patchhost/ComponentHost.h"
#include "patchhost/Diagnostics.h"
#include "patchhost/HostCatalogue.h"
#include "patchhost/ModuleCall.h"
#include "patchhost/WindowPlacement.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>
#include <patcheditor/ObjectNames.h>

namespace {

// Private data for the log and the warnings: a number as its digits, another value that has a
// text as that text quoted, anything else by its type.
QString describePrivateData(const QVariant& data)
{
    if (!data.isValid())
        return QStringLiteral("<invalid>");
    if (data.typeId() == QMetaType::Int || data.typeId() == QMetaType::LongLong ||
        data.typeId() == QMetaType::UInt || data.typeId() == QMetaType::Double)
        return data.toString();
    if (data.canConvert<QString>())
        return quotedForTerminal(data.toString());
    return QLatin1Char('<') + QLatin1String(data.typeName()) + QLatin1Char('>');
}

} // namespace

EditorWindows::EditorWindows(IGenericEditorPluginInterface* addOn, const HostCatalogue& catalogue,
                             const ComponentHost& componentHost, IHostFrame* frame)
    : addOn_(addOn), catalogue_(catalogue), componentHost_(componentHost), frame_(frame)
{
    // Application-wide: quitting is announced to the application object, not to a window.
    QCoreApplication::instance()->installEventFilter(this);
}

EditorWindows::~EditorWindows()
{
    closeAll();
}

QWidget* EditorWindows::choose(int kind)
{
    QWidget* window = current();
    if (!window && lastClosed_ && lastClosed_->kind == kind)
        return reopen(*lastClosed_);
    if (!window)
        return open(kind, lastClosed_ ? lastClosed_->position : std::nullopt);
    const HRESULT result =
        inModuleCall("ShowEditorPage", kind, [&] { return addOn_->ShowEditorPage(window, kind); });
    qCInfo(hostCalls).nospace().noquote()
        << "ShowEditorPage(window, " << kind << ") -> " << resultName(result);
    emit pageRequested(window, kind);
    // The user asked for the page: the window shows it where it can be seen and used.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget* EditorWindows::open(int kind, const std::optional<QPoint>& position,
                             const SettingsEntry& otherKeys)
{
    HRESULT result = E_FAIL;
    QWidget* window = inModuleCall("CreateEditorWindow", kind,
                                   [&] { return addOn_->CreateEditorWindow(kind, &result); });
    qCInfo(hostCalls).nospace().noquote()
        << "CreateEditorWindow(" << kind << ") -> " << (window ? "window" : "null") << ", "
        << resultName(result);
    if (!window) {
        reportWarning(QStringLiteral("the module made no window for editor kind %1 (%2)")
                          .arg(kind)
                          .arg(resultName(result)));
        return nullptr;
    }
    // The interface lives as long as its window: asked for once.
    result = E_FAIL;
    IEditorExtensions* extensions = inModuleCall(
        "GetEditorExtensions", [&] { return addOn_->GetEditorExtensions(window, &result); });
    qCInfo(hostCalls).nospace().noquote()
        << "GetEditorExtensions(window) -> " << (extensions ? "extensions" : "null") << ", "
        << resultName(result);
    if (extensions) {
        const HRESULT attached =
            inModuleCall("SetHostFrame", [&] { return extensions->SetHostFrame(frame_); });
        qCInfo(hostCalls).noquote() << "SetHostFrame ->" << resultName(attached);
    }
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const OpenWindow& open) { return open.window.isNull(); }),
                open_.end());
    WindowPlacement::place(window, position, anchor_, int(open_.size()));
    open_.push_back({window, kind, extensions, position, otherKeys});
    emit windowOpened(window, kind);
    inModuleCall("showing the editor window", [window] { window->show(); });
    return window;
}

void EditorWindows::restore(const std::vector<SavedWindow>& windows)
{
    for (const SavedWindow& saved : windows)
        reopen(saved);
}

QWidget* EditorWindows::reopen(const SavedWindow& saved)
{
    QWidget* window = open(saved.kind, saved.position, saved.otherKeys);
    const EditorEntry* entry = catalogue_.find(saved.kind);
    IEditorExtensions* extensions = extensionsOf(window);
    if (!window || !entry || !extensions)
        return window;
    // Given back straight after opening, as the add-on's call order has it: the saved data
    // wins over the tab the window opens at, and reads back at once; its page is made when
    // the loop turns. The data is the window's own, handed back as it was saved.
    const QString given = describePrivateData(saved.privateData);
    givingBack_ = true;
    const HRESULT result = inModuleCall(
        "SetPrivateData", [&] { return extensions->SetPrivateData(&saved.privateData); });
    givingBack_ = false;
    qCInfo(hostCalls).nospace().noquote()
        << "SetPrivateData(" << given << ") -> " << resultName(result);
    emit privateDataRestored(window, saved.privateData);
    QVariant readBack;
    if (FAILED(result) || FAILED(privateDataOf(window, &readBack)))
        reportWarning(QStringLiteral("the saved %1 window did not take back its private data %2")
                          .arg(entry->name(), given));
    else if (!samePrivateData(readBack, saved.privateData))
        reportWarning(QStringLiteral("the saved %1 window was given private data %2 and reads "
                                     "back %3")
                          .arg(entry->name(), given, describePrivateData(readBack)));
    return window;
}

bool EditorWindows::settle(QWidget* window, int tab)
{
    // The module's code runs in the loop: its requests, its window's events.
    const ModuleCall loop("the event loop (while the window shows its page)");
    QPointer<QWidget> watched(window);
    // Turned here rather than by a QEventLoop: once the module has called
    // QCoreApplication::exit(), every QEventLoop returns at once until exec() runs again.
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.start(5);
    while (watched && !showsPage(watched, tab) && !waited.hasExpired(settleTimeoutMs_)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ModuleCall::stillResponding();
    }
    if (!watched || !showsPage(watched, tab))
        return false;
    // What showing the page queued (the deletion of the delivered request's carrier; its tab
    // change posts no request for the page it shows) was posted before this and runs first: the
    // window rests when this returns.
    bool rested = false;
    QMetaObject::invokeMethod(
        this, [&rested] { rested = true; }, Qt::QueuedConnection);
    while (!rested)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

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
    // The private data is the module's own: the tab bar tells which tab is current.
    if (!window)
        return -1;
    if (const auto* tabBar = window->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName)))
        return tabBar->tabId();
    if (const auto* tabBar = window->findChild<CVelmoraTabWidget*>())
        return tabBar->tabId();
    QVariant data;
    if (FAILED(privateDataOf(window, &data)) || data.typeId() != QMetaType::Int)
        return -1;
    return data.toInt();
}

SavedSession EditorWindows::snapshot(const QWidget* closing) const
{
    SavedSession session{{}, lastClosed_};
    for (const OpenWindow& open : open_) {
        QVariant data;
        if (open.window && open.window != closing && SUCCEEDED(privateDataOf(open.window, &data)))
            session.windows.push_back({open.kind, data, positionOf(open), open.otherKeys});
    }
    return session;
}

std::optional<QPoint> EditorWindows::positionOf(const OpenWindow& open)
{
    return WindowPlacement::hostPlaces() ? std::optional(open.window->pos()) : open.openedAt;
}

HRESULT EditorWindows::privateDataOf(const QWidget* window, QVariant* data) const
{
    IEditorExtensions* extensions = extensionsOf(window);
    if (!extensions)
        return E_FAIL;
    const HRESULT result =
        inModuleCall("GetPrivateData", [&] { return extensions->GetPrivateData(data); });
    qCInfo(hostCalls).nospace().noquote()
        << "GetPrivateData -> " << describePrivateData(*data) << ", " << resultName(result);
    return result;
}

void EditorWindows::closeAll()
{
    const ModuleCall closing("closing the editor windows");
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
        emit quitting();
        quitting_ = true;
    } else if (type == QEvent::Close || type == QEvent::WindowActivate) {
        auto found = std::find_if(open_.begin(), open_.end(), [watched](const OpenWindow& open) {
            return open.window == watched;
        });
        if (found == open_.end())
            return false;
        if (type == QEvent::WindowActivate)
            // The last activated window is the one a menu choice turns.
            std::rotate(found, found + 1, open_.end());
        else if (!quitting_) {
            // Remembered as it is left, to be opened there again; a window without its private
            // data is opened as a new one.
            QVariant data;
            if (SUCCEEDED(privateDataOf(found->window, &data)))
                lastClosed_ = SavedWindow{found->kind, data, positionOf(*found), found->otherKeys};
            emit windowClosing(found->window);
        }
    }
    return false;
}

IEditorExtensions* EditorWindows::extensionsOf(const QWidget* window) const
{
    auto found = std::find_if(open_.begin(), open_.end(), [window](const OpenWindow& open) {
        return window && open.window == window;
    });
    return found == open_.end() ? nullptr : found->extensions;
}

bool EditorWindows::showsPage(QWidget* window, int tab) const
{
    // The host's own check first: while the page has no content, the add-on is not asked.
    return window && componentHost_.showsContentIn(window) && currentTab(window) == tab;
}
