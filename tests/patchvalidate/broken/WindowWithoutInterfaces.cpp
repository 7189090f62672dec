// Breaks: the window implements IEditorExtensions without declaring it to Qt
// (Q_INTERFACES(IEditorExtensions)), so qobject_cast<IEditorExtensions*> on it gives null. It wraps
// our module's window, which does the work; GetEditorExtensions and ShowEditorPage know the
// wrapper.
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IHostFrame.h>

namespace {

// A plain QWidget around the module's window. The data and add-on operations go straight to the
// inner window, but the host frame is kept here, so that a frame hears about the widget the host
// holds and not the one inside it.
class BareWindow final : public QWidget, public IEditorExtensions {
public:
    explicit BareWindow(QWidget* editor)
        : inner(editor), innerExtensions(qobject_cast<IEditorExtensions*>(editor))
    {
        // Closing the wrapper deletes it, and the inner window goes with it as its child.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        editor->setParent(this);
        layout->addWidget(editor);
    }

    HRESULT GetPrivateData(QVariant* out) override { return innerExtensions->GetPrivateData(out); }
    HRESULT SetPrivateData(const QVariant* in) override
    {
        return innerExtensions->SetPrivateData(in);
    }
    HRESULT SetHostFrame(IHostFrame* newFrame) override
    {
        // The frame is told only on a change to another non-null frame. Setting the same one
        // again, or null, tells nobody.
        if (newFrame && newFrame != frame)
            newFrame->EditorWindowAttached(this, 0);
        frame = newFrame;
        return S_OK;
    }
    HRESULT GetAddOn(void** out) override { return innerExtensions->GetAddOn(out); }

    QWidget* inner;
    IEditorExtensions* innerExtensions;
    IHostFrame* frame = nullptr;
};

using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);

QWidget* wrappedWindow(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    QWidget* editor = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    // With no inner window the answer is null, and out keeps what the original operation did with
    // it.
    return editor ? new BareWindow(editor) : nullptr;
}

IEditorExtensions* wrapperExtensions(IGenericEditorPluginInterface* self, QWidget* window,
                                     HRESULT* out)
{
    if (out)
        *out = S_OK;
    // dynamic_cast goes by the C++ type, so it finds the interface that qobject_cast misses. A
    // null window or one of another class gives null.
    auto* bare = dynamic_cast<BareWindow*>(window);
    void* owner = nullptr;
    // A wrapper made by another add-on is refused too, because its owner differs from self.
    return bare && bare->GetAddOn(&owner) == S_OK && owner == self ? bare : nullptr;
}

HRESULT showOnInner(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    auto* bare = dynamic_cast<BareWindow*>(window);
    // The original operation gets the window it made itself, never the wrapper. A window that is
    // no wrapper is passed on as null.
    return original<Show>(slot::ShowEditorPage)(self, bare ? bare->inner : nullptr, kind);
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    // The three go together: once the host holds wrappers, the operations that take a window must
    // accept them.
    return patchedAddOn({{slot::CreateEditorWindow, reinterpret_cast<void*>(wrappedWindow)},
                         {slot::GetEditorExtensions, reinterpret_cast<void*>(wrapperExtensions)},
                         {slot::ShowEditorPage, reinterpret_cast<void*>(showOnInner)}});
}
