#include "addon/PatchAddOn.h"

#include <new>

#include "addon/Trace.h"

PatchAddOn::PatchAddOn() noexcept
{
    addOnTrace("PatchAddOn::PatchAddOn() Constructor called - useCount: 1");
}

PatchAddOn::~PatchAddOn() = default;

std::unique_ptr<PatchIEditorExtensions> PatchAddOn::makeWindow(std::int32_t)
{
    return std::unique_ptr<PatchIEditorExtensions>(new (std::nothrow) PatchIEditorExtensions(
        this, componentHost(), nullptr, Qt::WindowFlags()));
}

void PatchAddOn::traceUseCount(UseCountChange change, std::int32_t count) noexcept
{
    if (change == UseCountChange::AddRef)
        addOnTrace("PatchAddOn:: AddRef() yields:%ld", static_cast<long>(count));
    else
        addOnTrace("PatchAddOn::Release() yields:%ld", static_cast<long>(count));
}
