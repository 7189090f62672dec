#pragma once

#include <cstdint>

#include <patcheditor/ComBase.h>

class IComponentHost;
class IEditorExtensions;
class QWidget;
struct EditorDescriptor;

// An editor add-on, as a host loads and drives it.
//
// The life of an add-on, in the order a host makes the calls:
//  1. Load the module (dlopen). Loading builds the module's constants and nothing else.
//  2. Call its one export, ardo5_factory: a new add-on with a use count of 1, the host's
//     reference. A null result means no add-on (no memory); unload nothing, stop here.
//  3. Initialize, with the host's component host (IComponentHost), before any window is made.
//  4. GetEditorCount, then CreateEditorDescriptor for each kind 1..count to offer the kinds in the
//     host's menus; give every descriptor back with ReleaseEditorDescriptor once read.
//  5. CreateEditorWindow for a kind the user opens; show the window as the host's own.
//  6. GetEditorExtensions for the window, then IEditorExtensions::SetHostFrame with the host's
//     frame object.
//  7. ShowEditorPage to turn an open window to another kind's page; the window's pages are made
//     by the component host as they are first shown.
//  8. IEditorExtensions::GetPrivateData before the window closes, to save its state, and
//     SetPrivateData on a new window to restore it, right after step 5 or 6: the saved tab is
//     current at once and wins over the one the window opens at; no turn of the loop is needed
//     in between.
//  9. Close the window (QWidget::close): it deletes itself, its pages with it. Its pointer and its
//     IEditorExtensions pointer are invalid from then on.
// 10. The last Release, once every window is closed: the add-on deletes itself.
// 11. The module stays loaded once loaded: a dlclose does not unmap it, so requests and deletions
//     still queued in the event loop run safely afterwards. Reloading gives the same module.
//
// Threads: every operation belongs on the GUI thread (the thread that runs the toolkit's event
// loop), but for AddRef, Release, QueryInterface and ShowEditorPage with a kind of 1 or more,
// which any thread may call (ShowEditorPage only while its window lives).
//
// No operation throws: every failure is a result code, and a host's exception from its own
// objects is contained inside the module.
//
// A window's current tab and its page: the current tab is the one the tab bar marks and
// IEditorExtensions::GetPrivateData reports; its page's content is made by the component host on
// the page's first visit, on the GUI thread. The host's and the user's choices of a page are the
// page CreateEditorWindow opens at, ShowEditorPage of either sign, SetPrivateData, a click on a tab
// (the current one included), a tab key and a press by assistive technology. The rule:
// - The choice made last is the current tab once the event loop turns, however the requests of
//   earlier choices arrive. A request that a later choice superseded changes no tab and makes no
//   content when it arrives.
// - The current tab's page, while it has no content (never made, or refused by the component
//   host), is asked for once.
// - Only a choice that names a page counts: ShowEditorPage with a kind that has no page and
//   SetPrivateData that names no tab change nothing and supersede nothing.
// When each choice shows: after CreateEditorWindow, SetPrivateData, a click or a key the tab is
// current during the call and its content is made once the loop runs; after ShowEditorPage with
// a kind of 1 or more nothing changes during the call, and the tab becomes current when the request
// arrives on the GUI thread, unless a later choice was made meanwhile (until then GetPrivateData
// reports the tab current before); after ShowEditorPage with a kind of 0 or less the content is
// made and the tab current during the call. A choice made inside a host's call (CreateComponent
// that chooses another page and turns the loop) is later than the one being carried out.
//
// Orders and their outcome, for a window w from CreateEditorWindow(1), which opens at page 0
// (pages count from 0: kind k is page k - 1), every call before the loop first turns unless said:
//
//   calls                                                          tab then   contents made
//   ShowEditorPage(w, 3)                                           2          page 2
//   ShowEditorPage(w, 2); SetPrivateData(0)                        0          page 0
//   SetPrivateData(2); ShowEditorPage(w, -4)                       4          page 4
//   ShowEditorPage(w, 6); SetPrivateData(2); ShowEditorPage(w, -4) 4          page 4
//   ShowEditorPage(w, -4); ShowEditorPage(w, 2)                    1          pages 4 and 1
//   ShowEditorPage(w, 7), or SetPrivateData(6)                     0          page 0
//   on tab 0, shown: Ctrl+PgDown; ShowEditorPage(w, -1)            1          page 1
//   on tab 0: ShowEditorPage(w, 3), then a click on tab 0          0          none more
//   on tab 0: ShowEditorPage(w, 3), and the component host, asked
//     for page 2, calls SetPrivateData(0) and turns the loop       0          page 2, once
//   the same with SetPrivateData(4)                                4          pages 2 and 4
//
// A page whose content has been made is not made again, however often it is chosen. A window
// that has accepted a close (close() returned true, or its Close key) makes no content and calls
// nothing of the host from then on, though it deletes itself only once the loop turns.

// {6E5CB24E-A0BB-400D-9B75-042334A0C76A}
constexpr Guid IID_IGenericEditorPluginInterface(0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75, 0x04, 0x23,
                                                 0x34, 0xA0, 0xC7, 0x6A);

