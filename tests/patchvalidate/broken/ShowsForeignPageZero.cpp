// Breaks, a little: ShowEditorPage(window, 0) on another add-on object's window answers E_FAIL, as
// it should, but shows page 0 all the same; every other kind is refused as it should be.
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IEditorExtensions.h>

namespace {

HRESULT showPageZeroOnOwner(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    const HRESULT answer = original<Show>(slot::ShowEditorPage)(self, window, kind);
    void* owner = nullptr;
    IEditorExtensions* extensions = qobject_cast<IEditorExtensions*>(window);
    if (kind == 0 && answer == E_FAIL && extensions && extensions->GetAddOn(&owner) == S_OK &&
        owner && owner != self)
        original<Show>(slot::ShowEditorPage)(static_cast<IGenericEditorPluginInterface*>(owner),
                                             window, kind);
    return answer;
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, showPageZeroOnOwner)
