#pragma once

#include <QtPlugin>

#include <patcheditor/ComBase.h>

class IHostFrame;
class QVariant;

// The window's private data: what the host saves and later hands back to restore the window.
class IPersistPrivateData {
public:
    virtual HRESULT GetPrivateData(QVariant* out) = 0;
    virtual HRESULT SetPrivateData(const QVariant* in) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class IEditorExtensionsBase : public IPersistPrivateData {
public:
    // Attaches the host's frame object; a frame that differs from the one held and is not null
    // is told with EditorWindowAttached.
    virtual HRESULT SetHostFrame(IHostFrame* frame) = 0;
    virtual HRESULT UnsupportedCommand() { return E_NOTIMPL; }

protected:
    ~IEditorExtensionsBase() = default;
};

// What the host reaches on an open editor window besides the add-on interface. No interface query
// and no reference count: a pointer is valid exactly as long as its window.
class IEditorExtensions : public IEditorExtensionsBase {
public:
    // `*out` receives the add-on that made the window, without a reference taken.
    virtual HRESULT GetAddOn(void** out) = 0;

protected:
    ~IEditorExtensions() = default;
};

Q_DECLARE_INTERFACE(IEditorExtensions, "IEditorExtensions")
