#pragma once

#include <QtPlugin>

#include <patcheditor/ComBase.h>

class IHostFrame;
class QVariant;

// The window's private data: what the host saves and later hands back to restore the window. For
// the patch editor it is the current tab's number as an integer variant; a module of another kind
// puts in it what it needs, as any QVariant. The host keeps it opaquely: it hands back to a window
// of the same kind, from the same module, what GetPrivateData gave, without reading or changing
// it, or after a restart what its store gave back for it. A store that writes text (QSettings'
// INI format) gives numbers and booleans back as text: the int 2 returns as the string "2". What
// a module may rely on being kept between runs is an integer or a string, taken back in either
// form (the patch editor's SetPrivateData takes 2 and "2" alike); other types (lists, byte
// arrays, a module's own) depend on the host's store.
class IPersistPrivateData {
public:
    // [GUI thread] `*out` receives the window's private data. Returns S_OK, or E_FAIL for null.
    virtual HRESULT GetPrivateData(QVariant* out) = 0;
    // [GUI thread] Restores private data taken with GetPrivateData, here or from an earlier window
    // of the same kind: the tab it names becomes current during the call (GetPrivateData reads it
    // back at once), and its page, while it has no content, is made once the event loop runs.
    // It is a choice of a page like any other: made after the window opened, it wins over the
    // page the window opened at, and the choice made after it wins over it (the add-on header's
    // "a window's current tab and its page"). For the patch editor the data names tab n when it
    // is the whole number n, exactly: held as an integer, as a floating-point value, or as decimal
    // text in full (2, 2.0, "2", " 2 ", "2.0" and "0.2e1" name tab 2). A number that names no tab
    // changes nothing: a negative one, one beyond the last tab, a fraction (2.5, "1e-400"), an
    // infinity or NaN, and one that does not fit an int (qlonglong(1) << 32 | 2, "4294967298",
    // "1e400", a run of 400 digits) alike. What is no number counts as 0: an empty variant, a
    // boolean, a character, a list, text that is not a decimal number in full ("2x", a byte array
    // holding "2\0x"). `*in` is left as it was. Returns S_OK, or E_FAIL for null.
    virtual HRESULT SetPrivateData(const QVariant* in) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class IEditorExtensionsBase : public IPersistPrivateData {
public:
    // [GUI thread] Attaches the host's frame object to the window. A frame that differs from the
    // one held and is not null is told once, during this call, with EditorWindowAttached(window,
    // 0); the frame replaced is not told, and neither is a frame when the window closes. The frame
    // is not reference-counted: it must outlive the window or be replaced first. A frame that
    // closes the window from EditorWindowAttached is allowed. Returns S_OK.
    virtual HRESULT SetHostFrame(IHostFrame* frame) = 0;
    // [any thread] Returns E_NOTIMPL.
    virtual HRESULT UnsupportedCommand() { return E_NOTIMPL; }

protected:
    ~IEditorExtensionsBase() = default;
};

// What the host reaches on an open editor window besides the add-on interface, handed out by
// IGenericEditorPluginInterface::GetEditorExtensions, or by qobject_cast<IEditorExtensions*> on
// the window. No interface query and no reference count: a pointer is valid exactly as long as its
// window, which deletes itself when closed.
class IEditorExtensions : public IEditorExtensionsBase {
public:
    // [GUI thread] `*out` receives the add-on that made the window, as an
    // IGenericEditorPluginInterface*, without a reference taken: do not Release it on this
    // account. Returns S_OK; E_FAIL for a null out, or with `*out` null when the window has no
    // add-on.
    virtual HRESULT GetAddOn(void** out) = 0;

protected:
    ~IEditorExtensions() = default;
};

Q_DECLARE_INTERFACE(IEditorExtensions, "IEditorExtensions")
