// Breaks: CreateEditorWindow never returns.
#include <chrono>
#include <thread>

#include "TablePatch.h"

namespace {

// The caller gets neither window nor result code.
[[noreturn]] QWidget* neverReturns(IGenericEditorPluginInterface*, std::int32_t, HRESULT*)
{
    // Sleeping each turn keeps the endless wait from occupying a processor.
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, neverReturns)
