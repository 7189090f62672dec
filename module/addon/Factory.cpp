#include <new>

#include "addon/PatchAddOn.h"

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    auto* addOn = new (std::nothrow) PatchAddOn;
    if (!addOn)
        return nullptr;
    addOn->FinalConstruct();
    return addOn;
}
