#pragma once

#include <cstddef>
#include <cstdint>

#include <patcheditor/Guid.h>

class QKeySequence;
class QString;

// The record by which an add-on describes one editor kind to the host. The host reads it in place,
// so its layout is fixed: with 4-byte pointers it is 72 bytes at the offsets checked below; with
// 8-byte pointers the same fields follow in the same order, each aligned to its own size.
//
// Ownership: the add-on makes it (CreateEditorDescriptor) and frees it (ReleaseEditorDescriptor);
// the host only reads it between the two and never deletes it. The record owns the toolkit objects
// it points to (title, shortcut, menuPath), any of which may be null; host and module share one
// toolkit, so the host reads them in place. The record refers to no add-on and to no other
// descriptor.
//
// Readers: the module writes every field and never reads a record back; the host reads it and
// writes nothing. Each field below says what it means, the values a module may give it, and what
// a host does with it. A host reads the fields it uses and must accept any value in the others, so
// a module gives them the values named here (the constructor's defaults where nothing else is
// said). The numeric fields hold values from 0 to 32767 unless a field says otherwise: hosts may
// read them as signed or unsigned.
//
// The patch editor's descriptors, for reference: classId PatchEditorClassId, title
// "Patch Editor -<kind name>", menuPath "&Windows[/]Patch Editor[/]<kind name>", shortcut Ctrl+5
// for kind 1 and none for the others, groupCode 300, itemCode 600 + kind, revision 1, typeTag
// "PTCHEDIT", pageNumber16 and pageNumber kind - 1, available 1, limitA and limitB -1, reserved0
// and reserved1 0.
struct EditorDescriptor {
    // The defaults a module starts from. The padding after pageNumber16 and the bytes of typeTag
    // after its NUL are left as they are: they carry no meaning.
    EditorDescriptor()
        : reserved0(0), reserved1(0), title(nullptr), shortcut(nullptr), menuPath(nullptr),
          groupCode(2100), itemCode(2100), revision(1), pageNumber16(0), pageNumber(0),
          available(0), limitA(-1), limitB(-1)
    {
        typeTag[0] = '\0';
    }
    // Frees title, shortcut and menuPath in that order, nulling each field first. Defined in
    // EditorDescriptorOwnership.h, which the module that makes descriptors includes; a host never
    // destroys one.
    inline ~EditorDescriptor();
    EditorDescriptor(const EditorDescriptor&) = delete;
    EditorDescriptor& operator=(const EditorDescriptor&) = delete;

    // The editor's class: one identifier per module, the same in every descriptor it makes
    // (PatchEditorClassId for the patch editor; make your own with uuidgen). A host tells modules
    // apart by it; it is not a page class (those go to IComponentHost::CreateComponent).
    Guid classId;
    // Reserved: 0. Hosts do not read them; a module that writes anything else may break a later
    // host that gives them a meaning.
    std::int32_t reserved0;
    std::int32_t reserved1;
    // The editor's caption, which the host shows where it names the kind; null for none.
    QString* title;
    // The host's keyboard shortcut for opening the kind; null for none.
    QKeySequence* shortcut;
    // Where the host's menus offer the kind: the levels from the top, separated by "[/]", "&"
    // before a level's mnemonic letter ("&Windows[/]Patch Editor[/]Input Patch"); at least two
    // non-empty levels. Null for a kind the host offers by its title alone, or not in a menu.
    QString* menuPath;
    // The host's number for the group of editors the kind belongs to: one value for all kinds of
    // a module. What it stands for lies with the host. Default 2100.
    std::int16_t groupCode;
    // The host's number for the kind: different for each kind of one module, since a host may
    // key its commands on it (patchvalidate fails a catalogue in which two kinds share one).
    // Default 2100.
    std::int16_t itemCode;
    // The record's revision: 1, the layout declared here and the only one there is.
    std::int16_t revision;
    // A short name of the editor type in printable ASCII, up to 9 characters and a NUL within the
    // 10 bytes ("PTCHEDIT"). Hosts may show it in lists and logs; nothing reads past the NUL, so
    // the bytes after it carry no meaning. Default: empty.
    char typeTag[10];
    // The page the kind opens, for hosts that read a 16-bit number: always equal to pageNumber.
    std::int16_t pageNumber16;
    // The page of the editor window the kind opens (0 to 32767): CreateEditorWindow(kind) and
    // ShowEditorPage(window, kind) show it. Hosts read it to know which page a kind stands for
    // (patchhost waits for it and names it). Several kinds may open one page.
    std::int32_t pageNumber;
    // 1 when the kind can be opened; 0, the default, marks one that a host may leave out.
    // Modules give 1 for every kind they count in GetEditorCount.
    std::int32_t available;
    // Limits the host may apply to the kind; -1, the default and the only value modules give,
    // means none.
    std::int32_t limitA;
    std::int32_t limitB;
};

namespace editor_descriptor_layout {
constexpr std::size_t p = sizeof(void*);
constexpr std::size_t afterPointers = 24 + 3 * p;
static_assert(offsetof(EditorDescriptor, classId) == 0, "classId");
static_assert(offsetof(EditorDescriptor, reserved0) == 16, "reserved0");
static_assert(offsetof(EditorDescriptor, reserved1) == 20, "reserved1");
static_assert(offsetof(EditorDescriptor, title) == 24, "title");
static_assert(offsetof(EditorDescriptor, shortcut) == 24 + p, "shortcut");
static_assert(offsetof(EditorDescriptor, menuPath) == 24 + 2 * p, "menuPath");
static_assert(offsetof(EditorDescriptor, groupCode) == afterPointers, "groupCode");
static_assert(offsetof(EditorDescriptor, itemCode) == afterPointers + 2, "itemCode");
static_assert(offsetof(EditorDescriptor, revision) == afterPointers + 4, "revision");
static_assert(offsetof(EditorDescriptor, typeTag) == afterPointers + 6, "typeTag");
static_assert(offsetof(EditorDescriptor, pageNumber16) == afterPointers + 16, "pageNumber16");
static_assert(offsetof(EditorDescriptor, pageNumber) == afterPointers + 20, "pageNumber");
static_assert(offsetof(EditorDescriptor, available) == afterPointers + 24, "available");
static_assert(offsetof(EditorDescriptor, limitA) == afterPointers + 28, "limitA");
static_assert(offsetof(EditorDescriptor, limitB) == afterPointers + 32, "limitB");
static_assert(p != 4 || sizeof(EditorDescriptor) == 72, "72 bytes with 4-byte pointers");
static_assert(p != 8 || sizeof(EditorDescriptor) == 88, "88 bytes with 8-byte pointers");
} // namespace editor_descriptor_layout
