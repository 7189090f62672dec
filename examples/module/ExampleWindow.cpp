#include "ExampleWindow.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariant>

#include <patcheditor/IComponentHost.h>
#include <patcheditor/IHostFrame.h>
#include <patcheditor/PageRequest.h>

#include "ExampleIds.h"

namespace {

constexpr int onlyPage = 0;

// Called by the host's dispatcher, on the GUI thread, for a request that requestPage posted: the
// window is null once it has been closed. The request's carrier goes with its event; showPageNow
// lets nothing escape into the host.
void deliverPageRequest(QObject* carrier, int page)
{
    const auto* request = page_request::carrierOf<ExampleWindow>(carrier);
    if (ExampleWindow* window = request ? request->window.data() : nullptr)
        window->carryOut(page, request->choice);
}

// The request's carrier is looked up among those that exist before it is read, so a host's late
// copy of an event finds nothing. Requests go through the gate: dropped during the call once the
// application object goes, so nothing is queued that no loop would deliver.
using Gate = page_request::ExitGate<ExampleWindow>;

} // namespace

ExampleWindow::ExampleWindow(IGenericEditorPluginInterface* owner, IComponentHost* host)
    : addOn(owner), componentHost(host), page(new QWidget(this))
{
    Gate::open();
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

bool ExampleWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() &&
        testAttribute(Qt::WA_DeleteOnClose))
        closeAccepted = true;
    return handled;
}

// Posts to the dispatcher read at this call (the host sets it before any window exists); without
// one, once the application object goes, or when memory runs out, the request is dropped.
void ExampleWindow::requestPage(int pageNumber)
{
    const std::uint64_t choice = pageNumber == onlyPage ? latestChoice.fetch_add(1) + 1 : 0;
    Gate::post(this, deliverPageRequest, pageNumber, choice);
}

void ExampleWindow::carryOut(int pageNumber, std::uint64_t choice)
{
    if (choice == latestChoice.load())
        showPage(pageNumber);
}

void ExampleWindow::showPageNow(int pageNumber)
{
    if (pageNumber == onlyPage)
        latestChoice.fetch_add(1);
    showPage(pageNumber);
}

// Called by the host or its dispatcher: nothing may escape into either, so an allocation that
// throws just drops the request.
void ExampleWindow::showPage(int pageNumber)
{
    if (pageNumber != onlyPage || contentAsked || closeAccepted)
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
    // A widget left in `made` by a failed or throwing call stays the host's: it is not touched.
    if (FAILED(result) || !made) {
        if (alive)
            contentAsked = false; // asked again on the next visit
        return;
    }
    QPointer<QWidget> content(made);
    // Content handed back for a window that went, or accepted a close, during the call is ours to
    // delete.
    if (!alive || closeAccepted) {
        delete content.data();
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
