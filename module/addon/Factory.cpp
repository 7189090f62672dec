/*
 * Hands the caller a new add-on holding one reference, which the caller must Release.
 */
#include <new>

#include <patcheditor/ModuleExport.h>

#include "addon/PatchAddOn.h"

extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory()
{
    auto* addOn = new (std::nothrow) PatchAddOn;
    if (!addOn)
        return nullptr;
    addOn->FinalConstruct();
    return addOn;
}
