#include "FailingAllocator.h"

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace {

std::atomic<bool> armed{false};
std::thread::id armedThread;
int counted = 0;
int failAt = 0;
bool injected = false;

// The start of the loaded object that holds `address`.
const void* objectBase(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool isThisProgram(const void* caller)
{
    static const void* const programBase = objectBase(reinterpret_cast<const void*>(&objectBase));
    return objectBase(caller) == programBase;
}

bool failThisAllocation(const void* caller)
{
    if (!armed.load() || std::this_thread::get_id() != armedThread || !isThisProgram(caller))
        return false;
    if (++counted != failAt)
        return false;
    injected = true;
    return true;
}

} // namespace

namespace FailingAllocator {

void arm(int allocation)
{
    armedThread = std::this_thread::get_id();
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

} // namespace FailingAllocator

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failThisAllocation(__builtin_return_address(0)))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
