/*
 * Plays a host that drives an editor add-on with calls chosen by a script, and aborts the process
 * at the first result that differs from a model kept alongside. step() turns one script byte into
 * an action, whose arguments come from the bytes that follow. The model is the open windows, the
 * windows still closing, the descriptors held and the number of references, so an action that
 * changes the add-on's state has to update it too. checkInvariants() compares the model with the
 * widgets that really exist, and the destructor gives everything back and checks that nothing is
 * left.
 */
#include "HostSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QVariant>

#include "DispatcherProbe.h"
#include "EditorWindowParts.h"
#include "EventLoop.h"
#include "HostScript.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IGenericEditorPluginInterface.h>
#include <patcheditor/CVelmoraTabWidget.h>
#include "patchwindow/PatchIEditorExtensions.h"
#include "tabcommon/PageStack.h"

namespace {

// When this many windows are open, openWindow skips the kinds that would make another; a full
// descriptor list gives up its oldest entry instead.
constexpr std::size_t maxWindows = 4;
constexpr std::size_t maxDescriptors = 8;
constexpr int pageCount = editorPageCount;

// Aborting stops the session at the failed check, before later steps run on a state already known
// to be wrong.
[[noreturn]] void broken(const char* what, int line)
{
    std::fprintf(stderr, "invariant broken at HostSession.cpp:%d: %s\n", line, what);
    std::abort();
}

// Unlike assert, this is evaluated in every build and exactly once, so the calls under test can
// stand inside the condition.
#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition))                                                                          \
            broken(#condition, __LINE__);                                                          \
    } while (false)

// Kinds count from 1 and pages from 0: kind 3 opens page 2.
bool isKind(std::int32_t kind)
{
    return kind >= 1 && kind <= pageCount;
}

// Two separate statements fix the order of the draws, high half first. The casts to 32 unsigned
// bits stop a negative low half from filling the high half with ones.
std::uint64_t wide(HostScript& script)
{
    const std::uint64_t high = std::uint32_t(script.int32());
    return high << 32 | std::uint32_t(script.int32());
}

// A variant of any kind the script asks for.
QVariant variantFrom(HostScript& script)
{
    switch (script.byte() % 10) {
    case 0:
        return QVariant(script.number());
    case 1:
        // Sixteenths give fractions, such as 24 / 16 = 1.5, where the conversion to a page number
        // has to round.
        return QVariant(script.int32() / 16.0);
    case 2: {
        // Any bit pattern may come up, so the double can also be an infinity or not a number.
        const std::uint64_t bits = wide(script);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return QVariant(value);
    }
    case 3:
        return QVariant(bool(script.byte() & 1));
    case 4:
        return QVariant(QString::number(script.number()));
    case 5: {
        QByteArray text;
        // Zero to five characters; Latin-1 gives every byte value a character, so no byte is
        // refused.
        for (int length = script.byte() % 6; length > 0; --length)
            text.append(char(script.byte()));
        return QVariant(QString::fromLatin1(text));
    }
    case 6:
        return QVariant();
    case 7:
        return QVariant(QVariantList{QVariant(script.number())});
    case 8:
        return QVariant(qlonglong(wide(script)));
    default:
        return QVariant(std::numeric_limits<int>::max());
    }
}

} // namespace

HostSession::HostSession(DispatcherProbe& dispatcher, std::uint8_t hostMode)
    : dispatcher(dispatcher), addOn(ardo5_factory())
{
    REQUIRE(addOn);
    // Set before Initialize, so the add-on meets the host in its final mode from the first call.
    host.mode = RecordingComponentHost::Mode(hostMode % 3);
    REQUIRE(addOn->Initialize(0, &host) == S_OK);
}

