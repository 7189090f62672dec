// Compiled on its own with -m32 and without Qt (see CMakeLists.txt): the descriptor record as a
// host with 4-byte pointers reads it. Only compilation matters; nothing here runs.
#include <cstddef>

#include <patcheditor/EditorDescriptor.h>

static_assert(sizeof(void*) == 4, "compile this check with 4-byte pointers (-m32)");

static_assert(sizeof(EditorDescriptor) == 72, "size");
static_assert(offsetof(EditorDescriptor, classId) == 0, "classId");
static_assert(offsetof(EditorDescriptor, reserved0) == 16, "reserved0");
static_assert(offsetof(EditorDescriptor, reserved1) == 20, "reserved1");
static_assert(offsetof(EditorDescriptor, title) == 24, "title");
static_assert(offsetof(EditorDescriptor, shortcut) == 28, "shortcut");
static_assert(offsetof(EditorDescriptor, menuPath) == 32, "menuPath");
static_assert(offsetof(EditorDescriptor, groupCode) == 36, "groupCode");
static_assert(offsetof(EditorDescriptor, itemCode) == 38, "itemCode");
static_assert(offsetof(EditorDescriptor, revision) == 40, "revision");
static_assert(offsetof(EditorDescriptor, typeTag) == 42, "typeTag");
static_assert(sizeof(EditorDescriptor::typeTag) == 10, "typeTag size");
static_assert(offsetof(EditorDescriptor, pageNumber16) == 52, "pageNumber16");
static_assert(offsetof(EditorDescriptor, pageNumber) == 56, "pageNumber");
static_assert(offsetof(EditorDescriptor, available) == 60, "available");
static_assert(offsetof(EditorDescriptor, limitA) == 64, "limitA");
static_assert(offsetof(EditorDescriptor, limitB) == 68, "limitB");
