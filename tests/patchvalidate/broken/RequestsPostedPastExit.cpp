// Breaks: requests for kinds 1 and up travel in carriers of its own, posted to the host's
// dispatcher whether or not the application object is still there: once it has gone, each is
// queued where no loop will deliver it, and outlives the application.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>

namespace {

using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);

class Carrier final : public QObject {
public:
    Carrier(IGenericEditorPluginInterface* addOn, QWidget* window) : addOn(addOn), window(window) {}
    IGenericEditorPluginInterface* addOn;
    QPointer<QWidget> window;
};

void deliver(QObject* target, int kind)
{
    auto* carrier = static_cast<Carrier*>(target);
    if (carrier->window)
        original<Show>(slot::ShowEditorPage)(carrier->addOn, carrier->window, 1 - kind);
    delete carrier;
}

HRESULT postUngated(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    QObject* dispatcher = CAppServer::s_marshallDispatcher;
    if (kind < 1 || !window || !dispatcher)
        return original<Show>(slot::ShowEditorPage)(self, window, kind);
    auto* carrier = new Carrier(self, window);
    carrier->moveToThread(window->thread());
    QCoreApplication::postEvent(dispatcher, new TMarshallEvent(carrier, deliver, kind));
    return S_OK;
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, postUngated)