// The host lets the loop settle and closes everything it holds: afterwards no window, content or
// request carrier is left and the add-on goes with its last reference.
HostSession::~HostSession()
{
    // With no host activity the loop comes to rest: no request keeps making new ones.
    settle(4);
    const int delivered = dispatcher.delivered();
    settle(1);
    REQUIRE(dispatcher.delivered() == delivered);

    // A window that has already gone leaves its QPointer null, and deleting null does nothing.
    for (Window& window : windows)
        delete window.widget.data();
    windows.clear();
    settle(4);
    REQUIRE(host.liveWidgets() == 0);
    // Descriptors go back while the add-on still exists, since it is the one that frees them.
    for (EditorDescriptor* descriptor : descriptors)
        REQUIRE(addOn->ReleaseEditorDescriptor(descriptor) == S_OK);
    // Extra references go first: with 3 held, the loop expects 2 and then 1, and the last Release
    // below must return 0.
    for (; references > 1; --references)
        REQUIRE(addOn->Release() == references - 1);
    REQUIRE(addOn->Release() == 0);
}

void HostSession::step(HostScript& script)
{
    // The value 14 falls to the default, so turning the loop has two chances in fifteen and the
    // other actions one each.
    switch (script.byte() % 15) {
    case 0:
        return createDescriptor(script);
    case 1:
        return releaseDescriptor(script);
    case 2:
        return openWindow(script);
    case 3:
        return showEditorPage(script);
    case 4:
        return setPrivateData(script);
    case 5:
        return getPrivateData(script);
    case 6:
        return setHostFrame(script);
    case 7:
        return closeWindow(script);
    case 8:
        return turnLoop(script);
    case 9:
        return addRefReleasePairs(script);
    case 10:
        return queryInterface(script);
    case 11:
        return releaseReference();
    case 12:
        return getEditorExtensions(script);
    case 13:
        return clickTab(script);
    default:
        return turnLoop(script);
    }
}

void HostSession::createDescriptor(HostScript& script)
{
    const bool second = script.byte() & 1;
    const std::int32_t kind = script.number();
    // Neither S_OK nor E_FAIL, so a call that forgets to write its result fails the check below.
    HRESULT result = 0x1234567;
    EditorDescriptor* descriptor = second ? addOn->CreateEditorDescriptor2(kind, &result)
                                          : addOn->CreateEditorDescriptor(kind, &result);
    REQUIRE((descriptor != nullptr) == isKind(kind));
    REQUIRE(result == (descriptor ? S_OK : E_FAIL));
    if (!descriptor)
        return;
    // Kind 3, for example, must carry item code 603 and page 2.
    REQUIRE(descriptor->itemCode == 600 + kind && descriptor->pageNumber == kind - 1);
    // Kind 1 alone has a shortcut; the two texts are required for every kind.
    REQUIRE(descriptor->title && descriptor->menuPath &&
            (descriptor->shortcut != nullptr) == (kind == 1));
    // Giving back the oldest record keeps the list bounded while several descriptors stay alive
    // side by side.
    if (descriptors.size() == maxDescriptors) {
        REQUIRE(addOn->ReleaseEditorDescriptor(descriptors.front()) == S_OK);
        descriptors.erase(descriptors.begin());
    }
    descriptors.push_back(descriptor);
}

void HostSession::releaseDescriptor(HostScript& script)
{
    const std::uint8_t choice = script.byte();
    // A choice of 0 tries the null descriptor even when some are held. Otherwise the remainder
    // picks one: choice 9 with 4 held releases index 1.
    if (descriptors.empty() || choice == 0) {
        REQUIRE(addOn->ReleaseEditorDescriptor(nullptr) == E_FAIL);
        return;
    }
    const std::size_t index = choice % descriptors.size();
    REQUIRE(addOn->ReleaseEditorDescriptor(descriptors[index]) == S_OK);
    descriptors.erase(descriptors.begin() + std::ptrdiff_t(index));
}

void HostSession::openWindow(HostScript& script)
{
    const std::int32_t kind = script.number();
    // Kinds without an editor still go through when the list is full, because they must fail
    // without making a window.
    if (windows.size() == maxWindows && isKind(kind))
        return;
    HRESULT result = 0x1234567;
    QWidget* window = addOn->CreateEditorWindow(kind, &result);
    REQUIRE((window != nullptr) == isKind(kind));
    REQUIRE(result == (window ? S_OK : E_FAIL));
    if (!window)
        return;
    // The opening request is on its way; nothing is shown yet.
    REQUIRE(tabBarOf(window)->tabId() == 0);
    for (int page = 0; page < pageCount; ++page)
        REQUIRE(!contentOf(window, page));
    // The null frame records that no host frame has been set on this window yet.
    windows.push_back(Window{window, nullptr});
}

