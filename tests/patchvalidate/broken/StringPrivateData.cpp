// Not broken: our module as another vendor's whose windows keep their private data as text, "tab
// 2" for tab 2. A host keeps private data opaquely and learns the tab shown from the host tab bar:
// the validator and patchhost must take this module as they take ours. It wraps our module's
// window, which does the work, and declares IEditorExtensions as the contract asks.
#include <QCloseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IHostFrame.h>

namespace {

// {5B2E91C4-3D07-4A6F-8E15-7C9A0D4F2B63}
constexpr Guid textDataClassId(0x5B2E91C4, 0x3D07, 0x4A6F, 0x8E, 0x15, 0x7C, 0x9A, 0x0D, 0x4F, 0x2B,
                               0x63);

class TextDataWindow final : public QWidget, public IEditorExtensions {
    Q_OBJECT
    Q_INTERFACES(IEditorExtensions)

public:
    explicit TextDataWindow(QWidget* editor)
        : inner(editor), innerExtensions(qobject_cast<IEditorExtensions*>(editor))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        editor->setParent(this);
        layout->addWidget(editor);
    }

    HRESULT GetPrivateData(QVariant* out) override
    {
        if (!out)
            return E_FAIL;
        try {
            QVariant tab;
            const HRESULT result = innerExtensions->GetPrivateData(&tab);
            *out = QStringLiteral("tab ") + QString::number(tab.toInt());
            return result;
        } catch (...) {
            return E_FAIL;
        }
    }
    // "tab n" names tab n; any other value names none and changes nothing.
    HRESULT SetPrivateData(const QVariant* in) override
    {
        if (!in)
            return E_FAIL;
        try {
            static const QRegularExpression form(QStringLiteral("^tab (\\d+)$"));
            const QRegularExpressionMatch match = form.match(in->toString());
            const QVariant tab = match.hasMatch() && in->typeId() == QMetaType::QString
                                     ? QVariant(match.captured(1))
                                     : QVariant(-1);
            return innerExtensions->SetPrivateData(&tab);
        } catch (...) {
            return E_FAIL;
        }
    }
    // The frame may throw, or close the window and turn the loop: nothing is touched afterwards.
    HRESULT SetHostFrame(IHostFrame* newFrame) override
    {
        if (newFrame == frame)
            return S_OK;
        frame = newFrame;
        try {
            if (newFrame)
                newFrame->EditorWindowAttached(this, 0);
        } catch (...) {
        }
        return S_OK;
    }
    HRESULT GetAddOn(void** out) override { return innerExtensions->GetAddOn(out); }

    // A close of the wrapper is the editor's too: a window that accepted a close asks nothing of
    // the host from then on.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(inner->close()); }

    QWidget* const inner;
    IEditorExtensions* const innerExtensions;
    IHostFrame* frame = nullptr;
};

using Create = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);

template <int index>
EditorDescriptor* withOwnClass(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    EditorDescriptor* descriptor = original<Create>(index)(self, kind, out);
    if (descriptor)
        descriptor->classId = textDataClassId;
    return descriptor;
}

QWidget* wrappedWindow(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    QWidget* editor = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (!editor)
        return nullptr;
    TextDataWindow* wrapper = nullptr;
    try {
        wrapper = new TextDataWindow(editor);
    } catch (...) {
        delete editor;
        if (out)
            *out = E_FAIL;
    }
    return wrapper;
}

IEditorExtensions* wrapperExtensions(IGenericEditorPluginInterface* self, QWidget* window,
                                     HRESULT* out)
{
    if (out)
        *out = S_OK;
    auto* wrapper = qobject_cast<TextDataWindow*>(window);
    void* owner = nullptr;
    return wrapper && wrapper->GetAddOn(&owner) == S_OK && owner == self ? wrapper : nullptr;
}

HRESULT showOnInner(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    auto* wrapper = qobject_cast<TextDataWindow*>(window);
    return original<Show>(slot::ShowEditorPage)(self, wrapper ? wrapper->inner : nullptr, kind);
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::CreateEditorDescriptor,
                          reinterpret_cast<void*>(withOwnClass<slot::CreateEditorDescriptor>)},
                         {slot::CreateEditorDescriptor2,
                          reinterpret_cast<void*>(withOwnClass<slot::CreateEditorDescriptor2>)},
                         {slot::CreateEditorWindow, reinterpret_cast<void*>(wrappedWindow)},
                         {slot::GetEditorExtensions, reinterpret_cast<void*>(wrapperExtensions)},
                         {slot::ShowEditorPage, reinterpret_cast<void*>(showOnInner)}});
}

#include "StringPrivateData.moc"
