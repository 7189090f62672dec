#pragma once

#include <cstdint>

#include "hostapi/Guid.h"

struct EditorDescriptor;

// The six editor kinds the add-on offers, numbered 1..6; each opens page kind - 1 of the patch
// editor window.
constexpr std::int32_t editorKindCount = 6;

// {E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1}, carried by every descriptor.
constexpr Guid PatchEditorClassId(0xE3243B44, 0xE7C9, 0x4A79, 0xAB, 0x1F, 0x05, 0x38, 0xA4, 0xF2,
                                  0xDA, 0xB1);

// Indexed by kind; index 0 is unused.
extern const char* const editorKindNames[editorKindCount + 1];

constexpr bool isEditorKind(std::int32_t kind)
{
    return kind >= 1 && kind <= editorKindCount;
}

// A new descriptor for `kind`, or null for a kind outside 1..6 or when the record cannot be
// allocated. A text or shortcut that cannot be allocated leaves its field null. Never throws.
EditorDescriptor* buildEditorDescriptor(std::int32_t kind);