void HostSession::showEditorPage(HostScript& script)
{
    QWidget* widget = pickWidget(script);
    const std::int32_t kind = script.number();
    const bool editor = isOpenWindow(widget);
    // The -1 is a filler for widgets that are no open window; the early return below keeps it from
    // being compared.
    const int before = editor ? tabBarOf(widget)->tabId() : -1;
    REQUIRE(addOn->ShowEditorPage(widget, kind) == (editor ? S_OK : E_FAIL));
    if (!editor)
        return;
    // Kinds 0 to -5 show page -kind during the call; every other kind changes nothing now.
    const bool immediate = kind <= 0 && kind >= -5;
    // Kind -3 must bring tab 3 to the front at once, while kind 3 only posts a request and leaves
    // the tab as it was. Only kinds in the immediate range are negated, so the smallest integer
    // cannot overflow here.
    REQUIRE(tabBarOf(widget)->tabId() == (immediate ? -kind : before));
    // Content is demanded only in Create mode; for the other modes checkInvariants still compares
    // the page's record with what is there.
    if (immediate && host.mode == RecordingComponentHost::Mode::Create)
        REQUIRE(contentOf(widget, -kind));
}

void HostSession::setPrivateData(HostScript& script)
{
    Window* window = pickWindow(script);
    // Drawn before the test for a window, so the step uses up its bytes either way.
    const QVariant value = variantFrom(script);
    if (!window)
        return;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window->widget, nullptr);
    REQUIRE(extensions);
    const int before = tabBarOf(window->widget)->tabId();
    // The expectation uses Qt's own conversion: an empty variant gives 0 and must show page 0,
    // while the largest int names no page and must leave the tab alone.
    const int asked = value.toInt();
    REQUIRE(extensions->SetPrivateData(&value) == S_OK);
    const bool hasTab = asked >= 0 && asked < pageCount;
    REQUIRE(tabBarOf(window->widget)->tabId() == (hasTab ? asked : before));
}

void HostSession::getPrivateData(HostScript& script)
{
    Window* window = pickWindow(script);
    if (!window)
        return;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window->widget, nullptr);
    // A text that equals no tab number, so an output left unwritten is noticed.
    QVariant saved(QStringLiteral("untouched"));
    REQUIRE(extensions->GetPrivateData(&saved) == S_OK);
    REQUIRE(saved == QVariant(tabBarOf(window->widget)->tabId()));
}

void HostSession::setHostFrame(HostScript& script)
{
    Window* window = pickWindow(script);
    const std::uint8_t choice = script.byte() % 3;
    if (!window)
        return;
    IHostFrame* frame = choice == 0 ? nullptr : &frames[choice - 1];
    // Both counts are kept, so that a notice sent to the wrong frame shows up as well.
    const std::size_t before[2] = {frames[0].attached.size(), frames[1].attached.size()};
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window->widget, nullptr);
    REQUIRE(extensions->SetHostFrame(frame) == S_OK);
    // Must be worked out before the model takes the new frame. Setting the same frame twice tells
    // it once; setting it, then null, then the same frame again tells it twice.
    const bool told = frame && frame != window->frame;
    window->frame = frame;
    for (int f = 0; f < 2; ++f) {
        const bool thisOne = told && frame == &frames[f];
        REQUIRE(frames[f].attached.size() == before[f] + (thisOne ? 1 : 0));
        // The count has just been shown to have grown, so back() has an entry to read.
        if (thisOne)
            REQUIRE(frames[f].attached.back().window == window->widget &&
                    frames[f].attached.back().reserved == 0);
    }
}

void HostSession::closeWindow(HostScript& script)
{
    const std::uint8_t how = script.byte();
    Window* window = pickWindow(script);
    if (!window)
        return;
    // Copied first, because the erase below shifts the later records and leaves `window` pointing
    // at something else.
    QPointer<QWidget> widget = window->widget;
    windows.erase(windows.begin() + (window - windows.data()));
    if (how & 1) {
        // Destructive close: the window goes on the loop's next turn.
        widget->close();
        // Remembered until the next settle, which requires the window to be gone.
        closing.push_back(widget);
    } else {
        // Here the window goes during the call, perhaps with its opening request still queued; the
        // dispatcher then has to cope with a window that no longer exists.
        delete widget.data();
    }
}

