#pragma once

#include <ucontext.h>

// [in a signal handler given SA_SIGINFO] The address of the instruction that the signal
// interrupted, read from the handler's third argument; null on a machine this does not know.
inline const void* interruptedInstruction(const void* context)
{
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(machine->pc);
#else
    (void)machine;
    return nullptr;
#endif
}
