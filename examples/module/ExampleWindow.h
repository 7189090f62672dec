#pragma once

#include <atomic>
#include <cstdint>

#include <QWidget>

#include <patcheditor/IEditorExtensions.h>

class IComponentHost;
class IGenericEditorPluginInterface;
class IHostFrame;

// The example's editor window: a top-level widget with one page, whose content the host's
// component host makes on the page's first visit. It deletes itself when closed. It is also the
// window's IEditorExtensions, which the host reaches through GetEditorExtensions.
class ExampleWindow : public QWidget, public IEditorExtensions {
    Q_OBJECT
    Q_INTERFACES(IEditorExtensions)

public:
    // Neither pointer is counted: the add-on and the component host outlive the window.
    ExampleWindow(IGenericEditorPluginInterface* addOn, IComponentHost* componentHost);
    ~ExampleWindow() override;

    // Each choice of the page (the opening one, ShowEditorPage of either sign, SetPrivateData)
    // takes the next number of a counter, and a request carries its choice's number: the choice
    // made last stands, and a request that a later choice superseded does nothing when it arrives
    // (the add-on header's "a window's current tab and its page").

    // [any thread, while the window lives] Asks for `page` later: posts the request to the host's
    // dispatcher, which carries it out on the GUI thread. Touches no widget. Without a dispatcher
    // nothing could deliver it, so it is dropped. A page that does not exist is no choice.
    void requestPage(int page);

    // [GUI thread] Shows `page` now. The one page there is (page 0) gets its content from the
    // host on its first visit; any other number is ignored.
    void showPageNow(int page);

    // [GUI thread] A request that carries out `choice` for `page` has arrived.
    void carryOut(int page, std::uint64_t choice);

    // IEditorExtensions. The private data is the page shown, so that a host can reopen the
    // window where it was.
    HRESULT GetPrivateData(QVariant* out) override;
    HRESULT SetPrivateData(const QVariant* in) override;
    HRESULT SetHostFrame(IHostFrame* frame) override;
    HRESULT GetAddOn(void** out) override;

protected:
    // Notes a close that the window accepted: from then on it makes no content, though it is
    // deleted only once the loop turns.
    bool event(QEvent* event) override;

private:
    // Makes the page's content on its first visit, or after the host refused it.
    void showPage(int page);
    void makeContent();

    IGenericEditorPluginInterface* const addOn;
    IComponentHost* const componentHost;
    IHostFrame* hostFrame = nullptr;
    // The placeholder that the host's content is embedded in; a child of the window.
    QWidget* const page;
    // Set while the content is being made and once it is there, so it is asked for only once.
    bool contentAsked = false;
    bool closeAccepted = false;
    // The number of the latest choice of a page; any thread makes choices (requestPage).
    std::atomic<std::uint64_t> latestChoice{0};
};
