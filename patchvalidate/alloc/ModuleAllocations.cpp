#include "patchvalidate/alloc/ModuleAllocations.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <new>

// The replacements must be what the module binds to, so they stay visible from the executable
// even under the project's hidden-by-default visibility.
#define REPLACEMENT __attribute__((visibility("default")))

using ModuleAllocations::Forms;

namespace {

struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};

constexpr int maxRanges = 64;
CodeRange ranges[maxRanges];
int rangeCount = 0;

// Each thread has its own, which only it reads and writes: other threads' allocations never
// count, and operator new needs no lock. Constant-initialised, so reading it never allocates.
struct Arming {
    bool armed = false;
    Forms forms = Forms::Both;
    int counted = 0;
    int failAt = 0;
    bool injected = false;
};
thread_local Arming arming;

void addCode(std::uintptr_t begin, std::uintptr_t end)
{
    for (int i = 0; i < rangeCount; ++i) {
        if (ranges[i].begin == begin && ranges[i].end == end)
            return;
    }
    if (rangeCount < maxRanges)
        ranges[rangeCount++] = {begin, end};
}

bool fromModule(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < rangeCount; ++i) {
        if (address >= ranges[i].begin && address < ranges[i].end)
            return true;
    }
    return false;
}

bool failHere(Forms form, const void* caller)
{
    if (!arming.armed || !(static_cast<int>(arming.forms) & static_cast<int>(form)) ||
        !fromModule(caller))
        return false;
    if (++arming.counted != arming.failAt)
        return false;
    arming.injected = true;
    return true;
}

// The operator replaced: the next definition of `symbol` in the search order after this program.
template <typename Operator> Operator replaced(const char* symbol)
{
    return reinterpret_cast<Operator>(dlsym(RTLD_NEXT, symbol));
}

using Throwing = void* (*)(std::size_t);
using Nothrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

} // namespace

namespace ModuleAllocations {

void addCodeOf(const dl_phdr_info& object)
{
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
            addCode(object.dlpi_addr + segment.p_vaddr,
                    object.dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
}

bool addCodeOfObjectHolding(const void* address)
{
    auto wanted = reinterpret_cast<ElfW(Addr)>(address);
    const auto holds = [](dl_phdr_info* info, std::size_t, void* data) {
        const ElfW(Addr) at = *static_cast<const ElfW(Addr)*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            const ElfW(Addr) begin = info->dlpi_addr + segment.p_vaddr;
            if (segment.p_type == PT_LOAD && at >= begin && at < begin + segment.p_memsz) {
                addCodeOf(*info);
                return 1;
            }
        }
        return 0;
    };
    return dl_iterate_phdr(holds, &wanted) != 0;
}

void forgetCode()
{
    rangeCount = 0;
}

void arm(int allocation, Forms forms)
{
    arming = Arming{true, forms, 0, allocation, false};
}

Run disarm()
{
    arming.armed = false;
    return Run{arming.counted, arming.injected};
}

} // namespace ModuleAllocations

// The caller's address is taken by each operator itself: one call deeper it would be this file's.
REPLACEMENT void* operator new(std::size_t size)
{
    static const auto next = replaced<Throwing>("_Znwm");
    if (failHere(Forms::Throwing, __builtin_return_address(0)))
        throw std::bad_alloc();
    return next(size);
}

REPLACEMENT void* operator new[](std::size_t size)
{
    static const auto next = replaced<Throwing>("_Znam");
    if (failHere(Forms::Throwing, __builtin_return_address(0)))
        throw std::bad_alloc();
    return next(size);
}

REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    static const auto next = replaced<Nothrow>("_ZnwmRKSt9nothrow_t");
    return failHere(Forms::Nothrow, __builtin_return_address(0)) ? nullptr : next(size, nothrow);
}

REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    static const auto next = replaced<Nothrow>("_ZnamRKSt9nothrow_t");
    return failHere(Forms::Nothrow, __builtin_return_address(0)) ? nullptr : next(size, nothrow);
}
