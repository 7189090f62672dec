#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/Guid.h"

class QKeySequence;
class QString;

// The record by which an add-on describes one editor kind to the host. The host reads it in place,
// so its layout is fixed: with 4-byte pointers it is 72 bytes at the offsets checked below; with
// 8-byte pointers the same fields follow in the same order, each aligned to its own size. The record
// owns the three objects it points to; any of them may be null.
struct EditorDescriptor {
    EditorDescriptor();
    // Frees title, shortcut and menuPath.
    ~EditorDescriptor();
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