void HostSession::turnLoop(HostScript& script)
{
    settle(1 + script.byte() % 4);
}

void HostSession::settle(int rounds)
{
    settleEvents(rounds);
    // One round has to be enough, since callers may ask for just one: every window closed since
    // the last settle must be deleted by now.
    for (const QPointer<QWidget>& widget : closing)
        REQUIRE(widget.isNull());
    closing.clear();
    REQUIRE(dispatcher.liveTargets() == 0);
}

void HostSession::addRefReleasePairs(HostScript& script)
{
    const int pairs = 1 + script.byte() % 4;
    // The pairs cancel out, so `references` stays as it is. With 2 held and 3 pairs the counts run
    // 3, 4, 5 and then 4, 3, 2.
    for (int i = 1; i <= pairs; ++i)
        REQUIRE(addOn->AddRef() == references + i);
    for (int i = pairs - 1; i >= 0; --i)
        REQUIRE(addOn->Release() == references + i);
}

void HostSession::queryInterface(HostScript& script)
{
    Guid iid;
    switch (script.byte() % 5) {
    case 0:
        iid = IID_IUnknown;
        break;
    case 1:
        iid = IID_IGenericEditorPluginInterface;
        break;
    case 2: {
        iid = script.byte() & 1 ? IID_IUnknown : IID_IGenericEditorPluginInterface;
        // One flipped bit gives a near miss, which a comparison that skips part of the identifier
        // would accept. Bit 77, for example, is in byte 9 with mask 32.
        const int bit = script.byte() % 128;
        iid.bytes()[bit / 8] ^= std::uint8_t(1u << (bit % 8));
        break;
    }
    case 3:
        iid = script.guid();
        break;
    default:
        REQUIRE(addOn->QueryInterface(nullptr, nullptr) == E_POINTER);
        REQUIRE(addOn->QueryInterface(&IID_IUnknown, nullptr) == E_POINTER);
        return;
    }
    // Starts out non-null by pointing at itself, so a refusal passes only if the add-on really
    // writes null.
    void* out = &out;
    const HRESULT result = addOn->QueryInterface(&iid, &out);
    // Judged by the value and not by the case above, because a script-made identifier may happen
    // to be a known one.
    if (iid == IID_IUnknown || iid == IID_IGenericEditorPluginInterface) {
        REQUIRE(result == S_OK && out == addOn);
        // A successful query hands over a reference, which releaseReference or the destructor
        // gives back later.
        ++references;
    } else {
        REQUIRE(result == E_NOINTERFACE && out == nullptr);
    }
}

void HostSession::releaseReference()
{
    // The last reference is left to the destructor: dropping it here would delete the add-on while
    // the session still calls it.
    if (references == 1)
        return;
    REQUIRE(addOn->Release() == references - 1);
    --references;
}

void HostSession::getEditorExtensions(HostScript& script)
{
    QWidget* widget = pickWidget(script);
    HRESULT result = 0x1234567;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(widget, &result);
    // The result is S_OK even for a widget that is refused; only the null pointer tells the host
    // so.
    REQUIRE(result == S_OK);
    REQUIRE((extensions != nullptr) == isOpenWindow(widget));
    if (!extensions)
        return;
    REQUIRE(extensions == qobject_cast<IEditorExtensions*>(widget));
    void* owner = nullptr;
    REQUIRE(extensions->GetAddOn(&owner) == S_OK && owner == addOn);
    REQUIRE(extensions->UnsupportedCommand() == E_NOTIMPL);
}

