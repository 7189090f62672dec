// Identity and lifetime: QueryInterface answers exactly the two identifiers with the object itself
// and one reference, refuses every other one and null arguments without changing anything;
// AddRef and Release count by one, also from several threads; the add-on is freed at 0; windows
// count no reference to the add-on, neither while they live nor when they go.
#include <atomic>
#include <thread>
#include <vector>

#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "patchvalidate/checks/HeapInUse.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// The use count, read without changing it.
int useCount(IGenericEditorPluginInterface* addOn)
{
    // AddRef answers the count after its own step, so one less is the count before it: at a count
    // of 1 it answers 2 and this gives 1. The Release then puts the count back. The caller must
    // hold a reference, and no other thread may be counting meanwhile.
    const int count = addOn->AddRef() - 1;
    addOn->Release();
    return count;
}

// The add-on must come in with a use count of exactly 1, since the last check compares against
// that number and not against a count read beforehand.
void requireRefused(IGenericEditorPluginInterface* addOn, const Guid& iid)
{
    // Starts non-null, pointing at itself, so that a QueryInterface that never writes the
    // out-pointer can be told from one that sets it to null.
    void* out = &out;
    const HRESULT result = addOn->QueryInterface(&iid, &out);
    // An identifier wrongly accepted has brought a reference with it, which is given back before
    // the checks below report the failure.
    if (SUCCEEDED(result) && out)
        addOn->Release();
    check(result == E_NOINTERFACE,
          "QueryInterface(" + iid.toString() + ") did not answer E_NOINTERFACE");
    check(out == nullptr, "QueryInterface(" + iid.toString() + ") left its out-pointer set");
    check(useCount(addOn) == 1, "a refused QueryInterface changed the use count");
}

void queryInterfaceAnswersBothIdentifiers(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (const Guid* iid : {&IID_IUnknown, &IID_IGenericEditorPluginInterface}) {
        void* out = nullptr;
        check(addOn->QueryInterface(iid, &out) == S_OK,
              "QueryInterface(" + iid->toString() + ") did not answer S_OK");
        check(out == addOn.addOn, "QueryInterface(" + iid->toString() + ") gave another object");
        // One reference from the add-on's making and one from QueryInterface make 2. The Release
        // below returns to 1, so the second identifier is measured from the same start.
        check(useCount(addOn.addOn) == 2, "QueryInterface did not take exactly one reference");
        addOn->Release();
    }
    void* out = &out;
    check(FAILED(addOn->QueryInterface(nullptr, &out)), "QueryInterface(null, out) succeeded");
    check(FAILED(addOn->QueryInterface(&IID_IUnknown, nullptr)),
          "QueryInterface(iid, null) succeeded");
    check(FAILED(addOn->QueryInterface(nullptr, nullptr)), "QueryInterface(null, null) succeeded");
    // Read after the three calls with null arguments, so a reference taken by one of them shows
    // here as a count above 1.
    check(useCount(addOn.addOn) == 1, "a refused QueryInterface changed the use count");
}

// The window keeps a plain pointer to the add-on. A window that takes a reference, or releases
// one it never took, frees the add-on under the host's feet: said here, before the tests that
// open windows meet it as a crash. The check holds a reference of its own, so that a window that
// gives back one too many leaves the add-on alive to be read.
void windowsCountNoReference(CheckContext& context)
{
    HostedAddOn addOn(context);
    addOn->AddRef();
    // The baseline is read once with the check's own reference included, and each later reading is
    // compared with it, so a drift carries over from one kind to the next.
    const int held = useCount(addOn.addOn);
    const auto expect = [&](const std::string& when) {
        const int now = useCount(addOn.addOn);
        check(now == held, when + " the add-on's use count is " + std::to_string(now) +
                               ", expected " + std::to_string(held) + " (" +
                               (now > held ? "a window took a reference to the add-on"
                                           : "a window released a reference it never took") +
                               "; the add-on counts none for its windows)");
    };
    for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
        const std::string window = "window for kind " + std::to_string(kind);
        QWidget* opened = addOn.open(kind);
        expect("with a " + window + " open,");
        settleEvents(1);
        expect("once the " + window + " showed its page,");
        // The window may be gone once events have settled, so the pointer is not used after this
        // call.
        opened->close();
        settleEvents(2);
        expect("after the " + window + " closed,");
    }
    // Pairs with the AddRef at the top, leaving the add-on with the references it came with.
    addOn->Release();
}

