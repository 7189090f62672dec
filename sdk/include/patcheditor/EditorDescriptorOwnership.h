#pragma once

#include <QKeySequence>
#include <QString>

#include <patcheditor/EditorDescriptor.h>

// How a descriptor frees what it owns: for the module that makes descriptors and frees them in
// its ReleaseEditorDescriptor. Hosts have no use for it.

namespace editor_descriptor_ownership {
template <typename T> void freeField(T*& field)
{
    T* object = field;
    field = nullptr;
    delete object;
}
} // namespace editor_descriptor_ownership

inline EditorDescriptor::~EditorDescriptor()
{
    editor_descriptor_ownership::freeField(title);
    editor_descriptor_ownership::freeField(shortcut);
    editor_descriptor_ownership::freeField(menuPath);
}
