/*
 * Builds a host-owned descriptor from one row of a catalogue table. The kind is checked before
 * anything is allocated, since the row lookup does no check. Each text is then allocated
 * separately, so one failure leaves the others intact.
 */
#include "addonbase/Catalogue.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QKeySequence>
#include <QString>
#include <QStringBuilder>

#include <patcheditor/EditorDescriptorOwnership.h>

namespace editor_helpers {

namespace {

// A heap object made from `make()` for a descriptor field, or null when memory runs out.
template <typename T, typename Make> T* allocateField(Make make) noexcept
{
    // The nothrow new covers only the object's own memory; make() can still throw while it builds
    // the text, and an exception leaving this noexcept function would end the process.
    try {
        return new (std::nothrow) T(make());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

EditorDescriptor* makeDescriptor(const Catalogue& catalogue, std::int32_t kind) noexcept
{
    if (!catalogue.hasKind(kind))
        return nullptr;
    auto* descriptor = new (std::nothrow) EditorDescriptor;
    if (!descriptor)
        return nullptr;

    const CatalogueKind& row = catalogue.row(kind);
    const QLatin1String name(row.name);
    descriptor->classId = catalogue.classId;
    descriptor->title = allocateField<QString>(
        [&] { return QString(QLatin1String(catalogue.titlePrefix) % name); });
    descriptor->menuPath = allocateField<QString>(
        [&] { return QString(QLatin1String(catalogue.menu) % QLatin1String("[/]") % name); });
    if (row.shortcut)
        descriptor->shortcut =
            allocateField<QKeySequence>([&] { return QKeySequence(QLatin1String(row.shortcut)); });
    descriptor->itemCode = row.itemCode;
    descriptor->groupCode = catalogue.groupCode;
    descriptor->available = 1;
    // A longer tag is cut to leave room for the terminator; "TABBED" copies 6 characters and puts
    // the zero at index 6.
    const std::size_t tagLength =
        std::min(std::strlen(catalogue.typeTag), sizeof descriptor->typeTag - 1);
    std::memcpy(descriptor->typeTag, catalogue.typeTag, tagLength);
    descriptor->typeTag[tagLength] = '\0';
    descriptor->pageNumber16 = static_cast<std::int16_t>(row.pageNumber);
    descriptor->pageNumber = row.pageNumber;
    return descriptor;
}

} // namespace editor_helpers
