// Breaks: CreateEditorWindow makes a widget before it looks for a QApplication, which ends a
// process that has none.
#include <QWidget>

#include "TablePatch.h"

namespace {

QWidget* widgetFirst(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    delete new QWidget;
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    return original<Open>(slot::CreateEditorWindow)(self, kind, out);
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, widgetFirst)
