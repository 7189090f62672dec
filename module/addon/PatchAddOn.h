#pragma once

#include <atomic>
#include <cstdint>

#include <patcheditor/IGenericEditorPluginInterface.h>

class PatchIEditorExtensions;

// The object the host receives from ardo5_factory: identity and lifetime (interface query,
// reference count), the editor catalogue and the editor window services. It keeps the host's
// services object without counting a reference on it and hands it to every window it makes.
class PatchAddOn final : public IGenericEditorPluginInterface {
public:
    PatchAddOn() noexcept;
    ~PatchAddOn() override;

    HRESULT QueryInterface(const Guid* iid, void** out) noexcept override;
    std::int32_t AddRef() noexcept override;
    std::int32_t Release() noexcept override;

    HRESULT Initialize(std::intptr_t unused, IComponentHost* host) noexcept override;
    HRESULT FinalConstruct() noexcept override;
    HRESULT UnsupportedRequest(std::intptr_t unused) noexcept override;

    std::int32_t GetEditorCount(HRESULT* out) noexcept override;
    EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) noexcept override;
    EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) noexcept override;
    HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) noexcept override;

    QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) noexcept override;
    IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) noexcept override;
    HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) noexcept override;

    HRESULT IgnoredNotification(std::intptr_t unused) noexcept override;

private:
    // `window` as a patch editor window that this add-on made, or null.
    PatchIEditorExtensions* ownWindow(QWidget* window) const;

    std::atomic<std::int32_t> useCount;
    IComponentHost* hostServices;
};
