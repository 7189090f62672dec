#pragma once

#include <cstdint>

#include "hostapi/ComBase.h"

class IComponentHost;
class IEditorExtensions;
class QWidget;
struct EditorDescriptor;

// {6E5CB24E-A0BB-400D-9B75-042334A0C76A}
constexpr Guid IID_IGenericEditorPluginInterface(0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75, 0x04,
                                                 0x23, 0x34, 0xA0, 0xC7, 0x6A);

// The setup operations that every editor add-on answers.
class IGenericEditorPluginInterfaceBase : public IUnknown {
public:
    virtual HRESULT Initialize(std::intptr_t unused, IComponentHost* host) = 0;
    virtual HRESULT FinalConstruct() = 0;
    virtual HRESULT UnsupportedRequest(std::intptr_t unused) = 0;

protected:
    ~IGenericEditorPluginInterfaceBase() = default;
};

// What the host calls on an editor add-on, in table order after IUnknown's three operations.
// Results with a trailing `HRESULT* out` store their code there when `out` is not null.
class IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    virtual std::int32_t GetEditorCount(HRESULT* out) = 0;
    virtual EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) = 0;
    virtual EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) = 0;
    virtual HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) = 0;
    virtual QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) = 0;
    virtual IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) = 0;
    virtual HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) = 0;
    virtual HRESULT IgnoredNotification(std::intptr_t unused) = 0;

    virtual ~IGenericEditorPluginInterface() = default;
};

// The module's one export: a new add-on with a use count of 1, or null. Once loaded, the module
// stays loaded: a host may release the add-on to 0 and dlclose the module while page requests are
// still queued or closed windows not yet deleted; they run the module's code safely later.
extern "C" IGenericEditorPluginInterface* ardo5_factory();
using Ardo5Factory = IGenericEditorPluginInterface* (*)();
