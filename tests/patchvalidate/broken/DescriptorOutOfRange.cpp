// Breaks: CreateEditorDescriptor gives a descriptor for kind count + 1 (the last kind's).
#include "TablePatch.h"

namespace {

EditorDescriptor* oneTooMany(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Create = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    const std::int32_t count = self->GetEditorCount(nullptr);
    return original<Create>(slot::CreateEditorDescriptor)(self, kind == count + 1 ? count : kind,
                                                          out);
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorDescriptor, oneTooMany)
