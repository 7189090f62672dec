#include "addon/EditorDescriptor.h"

#include <QKeySequence>
#include <QString>

// The padding after pageNumber16 and the tenth byte of typeTag are left as they are: they carry
// no meaning.
EditorDescriptor::EditorDescriptor()
    : reserved0(0),
      reserved1(0),
      title(nullptr),
      shortcut(nullptr),
      menuPath(nullptr),
      groupCode(2100),
      itemCode(2100),
      revision(1),
      pageNumber16(0),
      pageNumber(0),
      available(0),
      limitA(-1),
      limitB(-1)
{
    typeTag[0] = '\0';
}

namespace {

template <typename T>
void freeField(T*& field)
{
    T* object = field;
    field = nullptr;
    delete object;
}

} // namespace

// Frees title, shortcut and menuPath in that order, nulling each field first.
EditorDescriptor::~EditorDescriptor()
{
    freeField(title);
    freeField(shortcut);
    freeField(menuPath);
}
