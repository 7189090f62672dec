// Breaks, a little: without a QApplication, CreateEditorWindow gives null as it should, but stores
// S_OK for every kind but the first, where the contract has E_FAIL.
#include <QApplication>

#include "TablePatch.h"

namespace {

QWidget* nullWithS_OK(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (!window && out && kind != 1 && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        *out = S_OK;
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, nullWithS_OK)
