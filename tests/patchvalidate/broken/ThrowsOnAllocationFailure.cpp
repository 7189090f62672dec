// Breaks: CreateEditorDescriptor lets std::bad_alloc out when an allocation of its own fails.
#include <memory>
#include <string>

#include "TablePatch.h"

namespace {

EditorDescriptor* throwingCreate(IGenericEditorPluginInterface* self, std::int32_t kind,
                                 HRESULT* out)
{
    const auto note = std::make_unique<std::string>("descriptor");
    using Create = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    return original<Create>(slot::CreateEditorDescriptor)(self, kind, out);
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorDescriptor, throwingCreate)
