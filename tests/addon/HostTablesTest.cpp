// The host's tables as the module calls them. The component host and the host frame here are
// built from plain functions placed at the slots the contract gives them (Itanium C++ ABI: the
// object's first word points to its table, the object is passed first), and the tab bar's own
// operations are called by slot number after QWidget's. The slot numbers are written out by hand,
// so they do not follow our declarations of IComponentHost, IHostFrame or CVelmoraTabWidget.
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/EventLoop.h"
#include "hostkit/LoadedModule.h"
#include "hostlibs/widgets/CVelmoraTabWidget_p.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IHostFrame.h>

namespace {

constexpr int embedComponentSlot = 4;
constexpr int createComponentSlot = 5;
constexpr int componentHostSlots = 6;
constexpr int editorWindowAttachedSlot = 45;
constexpr int hostFrameSlots = 46;

// What the host's objects saw, in order; the slot numbers of calls that should never come.
struct HostCall {
    int slot;
    QWidget* widget;
    QWidget* page;
    int number;
};

// A host object as a host declares it: its first word points to the table, which is preceded,
// as every C++ table is, by the offset to the object's top and its type (read by run-time type
// checks, a sanitizer's among them; it names one of our host-side classes only for that).
template <int Slots> struct DeclaredHostObject {
    explicit DeclaredHostObject(const std::type_info* type) : words{nullptr, type}
    {
        table = words + 2;
    }
    const void* const* table;
    const void* words[2 + Slots];
    std::vector<HostCall> calls;
};

using DeclaredComponentHost = DeclaredHostObject<componentHostSlots>;
using DeclaredHostFrame = DeclaredHostObject<hostFrameSlots>;

template <typename Object, int Slot> std::int32_t unexpectedCall(void* self)
{
    static_cast<Object*>(self)->calls.push_back({Slot, nullptr, nullptr, 0});
    return E_NOTIMPL;
}

template <typename Object, std::size_t... Slot>
void fillWithUnexpected(Object& object, std::index_sequence<Slot...>)
{
    ((object.words[2 + Slot] = reinterpret_cast<const void*>(&unexpectedCall<Object, Slot>)), ...);
}

std::int32_t embedComponent(void* self, QWidget* widget, QWidget* page, const QPoint& position,
                            bool visible)
{
    static_cast<DeclaredComponentHost*>(self)->calls.push_back(
        {embedComponentSlot, widget, page, position.x() + position.y() + (visible ? 1 : 0)});
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    return S_OK;
}

std::int32_t createComponent(void* self, const Guid* classId, int flags, QWidget** widget,
                             void* reserved1, void* reserved2)
{
    auto* host = static_cast<DeclaredComponentHost*>(self);
    const bool asExpected = classId && *widget == nullptr && !reserved1 && !reserved2;
    *widget = new QWidget;
    host->calls.push_back({createComponentSlot, *widget, nullptr, asExpected ? flags : -1});
    return S_OK;
}

std::int32_t editorWindowAttached(void* self, QWidget* window, int reserved)
{
    static_cast<DeclaredHostFrame*>(self)->calls.push_back(
        {editorWindowAttachedSlot, window, nullptr, reserved});
    return S_OK;
}

TEST(HostTables, ComponentHostAndFrameCallsLandInTheirSlots)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    DispatcherProbe dispatcher;
    DeclaredComponentHost host(&typeid(ComponentHostBase));
    fillWithUnexpected(host, std::make_index_sequence<componentHostSlots>());
    host.words[2 + embedComponentSlot] = reinterpret_cast<const void*>(&embedComponent);
    host.words[2 + createComponentSlot] = reinterpret_cast<const void*>(&createComponent);
    DeclaredHostFrame frame(&typeid(HostFrameBase));
    fillWithUnexpected(frame, std::make_index_sequence<hostFrameSlots>());
    frame.words[2 + editorWindowAttachedSlot] =
        reinterpret_cast<const void*>(&editorWindowAttached);

