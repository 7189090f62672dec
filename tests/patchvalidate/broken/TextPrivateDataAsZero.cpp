// Breaks: private data handed back as text, as a host's INI store gives it back, counts as 0: the
// window's SetPrivateData takes "1" for tab 0. Each window's IEditorExtensions table is swapped for
// a copy with that one operation replaced.
#include <QVariant>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IEditorExtensions.h>

namespace {

// IEditorExtensions' operations in the order declared: GetPrivateData, SetPrivateData,
// SetHostFrame, UnsupportedCommand, GetAddOn.
constexpr int setPrivateDataSlot = 1;
constexpr int extensionsSlots = 5;

using SetPrivate = HRESULT (*)(IEditorExtensions*, const QVariant*);
void** originalExtensions = nullptr;

HRESULT textAsZero(IEditorExtensions* self, const QVariant* in)
{
    const auto set = reinterpret_cast<SetPrivate>(originalExtensions[setPrivateDataSlot]);
    if (in && in->typeId() == QMetaType::QString) {
        const QVariant zero(0);
        return set(self, &zero);
    }
    return set(self, in);
}

using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

QWidget* openPatched(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    auto* extensions = qobject_cast<IEditorExtensions*>(window);
    if (!extensions)
        return window;
    // The offset to the top and the type information stand before the first operation.
    static void* table[extensionsSlots + 2];
    void**& tablePointer = *reinterpret_cast<void***>(extensions);
    if (!originalExtensions) {
        originalExtensions = tablePointer;
        for (int i = 0; i < extensionsSlots + 2; ++i)
            table[i] = originalExtensions[i - 2];
        table[setPrivateDataSlot + 2] = reinterpret_cast<void*>(textAsZero);
    }
    tablePointer = table + 2;
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, openPatched)
