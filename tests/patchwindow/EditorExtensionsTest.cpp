/*
 * Checks the window's IEditorExtensions operations, first through the C++ interface and then
 * through the raw table slots. The frame tests count what recording frames were told, and the
 * add-on tests watch the reference count and the out pointer. Each test starts from the fixture's
 * new window, which has no host frame yet.
 */
#include <QVariant>

#include "PatchWindowFixture.h"
#include "hostkit/RecordingHostFrame.h"
#include "tabcommon/CTabDialogPeer.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

TEST_F(PatchWindowTest, SetHostFrameTellsEachNewFrameOnce)
{
    RecordingHostFrame first;
    RecordingHostFrame second;
    // The window has several base parts, so the address to expect is fixed here as that of its
    // QWidget part.
    auto* windowWidget = static_cast<QWidget*>(window.get());

    EXPECT_EQ(extensions()->SetHostFrame(&first), S_OK);
    // This must stop the test on failure, since the next lines read element 0.
    ASSERT_EQ(first.attached.size(), 1u);
    EXPECT_EQ(first.attached[0].window, windowWidget);
    EXPECT_EQ(first.attached[0].reserved, 0);
    EXPECT_EQ(window->hostFrame(), &first);

    // Setting the same frame again succeeds but adds no second notice: the count stays at 1.
    EXPECT_EQ(extensions()->SetHostFrame(&first), S_OK);
    EXPECT_EQ(first.attached.size(), 1u);

    EXPECT_EQ(extensions()->SetHostFrame(&second), S_OK);
    ASSERT_EQ(second.attached.size(), 1u);
    EXPECT_EQ(second.attached[0].window, windowWidget);
    EXPECT_EQ(first.attached.size(), 1u);
    EXPECT_EQ(window->hostFrame(), &second);

    // Null clears the stored frame, and neither earlier frame hears of it.
    EXPECT_EQ(extensions()->SetHostFrame(nullptr), S_OK);
    EXPECT_EQ(window->hostFrame(), nullptr);
    EXPECT_EQ(first.attached.size(), 1u);
    EXPECT_EQ(second.attached.size(), 1u);
}

TEST_F(PatchWindowTest, NullFrameOnANewWindowTellsNobody)
{
    EXPECT_EQ(extensions()->SetHostFrame(nullptr), S_OK);
    EXPECT_EQ(window->hostFrame(), nullptr);
}

TEST_F(PatchWindowTest, GetAddOnHandsOutTheCreatorWithoutAReference)
{
    void* out = nullptr;
    EXPECT_EQ(extensions()->GetAddOn(&out), S_OK);
    // GetAddOn gives a void pointer, which carries no type to adjust by, so it must be exactly the
    // address of the interface part.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IGenericEditorPluginInterface*>(addOn)));
    // One reference, the fixture's: an AddRef lands on 2 only if GetAddOn took none.
    EXPECT_EQ(addOn->AddRef(), 2);
    // This gives back the reference just taken and leaves the fixture's own for its destructor to
    // release.
    EXPECT_EQ(addOn->Release(), 1);

    EXPECT_EQ(extensions()->GetAddOn(nullptr), E_FAIL);
    EXPECT_EQ(extensions()->UnsupportedCommand(), E_NOTIMPL);
}

TEST_F(PatchWindowTest, WindowWithoutAddOnAnswersGetAddOnWithFailure)
{
    PatchIEditorExtensions orphan(nullptr, &host, nullptr, Qt::WindowFlags());
    // The out pointer starts non-null, so finding null afterwards proves that the failing call
    // cleared it.
    int sentinel = 0;
    void* out = &sentinel;
    EXPECT_EQ(static_cast<IEditorExtensions&>(orphan).GetAddOn(&out), E_FAIL);
    EXPECT_EQ(out, nullptr);
}

// The host knows the interface only as a table of five slots. Each slot is called as the host
// calls it, through the table with the object first, and must land on its own operation.
TEST_F(PatchWindowTest, InterfaceTableHoldsTheFiveOperationsInOrder)
{
    using GetPrivateDataSlot = HRESULT (*)(IEditorExtensions*, QVariant*);
    using SetPrivateDataSlot = HRESULT (*)(IEditorExtensions*, const QVariant*);
    using SetHostFrameSlot = HRESULT (*)(IEditorExtensions*, IHostFrame*);
    using UnsupportedCommandSlot = HRESULT (*)(IEditorExtensions*);
    using GetAddOnSlot = HRESULT (*)(IEditorExtensions*, void**);

    IEditorExtensions* ext = extensions();
    // The interface part begins with the pointer to its table, so one read through ext reaches the
    // slots. A pointer to the whole window could lead to another base's table.
    void* const* table = *reinterpret_cast<void* const* const*>(ext);

    // Slot 1 runs before slot 0 so that there is a known value to read: page 4 goes in, the tab
    // moves to 4, and 4 comes back.
    const QVariant page4(4);
    EXPECT_EQ(reinterpret_cast<SetPrivateDataSlot>(table[1])(ext, &page4), S_OK);
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->tabId(), 4);

    QVariant current;
    EXPECT_EQ(reinterpret_cast<GetPrivateDataSlot>(table[0])(ext, &current), S_OK);
    EXPECT_EQ(current, QVariant(4));

    RecordingHostFrame frame;
    EXPECT_EQ(reinterpret_cast<SetHostFrameSlot>(table[2])(ext, &frame), S_OK);
    EXPECT_EQ(frame.attached.size(), 1u);

    EXPECT_EQ(reinterpret_cast<UnsupportedCommandSlot>(table[3])(ext), E_NOTIMPL);

    void* out = nullptr;
    EXPECT_EQ(reinterpret_cast<GetAddOnSlot>(table[4])(ext, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(static_cast<IGenericEditorPluginInterface*>(addOn)));
}

} // namespace
