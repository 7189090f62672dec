// Breaks: a new window asks for its own page over the dispatcher after it is made, so that the
// opening request arrives after whatever the host chose before the loop turned, and wins.
#include "TablePatch.h"

namespace {

QWidget* reopening(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (window)
        self->ShowEditorPage(window, kind);
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, reopening)
