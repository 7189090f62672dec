// Slow, not broken: CreateEditorWindow waits 200 ms before it makes the window, so that a long
// session outlasts the share of the test's time limit that a session may take.
#include <chrono>
#include <thread>

#include "TablePatch.h"

namespace {

using CreateWindow = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

QWidget* slowly(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* result)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return original<CreateWindow>(slot::CreateEditorWindow)(self, kind, result);
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, slowly)
