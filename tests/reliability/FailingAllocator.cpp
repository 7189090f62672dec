#include "FailingAllocator.h"

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

using FailingAllocator::Kind;

namespace {

std::atomic<bool> armed{false};
std::thread::id armedThread;
Kind armedKind = Kind::Nothrow;
int counted = 0;
int failAt = 0;
bool injected = false;
const void* countedObject = nullptr;

// The start of the loaded object that holds `address`.
const void* objectBase(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool isCodeUnderTest(const void* caller)
{
    static const void* const programBase = objectBase(reinterpret_cast<const void*>(&objectBase));
    return objectBase(caller) == (countedObject ? countedObject : programBase);
}

bool failThisAllocation(Kind kind, const void* caller)
{
    if (!armed.load() || kind != armedKind || std::this_thread::get_id() != armedThread ||
        !isCodeUnderTest(caller))
        return false;
    if (++counted != failAt)
        return false;
    injected = true;
    return true;
}

} // namespace

namespace FailingAllocator {

void arm(int allocation, Kind kind)
{
    armedThread = std::this_thread::get_id();
    armedKind = kind;
    counted = 0;
    failAt = allocation;
    injected = false;
    armed.store(true);
}

Run disarm()
{
    armed.store(false);
    return Run{counted, injected};
}

void countCallersIn(const void* address)
{
    countedObject = objectBase(address);
}

} // namespace FailingAllocator

// The replaced operator hands every allocation that it does not fail to the one it replaces (the
// standard library's, or a sanitizer's), found after this program in the search order.
void* operator new(std::size_t size)
{
    using OperatorNew = void* (*)(std::size_t);
    static const auto replaced = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, "_Znwm"));
    if (failThisAllocation(Kind::Throwing, __builtin_return_address(0)))
        throw std::bad_alloc();
    return replaced(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failThisAllocation(Kind::Nothrow, __builtin_return_address(0)))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
