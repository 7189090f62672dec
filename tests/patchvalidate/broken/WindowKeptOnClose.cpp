// Breaks: windows are not deleted when they are closed.
#include <QWidget>

#include "TablePatch.h"

namespace {

QWidget* keptWindow(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, keptWindow)
