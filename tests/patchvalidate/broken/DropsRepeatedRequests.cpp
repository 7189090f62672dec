// Breaks: a request for a page the window was asked for before is dropped.
#include <set>
#include <utility>

#include "TablePatch.h"

namespace {

HRESULT dropRepeats(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    static std::set<std::pair<QWidget*, std::int32_t>> asked;
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    if (window && !asked.insert({window, kind}).second)
        return S_OK;
    return original<Show>(slot::ShowEditorPage)(self, window, kind);
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, dropRepeats)
