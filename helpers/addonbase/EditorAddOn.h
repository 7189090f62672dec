#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

#include <QApplication>
#include <QWidget>

#include <patcheditor/EditorDescriptorOwnership.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

#include "addonbase/Catalogue.h"

namespace editor_helpers {

// The part of an add-on that every module repeats, as IGenericEditorPluginInterface.h has it:
// its identity and reference count, the catalogue from a table, windows that are whole or not
// made (and none without a QApplication), another add-on's windows refused, ShowEditorPage's
// kinds taken apart. A module derives its add-on from it and adds its window:
//
//   class MyAddOn final : public editor_helpers::EditorAddOn<MyAddOn, MyWindow> {
//   public:
//       static const editor_helpers::Catalogue& catalogue();
//       // A new window for `kind` (a kind of the catalogue), not shown. Null, or std::bad_alloc,
//       // when memory runs out.
//       std::unique_ptr<MyWindow> makeWindow(std::int32_t kind);
//   };
//
// `Window` is a Q_OBJECT QWidget with IEditorExtensions (NSTabCommon::EditorTabWindow is one) that
// answers madeBy(addOn), openAt(page), requestPage(page) and showPageNow(page). The add-on counts
// no reference for its windows, and its windows none for it. Its table of operations is the
// interface's alone: no virtual function is added, so a host sees exactly the interface.
//
// A derived add-on may hide traceUseCount to hear each change of the use count.
template <class Derived, class Window> class EditorAddOn : public IGenericEditorPluginInterface {
public:
    HRESULT QueryInterface(const Guid* iid, void** out) noexcept override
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

    std::int32_t AddRef() noexcept override
    {
        const std::int32_t count = useCount.fetch_add(1) + 1;
        Derived::traceUseCount(UseCountChange::AddRef, count);
        return count;
    }

    std::int32_t Release() noexcept override
    {
        const std::int32_t count = useCount.fetch_sub(1) - 1;
        Derived::traceUseCount(UseCountChange::Release, count);
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT Initialize(std::intptr_t, IComponentHost* host) noexcept override
    {
        hostServices = host;
        return S_OK;
    }
    HRESULT FinalConstruct() noexcept override { return S_OK; }
    HRESULT UnsupportedRequest(std::intptr_t) noexcept override { return E_NOTIMPL; }

    std::int32_t GetEditorCount(HRESULT* out) noexcept override
    {
        if (out)
            *out = S_OK;
        return Derived::catalogue().count;
    }

    EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) noexcept override
    {
        EditorDescriptor* descriptor = makeDescriptor(Derived::catalogue(), kind);
        if (out)
            *out = descriptor ? S_OK : E_FAIL;
        return descriptor;
    }

    EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) noexcept override
    {
        // It answers as the first entry in every case, so it calls that one as a host would,
        // through the table: a wrapper that replaces the first entry must replace this one too.
        IGenericEditorPluginInterface* self = this;
        return self->CreateEditorDescriptor(kind, out);
    }

    HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) noexcept override
    {
        if (!descriptor)
            return E_FAIL;
        delete descriptor;
        return S_OK;
    }

    QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) noexcept override
    {
        // Without a QApplication the toolkit ends the process at the first widget made.
        const bool widgetsAllowed = qobject_cast<QApplication*>(QCoreApplication::instance());
        QWidget* made = nullptr;
        if (widgetsAllowed && Derived::catalogue().hasKind(kind)) {
            // All or nothing: a window that any part of could not be made, its opening request
            // included, is deleted before the host sees it.
            try {
                std::unique_ptr<Window> window = static_cast<Derived*>(this)->makeWindow(kind);
                if (window) {
                    window->setAttribute(Qt::WA_DeleteOnClose);
                    window->openAt(Derived::catalogue().row(kind).pageNumber);
                    made = window.release();
                }
            } catch (...) {
            }
        }
        if (out)
            *out = made ? S_OK : E_FAIL;
        return made;
    }

    IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) noexcept override
    {
        if (out)
            *out = S_OK;
        Window* editor = ownWindow(window);
        return editor ? static_cast<IEditorExtensions*>(editor) : nullptr;
    }

    HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) noexcept override
    {
        Window* editor = ownWindow(window);
        if (!editor)
            return E_FAIL;
        const Catalogue& kinds = Derived::catalogue();
        if (kind >= 1)
            // A kind with no page is dropped when its request arrives, and is no choice.
            editor->requestPage(kinds.hasKind(kind) ? kinds.row(kind).pageNumber : noPage);
        else if (kind != INT_MIN)
            // The smallest kind names no page: -kind would overflow.
            editor->showPageNow(-kind);
        return S_OK;
    }

    HRESULT IgnoredNotification(std::intptr_t) noexcept override { return S_OK; }

protected:
    enum class UseCountChange { AddRef, Release };

    // The factory's add-on: a use count of 1, the host's reference.
    EditorAddOn() noexcept = default;
    ~EditorAddOn() override = default;

    // The component host given to Initialize, for the windows made from now on; null before.
    IComponentHost* componentHost() const { return hostServices; }

    static void traceUseCount(UseCountChange, std::int32_t) noexcept {}

private:
    static constexpr int noPage = -1;

    // `window` as a window that this add-on made, or null: another add-on object of the same
    // module makes windows of the same class.
    Window* ownWindow(QWidget* window) const
    {
        auto* editor = qobject_cast<Window*>(window);
        return editor && editor->madeBy(this) ? editor : nullptr;
    }

    std::atomic<std::int32_t> useCount{1};
    IComponentHost* hostServices = nullptr;
};

} // namespace editor_helpers
