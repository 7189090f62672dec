// Breaks: the choice that arrives last stands, not the one made last. ShowEditorPage with a kind
// of one of the pages is carried out as its own queued call that selects that page on arrival,
// whatever was chosen after the request was made.
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "TablePatch.h"

namespace {

using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);

HRESULT showOnArrival(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    if (kind < 1 || kind > self->GetEditorCount(nullptr) || !window)
        return original<Show>(slot::ShowEditorPage)(self, window, kind);
    if (!self->GetEditorExtensions(window, nullptr))
        return E_FAIL;
    const QPointer<QWidget> guarded(window);
    QMetaObject::invokeMethod(
        window,
        [self, guarded, kind] {
            if (guarded)
                original<Show>(slot::ShowEditorPage)(self, guarded, 1 - kind);
        },
        Qt::QueuedConnection);
    return S_OK;
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, showOnArrival)
