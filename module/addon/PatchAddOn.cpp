#include "addon/PatchAddOn.h"

#include <climits>
#include <memory>
#include <new>

#include <QApplication>
#include <QWidget>

#include "addon/EditorCatalogue.h"
#include "addon/Trace.h"
#include "patchwindow/PatchIEditorExtensions.h"
#include <patcheditor/EditorDescriptorOwnership.h>

PatchAddOn::PatchAddOn() noexcept : useCount(1), hostServices(nullptr)
{
    addOnTrace("PatchAddOn::PatchAddOn() Constructor called - useCount: 1");
}

PatchAddOn::~PatchAddOn() = default;

HRESULT PatchAddOn::QueryInterface(const Guid* iid, void** out) noexcept
{
    if (!out)
        return E_POINTER;
    // As COM has it, a failure leaves null in `out`.
    if (!iid) {
        *out = nullptr;
        return E_POINTER;
    }
    if (*iid == IID_IUnknown || *iid == IID_IGenericEditorPluginInterface) {
        AddRef();
        *out = static_cast<IGenericEditorPluginInterface*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

std::int32_t PatchAddOn::AddRef() noexcept
{
    const std::int32_t count = useCount.fetch_add(1) + 1;
    addOnTrace("PatchAddOn:: AddRef() yields:%ld", static_cast<long>(count));
    return count;
}

std::int32_t PatchAddOn::Release() noexcept
{
    const std::int32_t count = useCount.fetch_sub(1) - 1;
    addOnTrace("PatchAddOn::Release() yields:%ld", static_cast<long>(count));
    if (count == 0)
        delete this;
    return count;
}

HRESULT PatchAddOn::Initialize(std::intptr_t, IComponentHost* host) noexcept
{
    hostServices = host;
    return S_OK;
}

HRESULT PatchAddOn::FinalConstruct() noexcept
{
    return S_OK;
}

HRESULT PatchAddOn::UnsupportedRequest(std::intptr_t) noexcept
{
    return E_NOTIMPL;
}

std::int32_t PatchAddOn::GetEditorCount(HRESULT* out) noexcept
{
    if (out)
        *out = S_OK;
    return editorKindCount;
}

EditorDescriptor* PatchAddOn::CreateEditorDescriptor(std::int32_t kind, HRESULT* out) noexcept
{
    EditorDescriptor* descriptor = buildEditorDescriptor(kind);
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

EditorDescriptor* PatchAddOn::CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) noexcept
{
    // The second entry answers as the first in every case, so it calls that operation as a host
    // would, through the interface. The class is final, so an optimised build makes this a direct
    // call: a wrapper that replaces the first entry of the table must replace this one too.
    IGenericEditorPluginInterface* self = this;
    return self->CreateEditorDescriptor(kind, out);
}

HRESULT PatchAddOn::ReleaseEditorDescriptor(EditorDescriptor* descriptor) noexcept
{
    if (!descriptor)
        return E_FAIL;
    delete descriptor;
    return S_OK;
}

QWidget* PatchAddOn::CreateEditorWindow(std::int32_t kind, HRESULT* out) noexcept
{
    // Without a QApplication the toolkit ends the process at the first widget made.
    const bool widgetsAllowed = qobject_cast<QApplication*>(QCoreApplication::instance());
    QWidget* made = nullptr;
    if (widgetsAllowed && isEditorKind(kind)) {
        // All or nothing: a window that any part of could not be made, its opening request
        // included, is deleted before the host sees it.
        try {
            std::unique_ptr<PatchIEditorExtensions> window(
                new (std::nothrow)
                    PatchIEditorExtensions(this, hostServices, nullptr, Qt::WindowFlags()));
            if (window) {
                window->setAttribute(Qt::WA_DeleteOnClose);
                window->openAt(kind - 1);
                made = window.release();
            }
        } catch (...) {
        }
    }
    if (out)
        *out = made ? S_OK : E_FAIL;
    return made;
}

IEditorExtensions* PatchAddOn::GetEditorExtensions(QWidget* window, HRESULT* out) noexcept
{
    if (out)
        *out = S_OK;
    PatchIEditorExtensions* editor = ownWindow(window);
    return editor ? static_cast<IEditorExtensions*>(editor) : nullptr;
}

PatchIEditorExtensions* PatchAddOn::ownWindow(QWidget* window) const
{
    // Another add-on object of this module makes windows of the same class.
    auto* editor = qobject_cast<PatchIEditorExtensions*>(window);
    return editor && editor->madeBy(this) ? editor : nullptr;
}

HRESULT PatchAddOn::ShowEditorPage(QWidget* window, std::int32_t kind) noexcept
{
    PatchIEditorExtensions* editor = ownWindow(window);
    if (!editor)
        return E_FAIL;
    // kind - 1 would overflow for the smallest kind; like every kind of -6 and below it names no
    // page, so there is nothing to show.
    if (kind != INT_MIN)
        editor->showPage(kind - 1);
    return S_OK;
}

HRESULT PatchAddOn::IgnoredNotification(std::intptr_t) noexcept
{
    return S_OK;
}
