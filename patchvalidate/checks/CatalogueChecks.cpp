// The catalogue: a positive count, a descriptor for each kind 1..count and none outside, each
// well formed, freed on release, and null out-pointers accepted everywhere. A catalogue that says
// it is the patch editor's is held to the patch editor's own catalogue as well.
#include <climits>
#include <cstring>
#include <set>

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HeapInUse.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

using Create = EditorDescriptor* (IGenericEditorPluginInterface::*)(std::int32_t, HRESULT*);
// Both creating methods, held as member pointers so that the checks below can loop over them and
// hold each to the same rules.
constexpr Create bothCreates[] = {&IGenericEditorPluginInterface::CreateEditorDescriptor,
                                  &IGenericEditorPluginInterface::CreateEditorDescriptor2};

// Kinds that no catalogue of `count` entries has: the neighbours of the range 1..count, the 32-bit
// extremes and the negated count. For a count of 6 these are 0, -1, 7, 8, INT_MIN, INT_MIN + 1,
// INT_MAX and -6. A count of 1 gives -1 twice, which only repeats a call. `count` must be positive
// and at most INT_MAX - 2, or the list overflows or names a valid kind.
std::vector<std::int32_t> kindsOutside(int count)
{
    return {0, -1, count + 1, count + 2, INT_MIN, INT_MIN + 1, INT_MAX, -count};
}

// Takes the count from the module's own GetEditorCount, where the other checks go by the
// catalogue's editorCount, then walks 1..count through both creating methods.
void everyKindHasADescriptor(CheckContext& context)
{
    HostedAddOn addOn(context);
    // A start value that is neither S_OK nor E_FAIL, so a call that never writes its result code
    // cannot pass.
    HRESULT result = 0x1234567;
    const int count = addOn->GetEditorCount(&result);
    check(count > 0 && result == S_OK, "GetEditorCount is not positive with S_OK");
    // Only a catalogue that says it is the patch editor's has a fixed count; any other may have
    // any positive number of kinds.
    check(!addOn.catalogue.patchEditor || count == editorKindCount,
          "a patch editor catalogue with " + std::to_string(count) + " kinds where it has " +
              std::to_string(editorKindCount));
    for (Create create : bothCreates) {
        for (int kind = 1; kind <= count; ++kind) {
            // Set again before each call, or the S_OK of the previous kind would hide a call that
            // leaves the code unwritten.
            result = 0x1234567;
            EditorDescriptor* descriptor = (addOn.addOn->*create)(kind, &result);
            check(descriptor && result == S_OK,
                  "no descriptor with S_OK for kind " + std::to_string(kind));
            check(addOn->ReleaseEditorDescriptor(descriptor) == S_OK,
                  "ReleaseEditorDescriptor did not answer S_OK");
        }
    }
}

void noDescriptorOutsideTheKinds(CheckContext& context)
{
    HostedAddOn addOn(context);
    for (Create create : bothCreates) {
        for (std::int32_t kind : kindsOutside(addOn.catalogue.editorCount)) {
            HRESULT result = 0x1234567;
            EditorDescriptor* descriptor = (addOn.addOn->*create)(kind, &result);
            // A descriptor that should not exist is still given back before the next line reports
            // it.
            if (descriptor)
                addOn->ReleaseEditorDescriptor(descriptor);
            check(!descriptor, "a descriptor for kind " + std::to_string(kind) + ", outside 1.." +
                                   std::to_string(addOn.catalogue.editorCount));
            // Exactly E_FAIL is required here, while releasing null below may answer with any
            // failure code.
            check(result == E_FAIL, "kind " + std::to_string(kind) + " did not give E_FAIL");
        }
    }
    check(FAILED(addOn->ReleaseEditorDescriptor(nullptr)),
          "ReleaseEditorDescriptor(null) did not fail");
}

// Without a result code the returned pointer or count is the only evidence, so each call is judged
// by that alone, for kinds inside the range and outside it.
void nullOutPointersAreAccepted(CheckContext& context)
{
    HostedAddOn addOn(context);
    check(addOn->GetEditorCount(nullptr) == addOn.catalogue.editorCount,
          "GetEditorCount(null) gives another count");
    for (Create create : bothCreates) {
        for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
            EditorDescriptor* descriptor = (addOn.addOn->*create)(kind, nullptr);
            check(descriptor, "a null out-pointer lost kind " + std::to_string(kind));
            addOn->ReleaseEditorDescriptor(descriptor);
        }
        for (std::int32_t kind : kindsOutside(addOn.catalogue.editorCount))
            check(!(addOn.addOn->*create)(kind, nullptr), "a descriptor outside the kinds");
    }
    // The window factory must refuse the same kinds, with no out-pointer to report through.
    for (std::int32_t kind : kindsOutside(addOn.catalogue.editorCount))
        check(!addOn->CreateEditorWindow(kind, nullptr), "a window for no kind");
    check(!addOn->GetEditorExtensions(nullptr, nullptr), "GetEditorExtensions(null) answered");
}

