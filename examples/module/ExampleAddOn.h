#pragma once

#include <atomic>

#include <patcheditor/IGenericEditorPluginInterface.h>

class ExampleWindow;

// The add-on object that ardo5_factory hands to the host: its identity and use count (IUnknown),
// the catalogue of this module's one editor kind, and the window services. The host calls it on
// the GUI thread, except ShowEditorPage with a kind of 1 or more, which any thread may call.
class ExampleAddOn final : public IGenericEditorPluginInterface {
public:
    // IUnknown: the add-on answers for IUnknown and IGenericEditorPluginInterface, and deletes
    // itself when the last Release brings its count to 0.
    HRESULT QueryInterface(const Guid* iid, void** out) override;
    std::int32_t AddRef() override;
    std::int32_t Release() override;

    // Setup: Initialize keeps the host's component host (not counted: the host keeps it alive
    // while windows exist).
    HRESULT Initialize(std::intptr_t unused, IComponentHost* host) override;
    HRESULT FinalConstruct() override;
    HRESULT UnsupportedRequest(std::intptr_t unused) override;

    // The catalogue: one editor kind, described by a descriptor that the host reads in place and
    // gives back to ReleaseEditorDescriptor.
    std::int32_t GetEditorCount(HRESULT* out) override;
    EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) override;
    EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) override;
    HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) override;

    // The windows: the add-on keeps no record of them; the host passes each one back.
    QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) override;
    IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) override;
    HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) override;
    HRESULT IgnoredNotification(std::intptr_t unused) override;

private:
    // Only Release deletes the add-on.
    ~ExampleAddOn() override = default;
    // `widget` when it is a window that this add-on object made, else null.
    ExampleWindow* ownWindow(QWidget* widget) const;

    std::atomic<std::int32_t> useCount{1};
    IComponentHost* componentHost = nullptr;
};