// The setup operations that every editor add-on answers, after IUnknown's three. The add-on's
// QueryInterface answers IID_IUnknown and IID_IGenericEditorPluginInterface with the object itself
// (one reference added) and nothing else; a null iid or out gives E_POINTER, with null stored in
// `*out` when `out` is not null, as after any other refusal.
class IGenericEditorPluginInterfaceBase : public IUnknown {
public:
    // [GUI thread] Stores `host` for the windows made from now on, replacing any earlier one; a
    // null host is stored too (windows made then create no page content). The component host is
    // not reference-counted: it must outlive every window made while it is stored. `unused` is not
    // read. Returns S_OK.
    virtual HRESULT Initialize(std::intptr_t unused, IComponentHost* host) = 0;
    // [GUI thread] Nothing to do after construction; the factory has called it already. Returns
    // S_OK.
    virtual HRESULT FinalConstruct() = 0;
    // [any thread] Returns E_NOTIMPL; `unused` is not read.
    virtual HRESULT UnsupportedRequest(std::intptr_t unused) = 0;

protected:
    ~IGenericEditorPluginInterfaceBase() = default;
};

// What the host calls on an editor add-on. Operations with a trailing `HRESULT* out` store their
// result code there when `out` is not null; a null `out` is always allowed.
class IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    // [any thread] The number of editor kinds, numbered 1..count. Stores S_OK.
    virtual std::int32_t GetEditorCount(HRESULT* out) = 0;

    // [GUI thread] A new descriptor of `kind` (1..GetEditorCount()), owned by the host until it
    // gives it back with ReleaseEditorDescriptor (never with delete: the add-on frees it, with the
    // objects it points to). Stores S_OK. Returns null and stores E_FAIL for any other kind or
    // when memory runs out; a title, menu path or shortcut that cannot be allocated is null in an
    // otherwise complete descriptor (still S_OK).
    virtual EditorDescriptor* CreateEditorDescriptor(std::int32_t kind, HRESULT* out) = 0;
    // [GUI thread] The same as CreateEditorDescriptor in every case.
    virtual EditorDescriptor* CreateEditorDescriptor2(std::int32_t kind, HRESULT* out) = 0;
    // [GUI thread] Frees a descriptor that this add-on made, and the objects it points to; each
    // descriptor once. Returns S_OK, or E_FAIL for null.
    virtual HRESULT ReleaseEditorDescriptor(EditorDescriptor* descriptor) = 0;

    // [GUI thread] Makes the editor window for `kind` (1..GetEditorCount()): a top-level window,
    // not shown, that deletes itself when closed and takes the component host given to
    // Initialize. The window opens at the page of `kind`: that tab is current from the call on
    // (GetPrivateData reports it), and its content is made once the event loop runs, not during
    // the call. A page chosen after the call (SetPrivateData, ShowEditorPage of either sign, a
    // click on a tab) is the later choice and wins, as "a window's current tab and its page"
    // above has it. The window is whole or not made: when memory runs out nothing of it is left.
    // The add-on keeps no pointer to the window and counts no reference for it; the window keeps
    // a plain pointer to the add-on, which must outlive it. Stores S_OK. Returns null and stores
    // E_FAIL for any other kind, when memory runs out, and when the process has no QApplication
    // (none at all, or only a QCoreApplication or QGuiApplication), which widgets need; the
    // other operations need none.
    virtual QWidget* CreateEditorWindow(std::int32_t kind, HRESULT* out) = 0;
    // [GUI thread] The IEditorExtensions of a window made by CreateEditorWindow, valid as long as
    // the window lives; no reference is counted. Null for a null widget, a widget that is no such
    // window, or a window that another add-on object made (of this module too). Stores S_OK in
    // every case.
    virtual IEditorExtensions* GetEditorExtensions(QWidget* window, HRESULT* out) = 0;
    // Turns `window` to the page of `kind`. Returns S_OK, or E_FAIL, changing nothing, when
    // `window` is null or not a window that this add-on object made. A page that has no content
    // (never made, or refused by the component host) is asked for whenever it is chosen: by this
    // call, by SetPrivateData or by a click on its tab, the current one included.
    // [any thread, while the window lives] kind >= 1: returns at once; the page is shown, its tab
    //   made current and its content made on its first visit, on the GUI thread after the call,
    //   unless a later choice supersedes it meanwhile (see "a window's current tab and its page"
    //   above). A kind with no page is dropped when the request arrives. A request for a window
    //   closed meanwhile is dropped. Under a new application object, a window that outlived the
    //   one before is asked for its pages again from a call on the GUI thread on.
    //   While the application object goes (from the module's post-routine on, whatever the order
    //   of the others) and once it is gone, the request is dropped during the call and S_OK
    //   returned: nothing is queued then. A request queued before is carried out if the host
    //   delivers it meanwhile, or freed with the application's queue.
    // [GUI thread] kind <= 0: shows page -kind during the call instead (kind 0 is the first
    //   page); a kind with no page shows nothing.
    virtual HRESULT ShowEditorPage(QWidget* window, std::int32_t kind) = 0;
    // [any thread] Returns S_OK; `unused` is not read.
    virtual HRESULT IgnoredNotification(std::intptr_t unused) = 0;

    // The table ends with the destructor, as the add-on's binary layout has it: on this ABI that is
    // two slots (the complete and the deleting destructor). A host never calls them nor deletes an
    // add-on: the last Release does.
    virtual ~IGenericEditorPluginInterface() = default;
};

// The module's one export: a new add-on with a use count of 1, or null when memory runs out.
// [GUI thread]
extern "C" IGenericEditorPluginInterface* ardo5_factory();
using Ardo5Factory = IGenericEditorPluginInterface* (*)();
