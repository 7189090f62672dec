// Breaks: ShowEditorPage shows the page during the call instead of after the loop turns.
#include "TablePatch.h"

namespace {

HRESULT showAtOnce(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    // Kind k's page is k - 1; the immediate path shows page -kind.
    return original<Show>(slot::ShowEditorPage)(self, window, kind >= 1 ? 1 - kind : kind);
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, showAtOnce)
