#include "ExampleWindow.h"

#include <atomic>
#include <memory>
#include <new>
#include <thread>

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariant>

#include <patcheditor/CAppServer.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/IHostFrame.h>
#include <patcheditor/TMarshallEvent.h>

#include "ExampleIds.h"

namespace {

constexpr int onlyPage = 0;

// What a posted request carries to the dispatcher: the window, through a guarded pointer, so a
// request that arrives after the window was closed finds null and is dropped.
class PageRequest : public QObject {
public:
    explicit PageRequest(ExampleWindow* target) : window(target) {}

    QPointer<ExampleWindow> window;
};

// Called by the host's dispatcher, on the GUI thread, with what the TMarshallEvent carried;
// showPageNow lets nothing escape into the host.
void deliverPageRequest(QObject* target, int page)
{
    auto* request = dynamic_cast<PageRequest*>(target);
    if (!request)
        return;
    if (ExampleWindow* window = request->window)
        window->showPageNow(page);
}

// The posted event owns its request: the toolkit deletes every posted event once, after delivery
// or when it discards the queue as the application goes, so no request outlives its event.
class PageRequestEvent final : public TMarshallEvent {
public:
    PageRequestEvent(ExampleWindow* window, int page)
        : TMarshallEvent(&request, deliverPageRequest, page), request(window)
    {
        // Deleted with its event on the window's thread, the request belongs there.
        if (request.thread() != window->thread())
            request.moveToThread(window->thread());
    }

private:
    PageRequest request;
};

// Whether requests are posted: opened by each window as it is made, under an application object;
// closed by the application's destructor (a post-routine) before it discards the queue, after
// waiting for the posts under way. A request made while the application goes, or after, is
// dropped during the call: nothing is queued that no loop would deliver.
std::atomic<bool> accepting{false};
std::atomic<int> postsUnderWay{0};

void stopAccepting()
{
    accepting = false;
    while (postsUnderWay.load() != 0)
        std::this_thread::yield();
}

void acceptRequests()
{
    if (accepting.load() || !QCoreApplication::instance())
        return;
    qAddPostRoutine(&stopAccepting);
    accepting = true;
}

} // namespace

ExampleWindow::ExampleWindow(IGenericEditorPluginInterface* owner, IComponentHost* host)
    : addOn(owner), componentHost(host), page(new QWidget(this))
{
    acceptRequests();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Example Editor"));
    setObjectName(QStringLiteral("Example Editor"));
    page->setObjectName(QStringLiteral("page0"));
    // The layouts belong to the widgets they are made for; the page's one will hold the content.
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->addWidget(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    resize(320, 200);
}

ExampleWindow::~ExampleWindow() = default;

// Both ways in are called by the host or its dispatcher: nothing may escape into either, so an
// allocation that throws just drops the request.
void ExampleWindow::requestPage(int pageNumber)
{
    // Counted before the gate is read: a gate that closes after the read waits for this post.
    ++postsUnderWay;
    // Read anew at every request: the host sets it before any window exists.
    QObject* dispatcher = CAppServer::s_marshallDispatcher;
    if (accepting.load() && dispatcher) {
        // The event queue owns the event from here on.
        if (auto* event = new (std::nothrow) PageRequestEvent(this, pageNumber))
            QCoreApplication::postEvent(dispatcher, event);
    }
    --postsUnderWay;
}

void ExampleWindow::showPageNow(int pageNumber)
{
    if (pageNumber != onlyPage || contentAsked)
        return;
    try {
        makeContent();
    } catch (...) {
    }
}

void ExampleWindow::makeContent()
{
    // A window made before Initialize has no component host: the page stays empty.
    if (!componentHost)
        return;
    contentAsked = true;

    // The host may turn the event loop inside its calls, and the window may be closed (and
    // deleted) meanwhile: after each call, `alive` says whether anything of it may be touched.
    QPointer<ExampleWindow> alive(this);
    QWidget* made = nullptr;
    HRESULT result = E_FAIL;
    try {
        result = componentHost->CreateComponent(&ExamplePageClassId, 1, &made, nullptr, nullptr);
    } catch (...) {
        result = E_FAIL;
    }
    QPointer<QWidget> content(made);
    if (!alive || FAILED(result) || !content) {
        delete content.data();
        if (alive)
            contentAsked = false; // asked again on the next visit
        return;
    }

    try {
        result = componentHost->EmbedComponent(content, page, QPoint(0, 0), true);
    } catch (...) {
        result = E_FAIL;
    }
    if (!alive) {
        // Deleted with the window if it was embedded; ours to delete if not.
        if (content && !content->parent())
            delete content.data();
        return;
    }
    if (FAILED(result) || !content) {
        delete content.data();
        contentAsked = false;
        return;
    }
    page->layout()->addWidget(content); // fills the page
}

HRESULT ExampleWindow::GetPrivateData(QVariant* out)
{
    if (!out)
        return E_FAIL;
    *out = QVariant(onlyPage);
    return S_OK;
}

HRESULT ExampleWindow::SetPrivateData(const QVariant* in)
{
    if (!in)
        return E_FAIL;
    // What is not a number counts as 0, the one page; a number with no page changes nothing, and
    // is no failure: the host may hand back data saved by another version of the window.
    if (in->toInt() == onlyPage)
        requestPage(onlyPage);
    return S_OK;
}

HRESULT ExampleWindow::SetHostFrame(IHostFrame* frame)
{
    if (frame == hostFrame)
        return S_OK;
    hostFrame = frame;
    // The last thing done: the host may close the window inside this call.
    if (frame) {
        try {
            frame->EditorWindowAttached(this, 0);
        } catch (...) {
        }
    }
    return S_OK;
}

HRESULT ExampleWindow::GetAddOn(void** out)
{
    if (!out)
        return E_FAIL;
    *out = addOn;
    return S_OK;
}
