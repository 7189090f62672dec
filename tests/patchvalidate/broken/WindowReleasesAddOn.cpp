// Breaks: a window gives back a reference to the add-on when it goes, though it never took one.
#include <QWidget>

#include "TablePatch.h"

namespace {

QWidget* releasingWindow(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (window)
        QObject::connect(window, &QObject::destroyed, [self] { self->Release(); });
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, releasingWindow)
