// Our module with one fault that the demo host must survive and blame on the module, chosen by
// MODULE_FAULT (tests/patchhost/CMakeLists.txt names each). The add-on is ours with one slot of
// its table replaced (tests/patchvalidate/broken/TablePatch.h).
#include <chrono>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include "tests/patchvalidate/broken/TablePatch.h"
#include <patcheditor/EditorDescriptor.h>

namespace {

using CreateWindow = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
using CreateDescriptor = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t,
                                               HRESULT*);

[[maybe_unused]] [[noreturn]] void hang()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

[[maybe_unused]] QWidget* originalWindow(IGenericEditorPluginInterface* self, std::int32_t kind,
                                         HRESULT* out)
{
    return original<CreateWindow>(slot::CreateEditorWindow)(self, kind, out);
}

#if MODULE_FAULT == 1 // crashes when the host gives back its reference at the session's end
std::int32_t crashes(IGenericEditorPluginInterface*)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
const SlotReplacement fault{slot::Release, reinterpret_cast<void*>(crashes)};
#elif MODULE_FAULT == 2 // throws out of CreateEditorWindow
QWidget* throws(IGenericEditorPluginInterface*, std::int32_t, HRESULT*)
{
    throw std::runtime_error("no window today");
}
const SlotReplacement fault{slot::CreateEditorWindow, reinterpret_cast<void*>(throws)};
#elif MODULE_FAULT == 3 // never returns from GetEditorCount
int hangs(IGenericEditorPluginInterface*, HRESULT*)
{
    hang();
}
const SlotReplacement fault{slot::GetEditorCount, reinterpret_cast<void*>(hangs)};
#elif MODULE_FAULT == 4 // makes its window, then hangs in an event it posted
QWidget* hangsInTheLoop(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    QTimer::singleShot(0, [] { hang(); });
    return originalWindow(self, kind, out);
}
const SlotReplacement fault{slot::CreateEditorWindow, reinterpret_cast<void*>(hangsInTheLoop)};
#elif MODULE_FAULT == 5 // gives its windows no component host: their pages never ask for content
HRESULT withoutHost(IGenericEditorPluginInterface* self, std::intptr_t unused, IComponentHost*)
{
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, nullptr);
}
const SlotReplacement fault{slot::Initialize, reinterpret_cast<void*>(withoutHost)};
#elif MODULE_FAULT == 6 // ends the process, as a finished program would, in CreateEditorWindow
QWidget* exits(IGenericEditorPluginInterface*, std::int32_t, HRESULT*)
{
    std::exit(0);
}
const SlotReplacement fault{slot::CreateEditorWindow, reinterpret_cast<void*>(exits)};
#elif MODULE_FAULT == 7 // ends the process at once, without exit handlers, in GetEditorCount
int endsAtOnce(IGenericEditorPluginInterface*, HRESULT*)
{
    _exit(0);
}
const SlotReplacement fault{slot::GetEditorCount, reinterpret_cast<void*>(endsAtOnce)};
#elif MODULE_FAULT == 8 || MODULE_FAULT == 9 // claims the largest count of editors there is
int claimsEveryKind(IGenericEditorPluginInterface*, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return INT_MAX;
}
const SlotReplacement fault{slot::GetEditorCount, reinterpret_cast<void*>(claimsEveryKind)};
#elif MODULE_FAULT == 10                     // asks the application to exit while making its window
QWidget* asksTheApplicationToExit(IGenericEditorPluginInterface* self, std::int32_t kind,
                                  HRESULT* out)
{
    QCoreApplication::exit(0);
    return originalWindow(self, kind, out);
}
const SlotReplacement fault{slot::CreateEditorWindow,
                            reinterpret_cast<void*>(asksTheApplicationToExit)};
#elif MODULE_FAULT == 11 // changes the working directory while making its window
QWidget* changesFolder(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    [[maybe_unused]] const int changed = chdir("..");
    return originalWindow(self, kind, out);
}
const SlotReplacement fault{slot::CreateEditorWindow, reinterpret_cast<void*>(changesFolder)};
#elif MODULE_FAULT == 12 // hands the host a descriptor whose title points nowhere
EditorDescriptor* danglingTitle(IGenericEditorPluginInterface* self, std::int32_t kind,
                                HRESULT* out)
{
    EditorDescriptor* descriptor =
        original<CreateDescriptor>(slot::CreateEditorDescriptor)(self, kind, out);
    if (descriptor)
        descriptor->title = reinterpret_cast<QString*>(std::uintptr_t(16));
    return descriptor;
}
const SlotReplacement fault{slot::CreateEditorDescriptor, reinterpret_cast<void*>(danglingTitle)};
#endif

#if MODULE_FAULT == 9
// And a descriptor for each: the first kind's, numbered as asked.
EditorDescriptor* describesEveryKind(IGenericEditorPluginInterface* self, std::int32_t,
                                     HRESULT* out)
{
    return original<CreateDescriptor>(slot::CreateEditorDescriptor)(self, 1, out);
}
#endif

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
#if MODULE_FAULT == 9
    return patchedAddOn(
        {fault, {slot::CreateEditorDescriptor, reinterpret_cast<void*>(describesEveryKind)}});
#else
    return patchedAddOn({fault});
#endif
}