void descriptorsAreWellFormed(CheckContext& context)
{
    HostedAddOn addOn(context);
    // Shared by all kinds, so that a repeated item code is found whichever two kinds have it.
    std::set<int> itemCodes;
    for (int kind = 1; kind <= addOn.catalogue.editorCount; ++kind) {
        const std::string which = "kind " + std::to_string(kind) + ": ";
        EditorDescriptor* d = addOn->CreateEditorDescriptor(kind, nullptr);
        // The same kind from the other creating method, alive together with the first so that
        // their fields can be compared.
        EditorDescriptor* twin = addOn->CreateEditorDescriptor2(kind, nullptr);
        check(d && twin, which + "no descriptor");
        // Titles are compared by their text, since each descriptor may hold a string of its own. A
        // null title in either counts as a difference and is never dereferenced.
        const bool sameRecord = d->classId == twin->classId && d->itemCode == twin->itemCode &&
                                d->pageNumber == twin->pageNumber && d->title && twin->title &&
                                *d->title == *twin->title;
        // From here to the release, all that the checks need is copied or worked out while the
        // descriptors are alive. A null string becomes an empty one, which the checks on the text
        // then refuse.
        const QString title = d->title ? *d->title : QString();
        const QString menuPath = d->menuPath ? *d->menuPath : QString();
        const QKeySequence* shortcut = d->shortcut;
        // The search is bounded by the array's size, so a tag without a terminator is not read
        // past its end.
        const bool tagEnds = std::memchr(d->typeTag, 0, sizeof d->typeTag) != nullptr;
        const int page = d->pageNumber;
        const int page16 = d->pageNumber16;
        const int item = d->itemCode;
        const bool patchEditorClass = d->classId == PatchEditorClassId;
        // Having no shortcut is fine, but one that is present must not be empty and must survive
        // the trip to portable text and back.
        const bool shortcutParses =
            !shortcut ||
            (!shortcut->isEmpty() &&
             QKeySequence(shortcut->toString(), QKeySequence::PortableText) == *shortcut);
        // No field of either descriptor may be read after this, the shortcut pointer included.
        addOn->ReleaseEditorDescriptor(d);
        addOn->ReleaseEditorDescriptor(twin);
        check(sameRecord, which + "CreateEditorDescriptor and CreateEditorDescriptor2 differ");
        check(!title.trimmed().isEmpty(), which + "no title");
        // Empty parts are kept by the split: "Edit[/]Patch" gives two parts and passes, "Edit"
        // gives one and fails, and "Edit[/]" gives a second, empty part that the loop below
        // refuses. A null path arrives as one empty part and fails on the count.
        const QStringList parts = menuPath.split(QStringLiteral("[/]"));
        check(parts.size() >= 2, which + "the menu path '" + menuPath.toStdString() +
                                     "' has no \"[/]\"-separated parts");
        for (const QString& part : parts)
            check(!part.trimmed().isEmpty(),
                  which + "the menu path '" + menuPath.toStdString() + "' has an empty part");
        check(shortcutParses, which + "the shortcut does not parse back to itself");
        check(tagEnds, which + "the type tag is not NUL-terminated within its 10 bytes");
        check(page >= 0, which + "pageNumber is " + std::to_string(page) +
                             ", expected a page of the window, 0 or above");
        check(page == page16, which + "pageNumber is " + std::to_string(page) +
                                  " but pageNumber16 is " + std::to_string(page16) +
                                  ", expected the same page in both");
        if (addOn.catalogue.patchEditor) {
            check(patchEditorClass, which + "a patch editor descriptor without PatchEditorClassId");
            // Kinds count from 1 and pages from 0, so kind 3 must open page 2.
            check(page == kind - 1, which + "page number " + std::to_string(page) +
                                        ", where the patch editor's kind opens page " +
                                        std::to_string(kind - 1));
        }
        // insert gives false in `second` when an earlier kind already used the code.
        check(itemCodes.insert(item).second,
              which + "item code " + std::to_string(item) + " is not unique");
    }
}

// One cycle of the heap check, with `data` pointing to its HostedAddOn. Each descriptor is
// released before the next is made, so a cycle holds nothing when it ends and growth over many
// cycles is memory that the release left behind.
void createAndReleaseAll(void* data)
{
    auto* addOn = static_cast<HostedAddOn*>(data);
    for (int kind = 1; kind <= addOn->catalogue.editorCount; ++kind) {
        EditorDescriptor* descriptor = (*addOn)->CreateEditorDescriptor2(kind, nullptr);
        check(descriptor, "no descriptor");
        check((*addOn)->ReleaseEditorDescriptor(descriptor) == S_OK,
              "ReleaseEditorDescriptor did not answer S_OK");
    }
}

void releaseFreesEverything(CheckContext& context)
{
    HostedAddOn addOn(context);
    const int cycles = context.scaled(40);
    // The add-on is passed by address and outlives the call, so all cycles run on the same one.
    requireFlatHeap(20, cycles, createAndReleaseAll, &addOn,
                    "ReleaseEditorDescriptor does not free the descriptor and what it owns");
    context.note = std::to_string(cycles) + " cycles over every kind, heap flat";
}

} // namespace

// Appends to the list, leaving the checks already in it; the functions above are local to this
// file and are reached only through these entries.
void catalogueChecks(std::vector<Check>& checks)
{
    checks.push_back({"catalogue.kinds", "catalogue", 1, false,
                      "a positive count and a descriptor for each kind 1..count",
                      everyKindHasADescriptor});
    checks.push_back({"catalogue.out_of_range", "catalogue", 1, false,
                      "no descriptor for 0, negatives, count+1 or the 32-bit extremes",
                      noDescriptorOutsideTheKinds});
    checks.push_back({"catalogue.null_out_pointers", "catalogue", 1, false,
                      "every operation with a trailing out-pointer accepts null",
                      nullOutPointersAreAccepted});
    checks.push_back({"catalogue.well_formed", "catalogue", 2, false,
                      "title, menu path parts, shortcut, tag, unique item codes, page numbers",
                      descriptorsAreWellFormed});
    checks.push_back({"catalogue.release_frees", "catalogue", 3, false,
                      "the heap is flat over many create/release cycles", releaseFreesEverything});
}
