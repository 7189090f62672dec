#pragma once

#include <patcheditor/ComBase.h>

class QPoint;
class QWidget;

// The host's services object: it makes the widgets that fill editor pages. The first four slots of
// its table belong to operations that plug-ins do not use; they are declared so that the two that
// follow sit where the host puts them.
class IComponentHost {
public:
    virtual HRESULT HostReserved1() = 0;
    virtual HRESULT HostReserved2() = 0;
    virtual HRESULT HostReserved3() = 0;
    virtual HRESULT HostReserved4() = 0;

    // Places a widget made by CreateComponent into `page` at `position`; afterwards the widget is a
    // child of `page`.
    virtual HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                   bool visible) = 0;

    // Makes a new widget of the class `classId`; `*widget` receives it (the caller sets it to null
    // first). `flags`, `reserved1` and `reserved2` are host-defined; plug-ins pass 1, null, null.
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
