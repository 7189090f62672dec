// The descriptor record is declared by the contract, and each module defines its constructor and
// destructor: the record is made and freed only inside the module that describes itself with it
// (the host hands it back to ReleaseEditorDescriptor).
#include <patcheditor/EditorDescriptor.h>

#include <utility>

#include <QKeySequence>
#include <QString>

EditorDescriptor::EditorDescriptor()
    : reserved0(0), reserved1(0), title(nullptr), shortcut(nullptr), menuPath(nullptr),
      groupCode(0), itemCode(0), revision(1), typeTag{}, pageNumber16(0), pageNumber(0),
      available(0), limitA(-1), limitB(-1)
{
}

EditorDescriptor::~EditorDescriptor()
{
    freeOwnedObjects();
}

// Each field is nulled before its object is deleted, so the record never points at freed memory.
void EditorDescriptor::freeOwnedObjects()
{
    delete std::exchange(title, nullptr);
    delete std::exchange(shortcut, nullptr);
    delete std::exchange(menuPath, nullptr);
}
