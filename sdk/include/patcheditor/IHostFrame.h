/*
 * Fixes the binary shape of the object through which an editor window reports itself to its host,
 * and gives hosts a base to build that object on. One macro list drives both classes: the
 * interface expands it into pure virtual functions, and the base expands it again into overrides
 * that answer E_NOTIMPL. A host derives from the base, writes the one remaining operation and
 * passes the object to IEditorExtensions::SetHostFrame, during which the window calls that
 * operation back. Host and module are built separately and agree only on table positions, so the
 * length and order of the list are part of the contract.
 */
#pragma once

#include <patcheditor/ComBase.h>

// A forward declaration is enough, because only a pointer to the widget passes through here. A
// frame that uses the window in EditorWindowAttached has to include the QWidget header itself.
class QWidget;

// The 45 operations of the host frame that plug-ins do not use, listed once so that the interface
// and any host-side implementation keep the same slots.
#define HOSTFRAME_RESERVED_OPERATIONS(X)                                                           \
    X(1)                                                                                           \
    X(2)                                                                                           \
    X(3)                                                                                           \
    X(4)                                                                                           \
    X(5)                                                                                           \
    X(6)                                                                                           \
    X(7)                                                                                           \
    X(8)                                                                                           \
    X(9)                                                                                           \
    X(10)                                                                                          \
    X(11)                                                                                          \
    X(12)                                                                                          \
    X(13)                                                                                          \
    X(14)                                                                                          \
    X(15)                                                                                          \
    X(16)                                                                                          \
    X(17)                                                                                          \
    X(18)                                                                                          \
    X(19)                                                                                          \
    X(20)                                                                                          \
    X(21)                                                                                          \
    X(22)                                                                                          \
    X(23)                                                                                          \
    X(24)                                                                                          \
    X(25)                                                                                          \
    X(26)                                                                                          \
    X(27)                                                                                          \
    X(28)                                                                                          \
    X(29)                                                                                          \
    X(30)                                                                                          \
    X(31)                                                                                          \
    X(32)                                                                                          \
    X(33)                                                                                          \
    X(34)                                                                                          \
    X(35)                                                                                          \
    X(36)                                                                                          \
    X(37)                                                                                          \
    X(38)                                                                                          \
    X(39)                                                                                          \
    X(40)                                                                                          \
    X(41)                                                                                          \
    X(42)                                                                                          \
    X(43)                                                                                          \
    X(44)                                                                                          \
    X(45)

// The host's frame object, attached to an editor window with IEditorExtensions::SetHostFrame so
// that the window can reach the host's frame services. The table holds 45 host operations that
// modules do not call, then EditorWindowAttached (slot 45). Not reference-counted.
class IHostFrame {
public:
// The ## joins the number to the name, so X(7) becomes FrameReserved7. The semicolon belongs to
// this macro because the list puts nothing between its entries.
#define HOSTFRAME_DECLARE_RESERVED(n) virtual HRESULT FrameReserved##n() = 0;
    // Virtual functions take their slots in the order of declaration: entry 1 lands in slot 0 and
    // entry 45 in slot 44, which leaves slot 45 for EditorWindowAttached. This expansion must
    // therefore stay ahead of it, at full length. With 44 entries the callback would move to slot
    // 44, and a caller built against the old table would reach the wrong function without any
    // compile error.
    HOSTFRAME_RESERVED_OPERATIONS(HOSTFRAME_DECLARE_RESERVED)
#undef HOSTFRAME_DECLARE_RESERVED

    // [GUI thread] Told when an editor window takes this frame, during SetHostFrame; `window` is
    // the window widget itself and `reserved` is 0. The frame may close the window here. The
    // result is not used.
    virtual HRESULT EditorWindowAttached(QWidget* window, int reserved) = 0;

protected:
    // Protected, so code that holds only an IHostFrame pointer cannot delete the frame; its
    // lifetime stays with the host. Not virtual, so it adds no slot to the table.
    ~IHostFrame() = default;
};

// Base for host-side frames: the reserved operations answer E_NOTIMPL, EditorWindowAttached is left
// to the frame.
class HostFrameBase : public IHostFrame {
public:
// Each expansion is a complete function body, so no semicolon is needed between entries. With
// override, the compiler rejects an entry whose name or signature no longer matches the interface.
#define HOSTFRAME_DEFINE_RESERVED(n)                                                               \
    HRESULT FrameReserved##n() override                                                            \
    {                                                                                              \
        return E_NOTIMPL;                                                                          \
    }
    // Overrides reuse the slots set by IHostFrame, so this expansion leaves the table layout
    // unchanged. EditorWindowAttached stays pure, which keeps this class abstract until a derived
    // frame defines it.
    HOSTFRAME_RESERVED_OPERATIONS(HOSTFRAME_DEFINE_RESERVED)
#undef HOSTFRAME_DEFINE_RESERVED

protected:
    // Protected and not virtual here too: a concrete frame is destroyed through its own type, not
    // through a pointer to this base.
    ~HostFrameBase() = default;
};
