#pragma once

#include <cstdint>

#include <patcheditor/Guid.h>

// The patch editor's catalogue: six editor kinds, all of them pages of one editor window.

// {E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1}: the class identifier every patch editor descriptor
// carries, whatever its kind.
constexpr Guid PatchEditorClassId(0xE3243B44, 0xE7C9, 0x4A79, 0xAB, 0x1F, 0x05, 0x38, 0xA4, 0xF2,
                                  0xDA, 0xB1);

// One editor kind. `kind` is the number the host passes to the add-on (1..editorKindCount);
// the kind opens page kind - 1 of the window, whose tab reads `tabTitle` and whose content the
// host's component host makes from `pageClassId` on the page's first visit.
struct EditorKindInfo {
    std::int32_t kind;
    const char* name;
    const char* tabTitle;
    Guid pageClassId;
};

constexpr std::int32_t editorKindCount = 6;

// Row k - 1 is kind k; a host must be able to make a widget for every `pageClassId` here.
constexpr EditorKindInfo editorKinds[editorKindCount] = {
    {1, "Input Patch", "INPUT PATCH",
     Guid(0x9685401C, 0x26EC, 0x4E11, 0x9E, 0x8C, 0x89, 0x92, 0xB2, 0x98, 0x98, 0x4F)},
    {2, "Output Patch", "OUTPUT PATCH",
     Guid(0xB64E22E7, 0x5004, 0x4657, 0xB3, 0x93, 0x2A, 0x82, 0x4D, 0x1B, 0x36, 0xE4)},
    {3, "Input Insert Patch", "INPUT INSERT PATCH",
     Guid(0x3F5455D4, 0x9D40, 0x4322, 0xBA, 0x87, 0xF8, 0xA5, 0x9D, 0xD2, 0x5B, 0x03)},
    {4, "Output Insert Patch", "OUTPUT INSERT PATCH",
     Guid(0xFBAA4A47, 0x502F, 0x4D8D, 0x91, 0x9F, 0x36, 0x9E, 0x1B, 0x12, 0xD8, 0x50)},
    {5, "Direct Out Patch", "DIRECT OUT PATCH",
     Guid(0x5ECEF38A, 0x3EAD, 0x4567, 0xB9, 0x6E, 0xD9, 0xC1, 0xC6, 0x52, 0x63, 0x5F)},
    {6, "Patch List", "PATCH LIST",
     Guid(0x27CE54AF, 0x193B, 0x40FD, 0xBD, 0xE0, 0xEC, 0x7B, 0x14, 0x9F, 0x59, 0x06)},
};

constexpr bool isEditorKind(std::int32_t kind)
{
    return kind >= 1 && kind <= editorKindCount;
}

// The row of `kind`, which must satisfy isEditorKind.
constexpr const EditorKindInfo& editorKindInfo(std::int32_t kind)
{
    return editorKinds[kind - 1];
}

namespace editor_kinds_check {
constexpr bool rowsAreInKindOrder()
{
    for (std::int32_t row = 0; row < editorKindCount; ++row) {
        if (editorKinds[row].kind != row + 1)
            return false;
    }
    return true;
}
static_assert(rowsAreInKindOrder(), "row k - 1 of editorKinds is kind k");
} // namespace editor_kinds_check
