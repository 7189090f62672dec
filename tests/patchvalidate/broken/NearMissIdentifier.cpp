// Breaks: QueryInterface accepts an identifier one bit away from the add-on interface's.
#include "TablePatch.h"

namespace {

HRESULT acceptsNearMiss(IGenericEditorPluginInterface* self, const Guid* iid, void** out)
{
    Guid nearMiss = IID_IGenericEditorPluginInterface;
    nearMiss.bytes()[15] ^= 1;
    using Query = HRESULT (*)(IGenericEditorPluginInterface*, const Guid*, void**);
    if (iid && out && *iid == nearMiss)
        return original<Query>(slot::QueryInterface)(self, &IID_IGenericEditorPluginInterface, out);
    return original<Query>(slot::QueryInterface)(self, iid, out);
}

} // namespace

BROKEN_FACTORY(slot::QueryInterface, acceptsNearMiss)