void HostSession::clickTab(HostScript& script)
{
    Window* window = pickWindow(script);
    // Zero to pageCount inclusive, so one value lies just past the last tab.
    const int tab = script.byte() % (pageCount + 1);
    if (!window)
        return;
    CVelmoraTabWidget* tabBar = tabBarOf(window->widget);
    const int before = tabBar->tabId();
    // An empty rectangle marks the missing tab, and a click beside the tabs must not change the
    // selection.
    const QRect area = tabBar->tabRect(tab);
    // Tab 6 does not exist: the click lands beside the last tab.
    const QPoint at =
        area.isEmpty() ? tabBar->tabRect(pageCount - 1).center() + QPoint(200, 0) : area.center();
    // The click is handled during this call, so the tab can be checked without turning the loop.
    QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, at);
    REQUIRE(tabBar->tabId() == (area.isEmpty() ? before : tab));
}

HostSession::Window* HostSession::pickWindow(HostScript& script)
{
    const std::uint8_t choice = script.byte();
    // Points into the vector, so it holds only until a window is added or erased; null when none
    // is open. The byte is drawn in both cases.
    return windows.empty() ? nullptr : &windows[choice % windows.size()];
}

// An open window, or what a careless host might pass instead: null, a widget of its own, or a
// part of an open window.
QWidget* HostSession::pickWidget(HostScript& script)
{
    const std::uint8_t choice = script.byte();
    // Picked before the switch, so two bytes are used whatever the choice. The values 4 and 5 both
    // give the window itself.
    Window* window = pickWindow(script);
    switch (choice % 6) {
    case 0:
        return nullptr;
    case 1:
        return &foreignWidget;
    case 2:
        return window ? tabBarOf(window->widget) : nullptr;
    case 3:
        return window ? placeholderOf(window->widget, 2) : nullptr;
    default:
        return window ? window->widget.data() : nullptr;
    }
}

bool HostSession::isOpenWindow(const QWidget* widget) const
{
    for (const Window& window : windows) {
        // The test for null is needed because an emptied QPointer compares equal to a null
        // pointer. Parts of a window and windows already closing do not count as open.
        if (widget && window.widget == widget)
            return true;
    }
    return false;
}

void HostSession::checkInvariants()
{
    // A balanced pair reads the use count and leaves it unchanged.
    REQUIRE(addOn->AddRef() == references + 1);
    REQUIRE(addOn->Release() == references);

    std::set<const QWidget*> live;
    for (const Window& window : windows) {
        REQUIRE(!window.widget.isNull());
        live.insert(window.widget);
    }
    // A closing window may or may not have gone yet, so it counts only while it exists, whereas an
    // open one has to exist.
    for (const QPointer<QWidget>& widget : closing) {
        if (widget)
            live.insert(widget);
    }
    int editorWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Each editor window found must be a known one; together with the equal totals below, this
        // proves that no window is unaccounted for and none is missing from Qt's list.
        if (qobject_cast<PatchIEditorExtensions*>(widget)) {
            REQUIRE(live.count(widget) == 1);
            ++editorWindows;
        }
    }
    REQUIRE(editorWindows == int(live.size()));

    int filled = 0;
    for (const QWidget* widget : live) {
        const auto* dialog = qobject_cast<const NSTabCommon::CTabDialog*>(widget);
        const int tab = dialog->tabBar()->tabId();
        REQUIRE(tab >= 0 && tab < pageCount);
        // The tab bar and the page stack keep their own idea of the current page, and the two must
        // agree.
        REQUIRE(dialog->pages()->frontId() == tab);
        REQUIRE(dialog->registeredPageCount() == pageCount);
        for (int page = 0; page < pageCount; ++page) {
            // The placeholder a host finds by name is the one the page's record fills.
            REQUIRE(placeholderOf(dialog, page) == dialog->pageInfo(page)->page);
            const bool hasContent = contentOf(dialog, page) != nullptr;
            // The record's flag must match the widgets: a page marked as created but empty would
            // be as wrong as content on an unmarked page.
            REQUIRE(hasContent == dialog->pageInfo(page)->created);
            filled += hasContent ? 1 : 0;
        }
    }
    // Every content the host made sits in a filled page of a live window.
    REQUIRE(host.liveWidgets() == filled);
    // Equal totals alone would not show where the content sits, so each surviving widget must also
    // have a live editor window as its top-level parent.
    for (const QPointer<QWidget>& content : host.made) {
        if (content)
            REQUIRE(live.count(content->window()) == 1);
    }
}
