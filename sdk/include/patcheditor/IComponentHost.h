#pragma once

#include <patcheditor/ComBase.h>

class QPoint;
class QWidget;

// The host's component host: it makes the widgets that fill editor pages. The host implements it
// and hands it to IGenericEditorPluginInterface::Initialize; the module never counts a reference
// on it, so it must outlive every window. The first four slots of its table belong to operations
// that modules do not use; they are declared so that the two that follow sit where the host puts
// them (slots 4 and 5).
//
// The module calls it on the GUI thread, on a page's first visit: CreateComponent, then, on
// success, EmbedComponent. The host may turn the event loop inside either call (for a prompt, for
// data), and the window may be closed meanwhile: the module then touches nothing of it again and
// deletes the content widget. A host may also throw; the module contains it and asks again on the
// page's next visit.
class IComponentHost {
public:
    virtual HRESULT HostReserved1() = 0;
    virtual HRESULT HostReserved2() = 0;
    virtual HRESULT HostReserved3() = 0;
    virtual HRESULT HostReserved4() = 0;

    // Places a widget made by CreateComponent into the page placeholder `page` at `position`;
    // afterwards the widget must be a child of `page`, which owns it from then on. The module then
    // lays it out to fill the page. The result is not used.
    virtual HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                   bool visible) = 0;

    // Makes a new widget of the class `classId` (a page class identifier, see EditorKinds.h);
    // `*widget` receives it, without a parent (the caller sets it to null first). The call counts
    // as a success only with a non-negative result and a widget; otherwise the page stays empty
    // and is asked for again on its next visit. `flags`, `reserved1` and `reserved2` are
    // host-defined; modules pass 1, null, null.
    //
    // Ownership of `*widget`: on success the module owns it until EmbedComponent gives it to the
    // page (it deletes it if the window went meanwhile). After a negative result, or a throw,
    // the module takes nothing: whatever `*widget` holds stays the host's, and the module neither
    // embeds, reparents nor deletes it, nor reads it again. A host that fails after making a widget
    // deletes it itself (or keeps it for a later call).
    virtual HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget,
                                    void* reserved1, void* reserved2) = 0;

protected:
    ~IComponentHost() = default;
};

// Base for host-side component hosts: the reserved operations answer E_NOTIMPL.
class ComponentHostBase : public IComponentHost {
public:
    HRESULT HostReserved1() override { return E_NOTIMPL; }
    HRESULT HostReserved2() override { return E_NOTIMPL; }
    HRESULT HostReserved3() override { return E_NOTIMPL; }
    HRESULT HostReserved4() override { return E_NOTIMPL; }

protected:
    ~ComponentHostBase() = default;
};