void nearMissIdentifiersAreRefused(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (const Guid* known : {&IID_IUnknown, &IID_IGenericEditorPluginInterface}) {
        for (int bit = 0; bit < 128; ++bit) {
            Guid iid = *known;
            // Flips one bit in a copy of the known identifier: bit 77 is byte 9, mask 1 << 5. Two
            // identifiers of 128 bits give 256 neighbours.
            iid.bytes()[bit / 8] ^= std::uint8_t(1u << (bit % 8));
            requireRefused(addOn.addOn, iid);
        }
    }
    for (int i = 0; i < context.scaled(100); ++i) {
        Guid iid;
        for (int b = 0; b < 16; ++b)
            iid.bytes()[b] = std::uint8_t(context.random());
        // A random draw that hits a real identifier would rightly be accepted, so it is passed
        // over.
        if (iid != IID_IUnknown && iid != IID_IGenericEditorPluginInterface)
            requireRefused(addOn.addOn, iid);
    }
    context.note = "256 one-bit neighbours and " + std::to_string(context.scaled(100)) +
                   " random identifiers refused";
}

// Works on a bare add-on from the factory, because the check itself has to take the count down to
// 0.
void referenceCountsStepByOne(CheckContext& context)
{
    IGenericEditorPluginInterface* addOn = context.module.factory()();
    check(addOn, "ardo5_factory returned null");
    const int depth = context.scaled(10);
    // A new add-on starts at 1, so with a depth of 10 the AddRefs answer 2 to 11, the Releases
    // below 10 down to 1, and the final Release 0. The pointer must not be used after that.
    for (int i = 2; i <= depth + 1; ++i)
        check(addOn->AddRef() == i, "AddRef did not answer " + std::to_string(i));
    for (int i = depth; i >= 1; --i)
        check(addOn->Release() == i, "Release did not answer " + std::to_string(i));
    check(addOn->Release() == 0, "the last Release did not answer 0");
}

// One cycle of the heap measurement. The data pointer must be the CheckContext that
// addOnIsFreedAtZero passes, as the cast cannot verify it.
void factoryAndReleaseCycle(void* data)
{
    auto* context = static_cast<CheckContext*>(data);
    IGenericEditorPluginInterface* addOn = context->module.factory()();
    check(addOn, "ardo5_factory returned null");
    // The host is a local that lives until the end of the function, so it is still there while the
    // last Release tears the add-on down.
    RecordingComponentHost host;
    addOn->Initialize(0, &host);
    addOn->AddRef();
    addOn->Release();
    check(addOn->Release() == 0, "the last Release did not answer 0");
}

void addOnIsFreedAtZero(CheckContext& context)
{
    const int cycles = context.scaled(100);
    // An add-on that survives its last Release would leave its memory behind in every cycle, so
    // the growth adds up with the number of cycles.
    requireFlatHeap(50, cycles, factoryAndReleaseCycle, &context,
                    "the add-on is not freed by its last Release");
    context.note = std::to_string(cycles) + " factory/Release cycles, heap flat";
}

void countsHoldAcrossThreads(CheckContext& context)
{
    IGenericEditorPluginInterface* addOn = context.module.factory()();
    check(addOn, "ardo5_factory returned null");
    const int pairs = context.scaled(2000);
    // Atomic because four threads may set it. They only raise the flag, and the verdict is given
    // on the calling thread after they are joined.
    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < pairs; ++i) {
                // The reference from the factory is held throughout, so whatever the other threads
                // do, AddRef must answer at least 2 and Release at least 1.
                if (addOn->AddRef() < 2 || addOn->Release() < 1)
                    wrong = true;
            }
        });
    }
    // Joining comes before the count is read, as useCount is only right when nobody else is
    // counting. The threads also use this function's locals by reference.
    for (std::thread& thread : threads)
        thread.join();
    // The count is kept and the factory's reference given back before the checks, so a failed
    // check does not hold on to the add-on.
    const int left = useCount(addOn);
    addOn->Release();
    check(!wrong, "AddRef or Release answered a count that no reference order gives");
    check(left == 1,
          "after matched AddRef/Release from 4 threads the use count is " + std::to_string(left));
}

} // namespace

void identityChecks(std::vector<Check>& checks)
{
    checks.push_back({"identity.query_interface", "identity", 1, false,
                      "both identifiers give the object and one reference; null arguments refused",
                      queryInterfaceAnswersBothIdentifiers});
    checks.push_back({"identity.window_references", "identity", 1, true,
                      "opening, showing and closing windows leaves the add-on's use count alone",
                      windowsCountNoReference});
    checks.push_back({"identity.near_miss_identifiers", "identity", 2, false,
                      "every identifier one bit away, and random ones, are refused unchanged",
                      nearMissIdentifiersAreRefused});
    checks.push_back({"identity.reference_counts", "identity", 1, false,
                      "AddRef and Release answer the count, the last Release 0",
                      referenceCountsStepByOne});
    checks.push_back({"identity.freed_at_zero", "identity", 3, false,
                      "the heap is flat over many factory/Release cycles", addOnIsFreedAtZero});
    checks.push_back({"identity.threaded_counts", "identity", 4, false,
                      "AddRef/Release from 4 threads at once keep the count",
                      countsHoldAcrossThreads});
}
