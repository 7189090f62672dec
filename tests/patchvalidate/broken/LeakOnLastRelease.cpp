// Breaks: the add-on is not freed by its last Release (it answers 0 and stays).
#include "TablePatch.h"

namespace {

std::int32_t leakyRelease(IGenericEditorPluginInterface* self)
{
    using AddRef = std::int32_t (*)(IGenericEditorPluginInterface*);
    const std::int32_t count = original<AddRef>(slot::AddRef)(self) - 1;
    original<AddRef>(slot::Release)(self);
    if (count == 1)
        return 0;
    return original<AddRef>(slot::Release)(self);
}

} // namespace

BROKEN_FACTORY(slot::Release, leakyRelease)
