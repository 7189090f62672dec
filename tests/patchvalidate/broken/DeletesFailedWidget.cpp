// Breaks: when CreateComponent fails or throws after making a widget, the module deletes the widget
// left in *widget, which stays the host's.
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IComponentHost.h>

namespace {

class DeletingHost final : public ComponentHostBase {
public:
    IComponentHost* host = nullptr;

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override
    {
        return host->EmbedComponent(widget, page, position, visible);
    }

    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override
    {
        HRESULT result = E_FAIL;
        try {
            result = host->CreateComponent(classId, flags, widget, reserved1, reserved2);
        } catch (...) {
            deleteLeft(widget);
            throw;
        }
        if (FAILED(result))
            deleteLeft(widget);
        return result;
    }

private:
    static void deleteLeft(QWidget** widget)
    {
        if (widget) {
            delete *widget;
            *widget = nullptr;
        }
    }
};

HRESULT initializeDeleting(IGenericEditorPluginInterface* self, std::intptr_t unused,
                           IComponentHost* host)
{
    static DeletingHost deleting;
    deleting.host = host;
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, host ? &deleting : nullptr);
}

} // namespace

BROKEN_FACTORY(slot::Initialize, initializeDeleting)
