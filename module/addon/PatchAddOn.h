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

    HRESULT QueryInterface(const Guid* iid, void** out) override;
    std::int32_t AddRef() override;
    std::int32_t Release() override;

    HRESULT Initialize(std::intptr_t unused, IComponentHost* host) override;
    HRESULT FinalConstruct() override;
    HRESULT UnsupportedRequest(std::intptr_t unused) override;

    std::int32_t GetEditorCount(HRESULT* out) override;
    EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) override;
    EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) override;
    HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) override;

    QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) override;
    IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) override;
    HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) override;

    HRESULT IgnoredNotification(std::intptr_t unused) override;

private:
    // `window` as a patch editor window that this add-on made, or null.
    PatchIEditorExtensions* ownWindow(QWidget* window) const;

    std::atomic<std::int32_t> useCount;
    IComponentHost* hostServices;
};
