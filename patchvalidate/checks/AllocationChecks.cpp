// Allocation failure: the N-th allocation made by the module's own code fails, for every N in
// turn (every k-th below strictness 10), over the factory, the descriptors, a window's
// construction and a page request. The module must fail cleanly: no exception, a null result or
// a working object, and nothing left behind.
#include <algorithm>

#include <QPointer>
#include <QWidget>

#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/alloc/ModuleAllocations.h"
#include "patchvalidate/checks/HeapInUse.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Beyond this many allocations per phase the sweep samples.
constexpr int maxSweep = 400;
// Per failed allocation: a buffer a library takes once is not a leak.
constexpr long allowance = 512;

// What a phase made, kept across its armed part and its undoing.
struct Made {
    IGenericEditorPluginInterface* addOn = nullptr;
    QPointer<QWidget> window;
};

struct Phase {
    const char* name;
    void (*prepare)(HostedAddOn&, Made&); // unarmed
    void (*armed)(CheckContext&, HostedAddOn&, Made&);
    void (*undo)(HostedAddOn&, Made&); // unarmed; checks the result and gives everything back
};

void nothing(HostedAddOn&, Made&) {}

void callFactory(CheckContext& context, HostedAddOn&, Made& made)
{
    made.addOn = context.module.factory()();
}

void releaseAddOn(HostedAddOn&, Made& made)
{
    if (made.addOn)
        check(made.addOn->Release() == 0, "an add-on made under allocation failure is not freed");
}

void createDescriptors(CheckContext&, HostedAddOn& addOn, Made&)
{
    for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
        HRESULT result = 0x1234567;
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, &result);
        check(result == (descriptor ? S_OK : E_FAIL),
              "under allocation failure the result code does not match the descriptor");
        if (descriptor)
            addOn->ReleaseEditorDescriptor(descriptor);
    }
}

void openWindow(CheckContext&, HostedAddOn& addOn, Made& made)
{
    HRESULT result = 0x1234567;
    made.window = addOn->CreateEditorWindow(addOn.catalogue.kind(3), &result);
    check(result == (made.window ? S_OK : E_FAIL),
          "under allocation failure the result code does not match the window");
    settleEvents(1);
}

void openWindowUnarmed(HostedAddOn& addOn, Made& made)
{
    made.window = addOn->CreateEditorWindow(1, nullptr);
    check(made.window, "no window");
    settleEvents(1);
}

void requestPage(CheckContext&, HostedAddOn& addOn, Made& made)
{
    addOn->ShowEditorPage(made.window, addOn.catalogue.kind(5));
    settleEvents(1);
}

void deleteWindow(HostedAddOn& addOn, Made& made)
{
    delete made.window.data();
    settleEvents(2);
    addOn.host.forgetHistory();
}

ModuleAllocations::Run runPhase(CheckContext& context, const Phase& phase, HostedAddOn& addOn,
                                int failAt)
{
    Made made;
    phase.prepare(addOn, made);
    ModuleAllocations::arm(failAt);
    try {
        phase.armed(context, addOn, made);
    } catch (...) {
        ModuleAllocations::disarm();
        throw;
    }
    const ModuleAllocations::Run run = ModuleAllocations::disarm();
    phase.undo(addOn, made);
    return run;
}

void sweep(CheckContext& context, const Phase& phase)
{
    requireMeasurableHeap();
    HostedAddOn addOn(context);
    // The first run warms the toolkit's caches, the second counts.
    runPhase(context, phase, addOn, 0);
    const int total = runPhase(context, phase, addOn, 0).counted;
    if (total == 0) {
        context.note = std::string(phase.name) + ": the module's own code allocated nothing";
        return;
    }
    // Every allocation at strictness 10; below, every k-th, and at most maxSweep.
    const int stride = std::max({1, 11 - context.strictness, total / maxSweep});
    int runs = 0;
    for (int failAt = 1; failAt <= total; failAt += stride) {
        const std::string which = std::string(phase.name) + ", allocation " +
                                  std::to_string(failAt) + " of " + std::to_string(total);
        context.at(which + " failing");
        long before = heapInUse();
        runPhase(context, phase, addOn, failAt);
        long growth = heapInUse() - before;
        check(addOn.host.liveWidgets() == 0, which + " failing: content outlives its window");
        // The failure may take the toolkit down a path it had not taken yet, whose caches it then
        // fills once per process (Qt's plugin loader, looking for an accessible interface the
        // module could not make): the same failure again tells a cache, which stays as it is,
        // from a leak, which grows each time.
        if (growth > allowance) {
            before = heapInUse();
            runPhase(context, phase, addOn, failAt);
            growth = heapInUse() - before;
        }
        check(growth <= allowance,
              which + " failing: " + std::to_string(growth) + " bytes left behind");
        ++runs;
    }
    context.note = std::string(phase.name) + ": " + std::to_string(runs) + " of " +
                   std::to_string(total) + " allocations failed in turn";
}

void factory(CheckContext& context)
{
    sweep(context, {"the factory", nothing, callFactory, releaseAddOn});
}
void descriptors(CheckContext& context)
{
    sweep(context, {"descriptors", nothing, createDescriptors, nothing});
}
void window(CheckContext& context)
{
    sweep(context, {"a window's construction", nothing, openWindow, deleteWindow});
}
void request(CheckContext& context)
{
    sweep(context, {"a page request", openWindowUnarmed, requestPage, deleteWindow});
}

} // namespace

void allocationChecks(std::vector<Check>& checks)
{
    checks.push_back({"allocation.factory", "allocation", 4, false,
                      "each allocation of the factory fails in turn", factory});
    checks.push_back({"allocation.descriptors", "allocation", 4, false,
                      "each allocation of every descriptor fails in turn", descriptors});
    checks.push_back({"allocation.window", "allocation", 5, true,
                      "each allocation of a window's construction and first page fails in turn",
                      window});
    checks.push_back({"allocation.request", "allocation", 5, true,
                      "each allocation of a page request fails in turn", request});
}
