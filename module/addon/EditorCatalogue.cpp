/*
 * Builds the record that describes one editor kind: the kind is checked first, then the record is
 * allocated and its texts, codes and page numbers filled in. The caller owns the result and gives
 * it back through PatchAddOn::ReleaseEditorDescriptor.
 */
#include "addon/EditorCatalogue.h"

#include <cstring>
#include <new>

#include <QKeySequence>
#include <QString>

#include <patcheditor/EditorDescriptorOwnership.h>

namespace {

constexpr char typeTagText[] = "PTCHEDIT";
static_assert(sizeof typeTagText == 9, "the type tag is 8 characters and its NUL");

// A heap object made from `make()` for a descriptor field, or null when memory runs out.
template <typename T, typename Make> T* allocateField(Make make) noexcept
{
    // The nothrow new covers only the object's own storage; make() can still throw while it builds
    // the value, and that too must end as null.
    try {
        return new (std::nothrow) T(make());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

EditorDescriptor* buildEditorDescriptor(std::int32_t kind)
{
    if (!isEditorKind(kind))
        return nullptr;
    auto* descriptor = new (std::nothrow) EditorDescriptor;
    if (!descriptor)
        return nullptr;

    const QLatin1String name(editorKindInfo(kind).name);
    descriptor->classId = PatchEditorClassId;
    descriptor->title =
        allocateField<QString>([&] { return QString("Patch Editor -%1").arg(name); });
    // The format has no %1: the name takes the lowest marker present, %2.
    descriptor->menuPath =
        allocateField<QString>([&] { return QString("&Windows[/]Patch Editor[/]%2").arg(name); });
    if (kind == 1)
        descriptor->shortcut =
            allocateField<QKeySequence>([] { return QKeySequence(QStringLiteral("Ctrl+5")); });
    // Kind 2 gets item code 602 and, below, page number 1: pages count from zero, as in
    // CreateEditorWindow.
    descriptor->itemCode = static_cast<std::int16_t>(600 + kind);
    descriptor->groupCode = 300;
    descriptor->available = 1;
    std::memcpy(descriptor->typeTag, typeTagText, sizeof typeTagText);
    descriptor->pageNumber16 = static_cast<std::int16_t>(kind - 1);
    descriptor->pageNumber = kind - 1;
    return descriptor;
}
