// Breaks: GetEditorCount writes its result code without looking whether the out-pointer is null.
#include "TablePatch.h"

namespace {

std::int32_t countWithoutNullCheck(IGenericEditorPluginInterface* self, HRESULT* out)
{
    using Count = std::int32_t (*)(IGenericEditorPluginInterface*, HRESULT*);
    const std::int32_t count = original<Count>(slot::GetEditorCount)(self, nullptr);
    // Volatile, so that the compiler keeps the store it may assume never meets null.
    HRESULT* volatile target = out;
    *target = S_OK;
    return count;
}

} // namespace

BROKEN_FACTORY(slot::GetEditorCount, countWithoutNullCheck)
