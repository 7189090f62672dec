// Not broken: our module with another vendor's editor class identifier in its descriptors. The
// validator must then take it for a module that is not the patch editor, hold it to the contract
// alone, and still click the host tab bar that its window has.
#include "TablePatch.h"
#include <patcheditor/EditorDescriptor.h>

namespace {

// {0D7A3C52-6E1B-4F08-9A43-2C5B8E71F690}
constexpr Guid otherVendorClassId(0x0D7A3C52, 0x6E1B, 0x4F08, 0x9A, 0x43, 0x2C, 0x5B, 0x8E, 0x71,
                                  0xF6, 0x90);

using Create = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

template <int index>
EditorDescriptor* withOtherClass(IGenericEditorPluginInterface* self, std::int32_t kind,
                                 HRESULT* out)
{
    EditorDescriptor* descriptor = original<Create>(index)(self, kind, out);
    if (descriptor)
        descriptor->classId = otherVendorClassId;
    return descriptor;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::CreateEditorDescriptor,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor>)},
                         {slot::CreateEditorDescriptor2,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor2>)}});
}
