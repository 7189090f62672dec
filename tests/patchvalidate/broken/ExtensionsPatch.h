#pragma once

// For broken modules that change what a window's IEditorExtensions does: GetEditorExtensions hands
// out, for each window, an object of the broken module's own (a child of the window) that passes
// every operation to the window's own IEditorExtensions but for those it overrides.
#include <QObject>
#include <QString>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IEditorExtensions.h>

class ExtensionsPatch : public QObject, public IEditorExtensions {
public:
    ExtensionsPatch(QWidget* window, IEditorExtensions* inner)
        : QObject(window), window(window), inner(inner)
    {
        setObjectName(QStringLiteral("extensionsPatch"));
    }

    HRESULT GetPrivateData(QVariant* out) override { return inner->GetPrivateData(out); }
    HRESULT SetPrivateData(const QVariant* in) override { return inner->SetPrivateData(in); }
    HRESULT SetHostFrame(IHostFrame* frame) override { return inner->SetHostFrame(frame); }
    HRESULT GetAddOn(void** out) override { return inner->GetAddOn(out); }

    QWidget* const window;
    IEditorExtensions* const inner;
};

// The GetEditorExtensions that hands out a `Patch` (derived from ExtensionsPatch) per window.
template <class Patch>
IEditorExtensions* patchedExtensions(IGenericEditorPluginInterface* self, QWidget* window,
                                     HRESULT* out)
{
    using Get = IEditorExtensions* (*)(IGenericEditorPluginInterface*, QWidget*, HRESULT*);
    IEditorExtensions* inner = original<Get>(slot::GetEditorExtensions)(self, window, out);
    if (!inner)
        return nullptr;
    QObject* made =
        window->findChild<QObject*>(QStringLiteral("extensionsPatch"), Qt::FindDirectChildrenOnly);
    if (auto* patch = dynamic_cast<Patch*>(made))
        return patch;
    return new Patch(window, inner);
}
