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
// toolkit, so the host reads them in place. `menuPath` names the host's menus from the top,
// separated by "[/]" ("&Windows[/]Patch Editor[/]Input Patch"); `pageNumber` is the page the
// kind opens. The record refers to no add-on and to no other descriptor.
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

    Guid classId;
    std::int32_t reserved0;
    std::int32_t reserved1;
    QString* title;
    QKeySequence* shortcut;
    QString* menuPath;
    std::int16_t groupCode;
    std::int16_t itemCode;
    std::int16_t revision;
    char typeTag[10];
    std::int16_t pageNumber16;
    std::int32_t pageNumber;
    std::int32_t available;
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
