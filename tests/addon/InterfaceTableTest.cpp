// The add-on's table of operations as the host calls it: the object's first word points to the
// table, and slot n holds the n-th operation (Itanium C++ ABI, the object passed first). The slot
// numbers and function types here are written out by hand, so they do not follow our headers if
// those change.
#include <cstdint>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "AddOnFixture.h"
#include "DescriptorBytes.h"
#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/RecordingComponentHost.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

using QueryInterfaceFn = HRESULT (*)(void* self, const Guid* iid, void** out);
using CountFn = std::int32_t (*)(void* self);
using InitializeFn = HRESULT (*)(void* self, std::intptr_t unused, void* host);
using NoArgumentFn = HRESULT (*)(void* self);
using WordFn = HRESULT (*)(void* self, std::intptr_t unused);
using GetEditorCountFn = std::int32_t (*)(void* self, HRESULT* out);
using CreateDescriptorFn = EditorDescriptor* (*)(void* self, std::int32_t kind, HRESULT* out);
using ReleaseDescriptorFn = HRESULT (*)(void* self, EditorDescriptor* descriptor);
using CreateEditorWindowFn = QWidget* (*)(void* self, std::int32_t kind, HRESULT* out);
using GetEditorExtensionsFn = void* (*)(void* self, QWidget* window, HRESULT* out);
using ShowEditorPageFn = HRESULT (*)(void* self, QWidget* window, std::int32_t kind);
using DestructorFn = void (*)(void* self);

enum Slot {
    QueryInterfaceSlot = 0,
    AddRefSlot = 1,
    ReleaseSlot = 2,
    InitializeSlot = 3,
    FinalConstructSlot = 4,
    UnsupportedRequestSlot = 5,
    GetEditorCountSlot = 6,
    CreateEditorDescriptorSlot = 7,
    CreateEditorDescriptor2Slot = 8,
    ReleaseEditorDescriptorSlot = 9,
    CreateEditorWindowSlot = 10,
    GetEditorExtensionsSlot = 11,
    ShowEditorPageSlot = 12,
    IgnoredNotificationSlot = 13,
    CompleteDestructorSlot = 14,
    DeletingDestructorSlot = 15,
};

// The operation in slot `index` of the table that `object`'s first word points to.
template <typename Fn> Fn slotOf(const void* object, Slot index)
{
    void* const* table = *static_cast<void* const* const*>(object);
    return reinterpret_cast<Fn>(table[index]);
}

class InterfaceTable : public AddOnTest {
protected:
    template <typename Fn> Fn slot(Slot index) { return slotOf<Fn>(addOn, index); }
};

TEST_F(InterfaceTable, UnknownSlotsQueryAddAndDropReferences)
{
    void* out = nullptr;
    EXPECT_EQ(slot<QueryInterfaceFn>(QueryInterfaceSlot)(addOn, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(addOn));
    EXPECT_EQ(slot<CountFn>(AddRefSlot)(addOn), 3);
    EXPECT_EQ(slot<CountFn>(ReleaseSlot)(addOn), 2);
    EXPECT_EQ(slot<CountFn>(ReleaseSlot)(addOn), 1);
}

TEST_F(InterfaceTable, SetupSlotsAnswerTheirFixedCodes)
{
    EXPECT_EQ(slot<InitializeFn>(InitializeSlot)(addOn, 0, nullptr), S_OK);
    EXPECT_EQ(slot<NoArgumentFn>(FinalConstructSlot)(addOn), S_OK);
    EXPECT_EQ(slot<WordFn>(UnsupportedRequestSlot)(addOn, 7), E_NOTIMPL);
    EXPECT_EQ(slot<WordFn>(IgnoredNotificationSlot)(addOn, 7), S_OK);
    EXPECT_EQ(useCount(), 1);
}

TEST_F(InterfaceTable, CatalogueSlotsCountBuildAndFreeDescriptors)
{
    HRESULT result = E_FAIL;
    EXPECT_EQ(slot<GetEditorCountFn>(GetEditorCountSlot)(addOn, &result), 6);
    EXPECT_EQ(result, S_OK);

    for (Slot create : {CreateEditorDescriptorSlot, CreateEditorDescriptor2Slot}) {
        SCOPED_TRACE(create);
        result = E_FAIL;
        EditorDescriptor* descriptor = slot<CreateDescriptorFn>(create)(addOn, 3, &result);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(fieldAt<std::int16_t>(descriptor, descriptor_offsets::itemCode), 603);
        EXPECT_EQ(slot<ReleaseDescriptorFn>(ReleaseEditorDescriptorSlot)(addOn, descriptor), S_OK);

        EXPECT_EQ(slot<CreateDescriptorFn>(create)(addOn, 0, &result), nullptr);
        EXPECT_EQ(result, E_FAIL);
    }
    EXPECT_EQ(slot<ReleaseDescriptorFn>(ReleaseEditorDescriptorSlot)(addOn, nullptr), E_FAIL);
}

TEST_F(InterfaceTable, WindowSlotsMakeAWindowHandOutItsExtensionsAndTurnItsPages)
{
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    ASSERT_EQ(slot<InitializeFn>(InitializeSlot)(addOn, 0, &host), S_OK);

    HRESULT result = E_FAIL;
    QPointer<QWidget> window =
        slot<CreateEditorWindowFn>(CreateEditorWindowSlot)(addOn, 2, &result);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(result, S_OK);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 1);
    EXPECT_NE(contentOf(window, 1), nullptr);
    EXPECT_EQ(slot<CreateEditorWindowFn>(CreateEditorWindowSlot)(addOn, 7, &result), nullptr);
    EXPECT_EQ(result, E_FAIL);

    result = E_FAIL;
    void* extensions = slot<GetEditorExtensionsFn>(GetEditorExtensionsSlot)(addOn, window, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_NE(extensions, nullptr);
    EXPECT_EQ(extensions, window->qt_metacast("IEditorExtensions"));

    EXPECT_EQ(slot<ShowEditorPageFn>(ShowEditorPageSlot)(addOn, window, 5), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 1) << "a positive kind is shown later";
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    EXPECT_EQ(slot<ShowEditorPageFn>(ShowEditorPageSlot)(addOn, window, -2), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    QWidget plain;
    EXPECT_EQ(slot<ShowEditorPageFn>(ShowEditorPageSlot)(addOn, &plain, 1), E_FAIL);

    delete window.data();
    settleEvents();
    EXPECT_EQ(host.liveWidgets(), 0);
    EXPECT_EQ(useCount(), 1);
}

TEST_F(InterfaceTable, LastReleaseSlotDeletesTheObject)
{
    EXPECT_EQ(slot<CountFn>(ReleaseSlot)(addOn), 0);
    addOn = nullptr; // under the address sanitizer a missing delete shows as a leak
}

// The two destructor slots that close the table: the complete-object destructor leaves the
// memory to its caller, the deleting destructor frees it too. Under the address sanitizer a
// destructor in the wrong slot shows as a double free or a leak.
TEST_F(InterfaceTable, DestructorSlotsCloseTheTable)
{
    Ardo5Factory factory = LoadedModule::instance().factory();
    IGenericEditorPluginInterface* other = factory();
    ASSERT_NE(other, nullptr);
    slotOf<DestructorFn>(other, CompleteDestructorSlot)(other);
    ::operator delete(static_cast<void*>(other));

    slot<DestructorFn>(DeletingDestructorSlot)(addOn);
    addOn = nullptr;
}

} // namespace
