#pragma once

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

    // [any thread, while the window lives] Asks for `page` later: posts the request to the host's
    // dispatcher, which carries it out on the GUI thread. Touches no widget. Without a dispatcher
    // nothing could deliver it, so it is dropped.
    void requestPage(int page);

    // [GUI thread] Shows `page` now. The one page there is (page 0) gets its content from the
    // host on its first visit; any other number is ignored.
    void showPageNow(int page);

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
    void makeContent();

    IGenericEditorPluginInterface* const addOn;
    IComponentHost* const componentHost;
    IHostFrame* hostFrame = nullptr;
    // The placeholder that the host's content is embedded in; a child of the window.
    QWidget* const page;
    // Set while the content is being made and once it is there, so it is asked for only once.
    bool contentAsked = false;
    bool closeAccepted = false;
};
