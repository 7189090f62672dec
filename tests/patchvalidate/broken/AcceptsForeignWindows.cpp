// Breaks: any editor window of the module is taken for the add-on object's own, whichever add-on
// object made it: GetEditorExtensions answers for it and ShowEditorPage turns it.
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IEditorExtensions.h>

namespace {

IEditorExtensions* anyExtensions(IGenericEditorPluginInterface*, QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return qobject_cast<IEditorExtensions*>(window);
}

HRESULT showOnOwner(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    void* owner = nullptr;
    IEditorExtensions* extensions = qobject_cast<IEditorExtensions*>(window);
    if (extensions && extensions->GetAddOn(&owner) == S_OK && owner)
        self = static_cast<IGenericEditorPluginInterface*>(owner);
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    return original<Show>(slot::ShowEditorPage)(self, window, kind);
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::GetEditorExtensions, reinterpret_cast<void*>(anyExtensions)},
                         {slot::ShowEditorPage, reinterpret_cast<void*>(showOnOwner)}});
}
