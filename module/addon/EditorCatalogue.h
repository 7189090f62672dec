#pragma once

#include <cstdint>

#include <patcheditor/EditorKinds.h>

struct EditorDescriptor;

// A new descriptor for `kind` (see editorKinds), or null for a kind outside 1..editorKindCount or
// when the record cannot be allocated. A text or shortcut that cannot be allocated leaves its
// field null. Never throws.
EditorDescriptor* buildEditorDescriptor(std::int32_t kind);