    IGenericEditorPluginInterface* addOn = LoadedModule::instance().factory()();
    ASSERT_NE(addOn, nullptr);
    ASSERT_EQ(addOn->Initialize(0, reinterpret_cast<IComponentHost*>(&host)), S_OK);
    QWidget* window = addOn->CreateEditorWindow(4, nullptr);
    ASSERT_NE(window, nullptr);
    settleEvents();

    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].slot, createComponentSlot);
    EXPECT_EQ(host.calls[0].number, 1) << "flags 1, the widget null, both reserved null";
    EXPECT_EQ(host.calls[1].slot, embedComponentSlot);
    EXPECT_EQ(host.calls[1].widget, host.calls[0].widget);
    EXPECT_EQ(host.calls[1].page, placeholderOf(window, 3));
    EXPECT_EQ(host.calls[1].number, 1) << "at (0, 0), visible";
    EXPECT_EQ(contentOf(window, 3), host.calls[0].widget);

    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, nullptr);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->SetHostFrame(reinterpret_cast<IHostFrame*>(&frame)), S_OK);
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].slot, editorWindowAttachedSlot);
    EXPECT_EQ(frame.calls[0].widget, window);
    EXPECT_EQ(frame.calls[0].number, 0);

    delete window;
    EXPECT_EQ(addOn->Release(), 0);
}

// The number of QWidget's own slots, where the tab bar's first operation stands: the slot of a
// virtual operation added right after them, read from its member pointer (Itanium C++ ABI: one
// more than the slot's offset in bytes).
struct OneMoreThanQWidget : QWidget {
    virtual void added() {}
};

int qwidgetSlots()
{
    auto added = &OneMoreThanQWidget::added;
    std::ptrdiff_t offsetPlusOne = 0;
    std::memcpy(&offsetPlusOne, &added, sizeof offsetPlusOne);
    return int((offsetPlusOne - 1) / std::ptrdiff_t(sizeof(void*)));
}

template <typename Value> void callSlot(CVelmoraTabWidget& bar, int slot, Value value)
{
    using Operation = void (*)(void* self, Value value);
    void* const* table = *reinterpret_cast<void* const* const*>(&bar);
    reinterpret_cast<Operation>(table[qwidgetSlots() + slot])(&bar, value);
}

// The tab bar's eleven operations in the contract's order after QWidget's, each called by its slot
// and seen through the bar's read accessors.
TEST(HostTables, TabBarOperationsFollowQWidgetsInTheContractsOrder)
{
    CVelmoraTabWidget bar;
    callSlot(bar, 0, QStringLiteral("A;B;C"));
    EXPECT_EQ(bar.titleString(), QStringLiteral("A;B;C"));
    callSlot(bar, 1, 93);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).tabWidth, 93);
    callSlot(bar, 2, QColor(1, 2, 3));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).enabledFontColour, QColor(1, 2, 3));
    callSlot(bar, 3, QColor(4, 5, 6));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).disabledFontColour, QColor(4, 5, 6));
    const bool anchored = CVelmoraTabWidgetPrivate::get(bar).anchor;
    callSlot(bar, 4, !anchored);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).anchor, !anchored);
    callSlot(bar, 5, 7);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).anchorMarginRight, 7);
    callSlot(bar, 6, 8);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).anchorMarginBottom, 8);
    const bool stackAnchored = CVelmoraTabWidgetPrivate::get(bar).widgetStackAnchor;
    callSlot(bar, 7, !stackAnchored);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).widgetStackAnchor, !stackAnchored);
    callSlot(bar, 8, 9);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).widgetStackMarginRight, 9);
    callSlot(bar, 9, 10);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).widgetStackMarginBottom, 10);
    callSlot(bar, 10, QColor(11, 12, 13));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(bar).disabledTabColour, QColor(11, 12, 13));
}

} // namespace
