// Breaks: a new window chooses its own page again once the loop turns, so that the page it opens
// at wins over whatever the host chose before the loop turned.
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "TablePatch.h"

namespace {

QWidget* reopening(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (window) {
        QMetaObject::invokeMethod(
            window, [self, window, kind] { self->ShowEditorPage(window, 1 - kind); },
            Qt::QueuedConnection);
    }
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, reopening)
