/*
 * Plays a host against an editor module one step at a time and compares the module's answers with
 * a small model of what they should be. step() resets the per-step expectations, run() performs
 * the operation and records which contents the host should be asked for, and checkInvariants()
 * then compares windows, contents and reference count with the model. For each window the model
 * keeps the tab shown, the page still waiting for the event loop (-1 for none) and the pages that
 * have content. The first mismatch throws a Breach, whose text ends the checking; finish() gives
 * back what is held, under check.
 */
#include "session/HostSession.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QApplication>
#include <QTest>
#include <QVariant>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/ReentrantHost.h"
#include "session/PageContents.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// With this many descriptors held, createDescriptor() releases the oldest before it keeps a new
// one, so a long session holds a bounded number.
constexpr std::size_t maxDescriptors = 8;
// Result variables start with this value, which is neither S_OK nor E_FAIL, so a call that forgets
// to write its result code fails the comparison that follows.
constexpr HRESULT untouched = 0x1234567;

// Thrown by expect() and caught in the constructor, step() and finish(), which turn it into the
// session's breach text. It has no standard base class, so the handler for exceptions that leave
// the module does not take it.
struct Breach {
    std::string what;
};

// Leaves the running step at the first failed condition, so the code after a call may rely on what
// was expected before it. The text is built by the caller even when the condition holds.
void expect(bool condition, const std::string& what)
{
    if (!condition)
        throw Breach{what};
}

} // namespace

// A failed Initialize or a faulty catalogue does not throw out of the constructor: it is stored in
// the breach, and the first step() or finish() returns it without calling the module. The
// catalogue is read only after Initialize has answered S_OK.
HostSession::HostSession(IGenericEditorPluginInterface* addOn, DispatcherProbe& dispatcher)
    : addOn(addOn), dispatcher(dispatcher)
{
    foreignWidget.setObjectName(QStringLiteral("host's own widget"));
    try {
        expect(addOn->Initialize(0, &host) == S_OK, "Initialize did not answer S_OK");
        const std::string wrong = readCatalogue(addOn, catalogue);
        expect(wrong.empty(), wrong);
    } catch (const Breach& b) {
        breach = b.what;
    }
}

// Gives back what the session still holds without checking anything: finish() checks.
HostSession::~HostSession()
{
    // Windows go before the references, while the add-on that made them is still held. A slot
    // whose window is already gone holds a null guard, and deleting null does nothing.
    for (Window& window : windows)
        delete window.widget.data();
    // Turns the loop so that windows closed earlier, whose deletion waits for it, go as well
    // before the add-on is let go.
    settleEvents(2);
    for (EditorDescriptor* descriptor : descriptors)
        addOn->ReleaseEditorDescriptor(descriptor);
    // After a complete finish() the count is 0 and this loop does nothing, so the last reference
    // is not released twice.
    for (; references > 0; --references)
        addOn->Release();
}

// Returns an empty string while the module behaves, otherwise the breach. Once there is one, later
// steps are not run, because the model no longer matches the module's state.
std::string HostSession::step(const SessionStep& step)
{
    if (!breach.empty())
        return breach;
    try {
        asksExpected.clear();
        // afterHostCalls() compares the dispatcher's count with this one to notice that a loop
        // turned inside a host call. It must be taken before run(), or such a turn would go
        // unseen.
        deliveredBeforeStep = dispatcher.delivered();
        choicesCarriedOut = false;
        run(step);
        // Counted before the checks forget the host's calls, said after them: the tab shown and
        // the contents held tell more.
        const int asked = host.createCount();
        // The time spent in the checks is added up apart from the module's own, so a caller can
        // tell the two.
        const auto checkStart = std::chrono::steady_clock::now();
        checkInvariants();
        checking += std::chrono::steady_clock::now() - checkStart;
        const int expected = int(asksExpected.size());
        std::string pages;
        for (const std::string& page : asksExpected)
            pages += (pages.empty() ? ": " : ", ") + page;
        // The message lists the expected pages, as in "content was asked for 1 time, expected 2:
        // window 1 page 0, window 2 page 3". Asking too often is as much a breach as asking too
        // seldom.
        expect(asked == expected, "content was asked for " + std::to_string(asked) +
                                      (asked == 1 ? " time" : " times") + ", expected " +
                                      (expected == 0 ? "none" : std::to_string(expected)) + pages);
    } catch (const Breach& b) {
        // A breach comes from the checks themselves; the handlers below are for exceptions that
        // crossed the module's interface. The host's own exception is named apart, since the
        // module was expected to stop it rather than let it through.
        breach = b.what;
    } catch (const HostException&) {
        breach = "the host's exception came back out of the module";
    } catch (const std::exception& e) {
        breach = std::string("an exception left the module: ") + e.what();
    } catch (...) {
        breach = "an exception left the module";
    }
    return breach;
}

// The numbers of a step are cast to the enumerations and used as array positions without a range
// check here, so a step must already hold values in the range of its operation.
void HostSession::run(const SessionStep& step)
{
    switch (step.op) {
    case StepOp::Descriptor:
    case StepOp::Descriptor2:
        return createDescriptor(step.op == StepOp::Descriptor2, step.a);
    case StepOp::ReleaseDescriptor:
        return releaseDescriptor(step.a);
    case StepOp::Open:
        return open(step.a);
    case StepOp::Request:
        return request(step.a, step.b);
    case StepOp::Click:
        return click(step.a, step.b);
    case StepOp::Private:
        return setPrivate(step.a, step.b);
    case StepOp::Frame:
        return setFrame(step.a, step.b);
    case StepOp::Close:
    case StepOp::Delete:
        return close(step.a, step.op == StepOp::Close);
    case StepOp::Turn:
        return turn(step.a);
    case StepOp::AddRef:
        return addRefPairs(step.a);
    case StepOp::Query:
        return query(QueryWhat(step.a), step.b);
    case StepOp::Release:
        return releaseReference();
    case StepOp::Extensions:
        return extensionsOf(step.a);
    case StepOp::Host:
        // Changes only how the host answers from now on; no call is made to the module in this
        // step.
        host.behaviour = ContentBehaviour(step.a);
        return;
    case StepOp::HostFrame:
        for (RecordingHostFrame& frame : frames)
            frame.behaviour = FrameBehaviour(step.a);
        return;
    }
}

// The window must be an element of the windows array, because its number comes from its position:
// the second element gives "window 2". A copy of a Window would give a meaningless number.
std::string HostSession::named(const Window& window) const
{
    return "window " + std::to_string(&window - windows + 1);
}

// Slots count from 1. Gives null for a number outside the range and for a slot without a living
// window, so callers treat both as a step with nothing to do.
HostSession::Window* HostSession::slot(std::int32_t slot)
{
    if (slot < 1 || slot > maxWindowSlots || !windows[slot - 1].widget)
        return nullptr;
    return &windows[slot - 1];
}

// Turns a step's number into a widget: the host's own, the first child widget found inside an
// editor window, or the window itself. With targetPartBase + 2 it gives a child of window 2. The
// result is null for an empty slot, and the callers pass that null on to the module, which has to
// refuse it.
QWidget* HostSession::target(std::int32_t target)
{
    if (target == targetForeign)
        return &foreignWidget;
    if (target > targetPartBase) {
        Window* window = slot(target - targetPartBase);
        return window ? window->widget->findChild<QWidget*>() : nullptr;
    }
    Window* window = slot(target);
    return window ? window->widget.data() : nullptr;
}

bool HostSession::integerPrivateData(Window& window)
{
    // Starts as a string so that a module that answers S_OK without writing anything is not taken
    // for one whose private data is an integer.
    QVariant data(QStringLiteral("not written"));
    expect(window.extensions->GetPrivateData(&data) == S_OK, "GetPrivateData did not answer S_OK");
    return data.typeId() == QMetaType::Int;
}

// Reads the tab from the window rather than from the model, and throws if it cannot be told. For
// the patch editor it also checks that the private data agrees with that tab, so each reading of
// the tab is a check of GetPrivateData too.
int HostSession::currentTab(Window& window)
{
    const int tab = catalogue.currentTab(window.widget, window.extensions);
    expect(tab != tabUnknown, tabUnknownReason);
    if (catalogue.patchEditor) {
        QVariant data(QStringLiteral("not written"));
        const bool read = window.extensions->GetPrivateData(&data) == S_OK;
        const std::string fault = catalogue.privateDataFault(data, tab);
        expect(read && fault.empty(), read ? fault : "GetPrivateData did not answer S_OK");
    }
    return tab;
}

void HostSession::createDescriptor(bool second, std::int32_t kind)
{
    HRESULT result = untouched;
    EditorDescriptor* descriptor = second ? addOn->CreateEditorDescriptor2(kind, &result)
                                          : addOn->CreateEditorDescriptor(kind, &result);
    // Kinds run from 1 to editorCount. Others must give null and E_FAIL, and the two are checked
    // separately so that a descriptor with a failure code is caught as well.
    const bool valid = kind >= 1 && kind <= catalogue.editorCount;
    expect((descriptor != nullptr) == valid,
           "CreateEditorDescriptor(" + std::to_string(kind) +
               (valid ? ") gave no descriptor" : ") gave a descriptor outside the kinds"));
    expect(result == (descriptor ? S_OK : E_FAIL),
           "CreateEditorDescriptor's result code does not match its descriptor");
    if (!descriptor)
        return;
    expect(descriptor->pageNumber == catalogue.pageOf(kind),
           "descriptors of kind " + std::to_string(kind) + " name page " +
               std::to_string(catalogue.pageOf(kind)) + " and page " +
               std::to_string(descriptor->pageNumber));
    // Makes room before the new descriptor is added: with 8 held, the first is released and
    // erased, and the new one becomes the eighth.
    if (descriptors.size() == maxDescriptors) {
        expect(addOn->ReleaseEditorDescriptor(descriptors.front()) == S_OK,
               "ReleaseEditorDescriptor did not answer S_OK");
        descriptors.erase(descriptors.begin());
    }
    descriptors.push_back(descriptor);
}

void HostSession::releaseDescriptor(std::int32_t which)
{
    // With nothing held, or for number 0, the step tests that releasing null fails. This changes
    // nothing the session holds.
    if (descriptors.empty() || which == 0) {
        expect(FAILED(addOn->ReleaseEditorDescriptor(nullptr)),
               "ReleaseEditorDescriptor(null) did not fail");
        return;
    }
    // Any positive number picks a held descriptor by wrapping round: 5 with three held gives (5 -
    // 1) % 3 = 1, the second one.
    const std::size_t index = std::size_t(which - 1) % descriptors.size();
    expect(addOn->ReleaseEditorDescriptor(descriptors[index]) == S_OK,
           "ReleaseEditorDescriptor did not answer S_OK");
    // Erased only after the release was accepted, so the list names what the session still has to
    // give back.
    descriptors.erase(descriptors.begin() + std::ptrdiff_t(index));
}

void HostSession::open(std::int32_t kind)
{
    const bool valid = kind >= 1 && kind <= catalogue.editorCount;
    Window* free = std::find_if(std::begin(windows), std::end(windows),
                                [](const Window& w) { return w.widget.isNull(); });
    // A valid kind with no free slot is skipped, since the window could not be tracked. An invalid
    // kind goes on even then: it must give no window, and the function returns before the slot is
    // used.
    if (valid && free == std::end(windows))
        return;
    const int created = host.createCount();
    HRESULT result = untouched;
    QWidget* widget = addOn->CreateEditorWindow(kind, &result);
    expect((widget != nullptr) == valid,
           "CreateEditorWindow(" + std::to_string(kind) +
               (valid ? ") gave no window" : ") gave a window for no kind"));
    expect(result == (widget ? S_OK : E_FAIL),
           "CreateEditorWindow's result code does not match its window");
    if (!widget)
        return;
    expect(!widget->isVisible(), "CreateEditorWindow showed the window");
    // Page content may be asked for only once the loop turns, so the host's count must be the same
    // as before the call.
    expect(host.createCount() == created,
           "CreateEditorWindow asked for page content during the call");
    *free = Window{};
    // The guard turns null when the window is deleted, while the plain address stays. A slot with
    // an address but a null guard is how afterHostCalls() recognises a window that went without
    // close() being called on its slot.
    free->widget = widget;
    free->address = widget;
    free->extensions = addOn->GetEditorExtensions(widget, nullptr);
    expect(free->extensions, "GetEditorExtensions gave nothing for a new window");
    // The windows closed meanwhile leave null guards: dropped as the list doubles.
    if (host.watched.size() >= 2 * watchedAtPrune) {
        host.watched.erase(std::remove(host.watched.begin(), host.watched.end(), nullptr),
                           host.watched.end());
        // The lower bound keeps a short list from being pruned at nearly every open; after that
        // the list has to double before the next pass, so the cost per open stays small.
        watchedAtPrune = std::max<std::size_t>(host.watched.size(), maxWindowSlots);
    }
    host.watched.push_back(widget);
    // The new window shows its kind's page at once, but the content of that page is expected only
    // when the choice is carried out.
    chooseNow(*free, catalogue.pageOf(kind));
}

void HostSession::request(std::int32_t targetNumber, std::int32_t kind)
{
    // May be null, the host's own widget or a part of a window. For these the window below is null
    // too, and the request must be refused.
    QWidget* widget = target(targetNumber);
    Window* window =
        targetNumber >= 1 && targetNumber <= maxWindowSlots ? slot(targetNumber) : nullptr;
    const int before = window ? currentTab(*window) : -1;
    const int asked = host.createCount();
    const HRESULT result = addOn->ShowEditorPage(widget, kind);
    if (!window) {
        expect(FAILED(result), "ShowEditorPage accepted a widget that is not an editor window");
        return;
    }
    expect(result == S_OK, "ShowEditorPage refused an open window");
    // Kinds 0 and below show page -kind during the call, and make its content there; the others
    // are carried out once the loop turns.
    const std::string call = named(*window) + ": ShowEditorPage(" + std::to_string(kind) + ")";
    // Kind -2 shows page 2 during the call and kind 0 shows page 0. INT_MIN is excluded before the
    // negation, because its negative does not fit in an int.
    const bool immediate = kind <= 0 && kind > INT_MIN && catalogue.isPage(-kind);
    if (immediate) {
        // A page shown at once replaces a request still waiting, so the next turn of the loop must
        // not bring the older page back. The expectation is recorded before afterHostCalls(),
        // which may clear the slot if the host closed the window while making the content.
        window->chosen = -1;
        window->tab = -kind;
        if (!window->withContent.count(-kind))
            askFor(*window, -kind);
    }
    afterHostCalls();
    // Two cases end here: the window was closed by the host during the call, or a kind of 0 or
    // below names no page and the request was accepted without a page to expect.
    if (!window->widget || (kind <= 0 && !immediate))
        return;
    const int now = currentTab(*window);
    if (immediate) {
        expect(now == -kind, call + " left it at page " + std::to_string(now) +
                                 " during the call, expected " + std::to_string(-kind));
        return;
    }
    // A positive kind is only queued, so neither the tab nor the number of contents asked for may
    // change before the loop turns.
    expect(now == before && host.createCount() == asked,
           call + " acted during the call (page " + std::to_string(before) + " before, " +
               std::to_string(now) + " after; " + std::to_string(host.createCount() - asked) +
               " contents asked for, expected none)");
    // The last request wins: a later kind overwrites the page still waiting. A kind above
    // editorCount is accepted but leaves an earlier waiting choice in place.
    if (kind <= catalogue.editorCount)
        window->chosen = catalogue.pageOf(kind);
}

// For choices that turn the tab at once but fetch content later: the tab is what checkWindow()
// expects now, and the chosen page is what carryOutChoices() asks for once the loop turns.
void HostSession::chooseNow(Window& window, int page)
{
    window.tab = page;
    window.chosen = page;
}

// Adds one expected request for content, to be compared with the host's count at the end of
// step(). Callers first check that the page has no content yet.
void HostSession::askFor(Window& window, int page)
{
    // A host that closes every window it watches inside its first CreateComponent is asked
    // nothing more.
    if (host.behaviour == ContentBehaviour::CloseInCreate && !asksExpected.empty())
        return;
    asksExpected.push_back(named(window) + " page " + std::to_string(page));
    // Only these two behaviours leave the page with content. Under the others the page stays
    // without, so choosing it again is expected to ask again.
    if (host.behaviour == ContentBehaviour::Create ||
        host.behaviour == ContentBehaviour::NestedLoop)
        window.withContent.insert(page);
}

// Brings the model to where the module should be after the loop has turned: each waiting page
// becomes the tab shown, and is asked for if it has no content.
void HostSession::carryOutChoices()
{
    choicesCarriedOut = true;
    // A window that the host closed meanwhile was asked before it went: its slot is still held.
    for (Window& window : windows) {
        if (!window.address || window.chosen < 0)
            continue;
        // Taking the page and setting -1 in one step ensures that a choice is carried out once,
        // even if the loop turns again later.
        const int page = std::exchange(window.chosen, -1);
        window.tab = page;
        if (!window.withContent.count(page))
            askFor(window, page);
    }
}

void HostSession::click(std::int32_t slotNumber, int tab)
{
    Window* window = slot(slotNumber);
    if (!window)
        return;
    CVelmoraTabWidget* tabBar = catalogue.tabBar(window->widget);
    // The patch editor's window has one; another module's window may have none, or tabs that no
    // kind opens, and there is then nothing of the contract to click.
    expect(tabBar || !catalogue.patchEditor, "the window has no host tab bar to click");
    const QRect area = tabBar ? tabBar->tabRect(tab) : QRect();
    // An empty rectangle means the tab does not exist, which is still worth a click. A tab that
    // exists but is no page in the catalogue is counted as not applicable.
    if (!tabBar || (!area.isEmpty() && !catalogue.isPage(tab))) {
        ++stepsNotApplicable_;
        return;
    }
    // The tab after the last does not exist: the click lands beside the last tab.
    const QPoint at = area.isEmpty()
                          ? tabBar->tabRect(tabBar->tabCount() - 1).center() + QPoint(200, 0)
                          : area.center();
    QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, at);
    afterHostCalls();
    // After a click beside the tabs nothing was chosen, so the model stays as it was and
    // checkWindow() finds a tab that turned wrongly.
    if (!window->widget || area.isEmpty())
        return;
    const int now = currentTab(*window);
    expect(now == tab, named(*window) + ": after a click on tab " + std::to_string(tab) +
                           " it shows tab " + std::to_string(now) + ", expected " +
                           std::to_string(tab));
    // A click on the current tab is a choice too: it replaces a request still waiting, and asks
    // for the page once the loop turns if the page has no content.
    chooseNow(*window, tab);
}

void HostSession::setPrivate(std::int32_t slotNumber, std::int32_t value)
{
    Window* window = slot(slotNumber);
    if (!window)
        return;
    // The session's numbers are the module's language only where its private data is an integer.
    if (!integerPrivateData(*window)) {
        ++stepsNotApplicable_;
        return;
    }
    // Read before the call because a number that is no page must leave the window on the tab it
    // had.
    const int before = currentTab(*window);
    const QVariant data(value);
    expect(window->extensions->SetPrivateData(&data) == S_OK, "SetPrivateData did not answer S_OK");
    afterHostCalls();
    if (!window->widget)
        return;
    const int now = currentTab(*window);
    if (!catalogue.isPage(value)) {
        expect(now == before, named(*window) + ": SetPrivateData(" + std::to_string(value) +
                                  "), no page, turned it from page " + std::to_string(before) +
                                  " to " + std::to_string(now));
        return;
    }
    expect(now == value, named(*window) + ": after SetPrivateData(" + std::to_string(value) +
                             ") it shows tab " + std::to_string(now) + ", expected " +
                             std::to_string(value));
    // Setting the private data counts as a choice like a click: it replaces a waiting request, and
    // missing content is asked for when the loop turns.
    chooseNow(*window, value);
}

void HostSession::setFrame(std::int32_t slotNumber, int frameNumber)
{
    Window* window = slot(slotNumber);
    if (!window)
        return;
    // 0 takes the frame away, 1 and 2 give one of the session's two recording frames.
    IHostFrame* frame = frameNumber == 0 ? nullptr : &frames[frameNumber - 1];
    // Both counts are taken, so that a call to the wrong frame is noticed as well as a missing or
    // repeated one.
    const std::size_t before[2] = {frames[0].attached.size(), frames[1].attached.size()};
    QWidget* widget = window->widget;
    expect(window->extensions->SetHostFrame(frame) == S_OK, "SetHostFrame did not answer S_OK");
    // A frame is told of the window only when it is new to it. Giving frame 1 twice in a row adds
    // one record the first time and none the second; giving null adds none.
    const bool told = frame && frame != window->frame;
    window->frame = frame;
    for (int f = 0; f < 2; ++f) {
        const bool thisOne = told && frame == &frames[f];
        expect(frames[f].attached.size() == before[f] + (thisOne ? 1 : 0),
               thisOne ? "a new host frame was not told once of its window"
                       : "a host frame was told of a window it was not given to");
        if (thisOne)
            expect(frames[f].attached.back().window == widget &&
                       frames[f].attached.back().reserved == 0,
                   "the host frame was told of another widget than the window");
    }
    afterHostCalls();
}

// With the flag set, the window is closed and its deletion waits for the loop; without it the
// window is deleted at once.
void HostSession::close(std::int32_t slotNumber, bool destructive)
{
    Window* window = slot(slotNumber);
    if (!window)
        return;
    // The guard is copied out and the slot emptied before the window goes, so that its
    // disappearance is not mistaken for one nobody asked for, and the slot can be reused while a
    // closed window still waits.
    QPointer<QWidget> widget = window->widget;
    *window = Window{};
    if (destructive) {
        widget->close();
        closing.push_back(widget);
    } else {
        delete widget.data();
    }
}

// Runs the loop and checks that it did its two jobs: deleting closed windows and carrying out
// waiting choices.
void HostSession::turn(int rounds)
{
    settleEvents(rounds);
    for (const QPointer<QWidget>& widget : closing)
        expect(widget.isNull(), "a closed window was not deleted when the loop turned");
    closing.clear();
    // Must come before afterHostCalls(), which empties the slots of windows the host closed; their
    // requests for content would then be missing from the expectations.
    carryOutChoices();
    afterHostCalls();
}

// Goes up and back down, leaving the count unchanged. With 2 references held and 3 pairs, AddRef
// must answer 3, 4, 5 and Release 4, 3, 2.
void HostSession::addRefPairs(int pairs)
{
    for (int i = 1; i <= pairs; ++i)
        expect(addOn->AddRef() == references + i, "AddRef did not count up by one");
    for (int i = pairs - 1; i >= 0; --i)
        expect(addOn->Release() == references + i, "Release did not count down by one");
}

void HostSession::query(QueryWhat what, int bit)
{
    Guid iid = what == QueryWhat::Unknown ? IID_IUnknown : IID_IGenericEditorPluginInterface;
    if (what == QueryWhat::Null) {
        void* out = nullptr;
        expect(FAILED(addOn->QueryInterface(nullptr, &out)), "QueryInterface(null) succeeded");
        expect(FAILED(addOn->QueryInterface(&IID_IUnknown, nullptr)),
               "QueryInterface with no out-pointer succeeded");
        return;
    }
    if (what == QueryWhat::NearMiss) {
        // Numbers below 128 flip a bit of the add-on's identifier, the others a bit of
        // IID_IUnknown. Bit 137 changes the latter: 137 % 128 / 8 is byte 1, and 137 % 8 is bit 1
        // of it.
        iid = bit >= 128 ? IID_IUnknown : IID_IGenericEditorPluginInterface;
        iid.bytes()[bit % 128 / 8] ^= std::uint8_t(1u << (bit % 8));
    }
    // Starts as a non-null address so that a refusal that fails to clear the out-pointer is
    // caught.
    void* out = &out;
    const HRESULT result = addOn->QueryInterface(&iid, &out);
    if (what == QueryWhat::NearMiss) {
        expect(result == E_NOINTERFACE && out == nullptr,
               "QueryInterface accepted " + iid.toString() + ", one bit from an identifier");
        return;
    }
    expect(result == S_OK && out == addOn, "QueryInterface refused " + iid.toString());
    // A successful query hands over a reference, which the session now has to release; the refused
    // ones above add none.
    ++references;
}

void HostSession::releaseReference()
{
    // The last reference is kept for finish(), because the add-on is still used by the steps that
    // follow.
    if (references == 1)
        return;
    expect(addOn->Release() == references - 1, "Release did not count down by one");
    --references;
}

void HostSession::extensionsOf(std::int32_t targetNumber)
{
    QWidget* widget = target(targetNumber);
    // Only a living window in a slot counts. For a part of a window, the host's own widget or
    // null, the module must still answer S_OK but give no interface.
    const bool isWindow = targetNumber >= 1 && targetNumber <= maxWindowSlots && widget;
    HRESULT result = untouched;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(widget, &result);
    expect(result == S_OK, "GetEditorExtensions did not answer S_OK");
    expect((extensions != nullptr) == isWindow,
           isWindow ? "GetEditorExtensions gave nothing for an open window"
                    : "GetEditorExtensions answered for a widget that is not an editor window");
    if (!extensions)
        return;
    expect(extensions == qobject_cast<IEditorExtensions*>(widget),
           "GetEditorExtensions and the window's own interface differ");
    void* owner = nullptr;
    expect(extensions->GetAddOn(&owner) == S_OK && owner == addOn,
           "GetAddOn does not give the add-on that made the window");
}

// Host calls may close windows (hostile behaviours): their slots are freed here, and a window
// gone without anyone closing it is a breach.
void HostSession::afterHostCalls()
{
    expect(host.breach().empty(), host.breach());
    // A loop turned inside a host call (a nested loop, a close) carried out the choices waiting
    // for it, as a turn of the host's own loop does.
    if (!choicesCarriedOut && dispatcher.delivered() != deliveredBeforeStep)
        carryOutChoices();
    for (Window& window : windows) {
        if (window.address && window.widget.isNull()) {
            // The widget is gone, so the host's record is searched by the old address, which is
            // compared and not read.
            expect(closedByHost(window.address), "a window was deleted that nobody closed");
            window = Window{};
        }
    }
}

// Compares one living window with the model: the same interface as when it was opened, the tab of
// the last choice, and content on the pages that should have it.
void HostSession::checkWindow(Window& window)
{
    expect(addOn->GetEditorExtensions(window.widget, nullptr) == window.extensions,
           named(window) + ": GetEditorExtensions gives another interface for the same window");
    const int page = currentTab(window);
    expect(page == window.tab, named(window) + " shows page " + std::to_string(page) +
                                   " where the choice made last is page " +
                                   std::to_string(window.tab));
    const std::string wrong =
        contentsOfPagesShown(host, window.widget, window.withContent, catalogue);
    expect(wrong.empty(), named(window) + ": " + wrong);
}

void HostSession::checkInvariants()
{
    // The pair leaves the count as it was and shows that no other call in the step gained or lost
    // a reference.
    expect(addOn->AddRef() == references + 1, "AddRef does not count the references held");
    expect(addOn->Release() == references, "Release does not count the references held");
    afterHostCalls();
    for (Window& window : windows) {
        if (window.widget)
            checkWindow(window);
    }
    for (const RecordingComponentHost::Content& content : host.contents()) {
        if (!content.widget)
            continue;
        expect(content.embedded, "a content the host made was neither embedded nor deleted");
        const QWidget* window = content.widget->window();
        const auto isWindow = [window](const QPointer<QWidget>& w) { return w == window; };
        // A content may belong to a window in a slot or to one that was closed and still waits for
        // the loop to delete it.
        expect(std::any_of(std::begin(windows), std::end(windows),
                           [&](const Window& w) { return isWindow(w.widget); }) ||
                   std::any_of(closing.begin(), closing.end(), isWindow),
               "a content the host made outlives its window");
    }
    // The walk costs as much as every widget alive, which the windows closed before the loop
    // turns make many: walked once per as many steps as a sixteenth of the top-level widgets
    // last met, each step's share of it stays the same however long the session.
    if (++stepsSinceWalk * 16 >= topLevelAtWalk)
        checkNoStrayWindows();
    // Comes last because the checks above read the host's record, and so that the next step counts
    // from a fresh one.
    host.forgetHistory();
}

// Gathers the windows the session knows, closed ones still waiting included, and looks for
// top-level widgets with the editor interface that are not among them, such as a window made for a
// call that reported failure.
void HostSession::checkNoStrayWindows()
{
    std::set<const QWidget*> live;
    for (const Window& window : windows) {
        if (window.widget)
            live.insert(window.widget);
    }
    for (const QPointer<QWidget>& widget : closing) {
        if (widget)
            live.insert(widget);
    }
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevel) {
        if (qobject_cast<IEditorExtensions*>(widget))
            expect(live.count(widget) == 1, "an editor window lives that the host never had");
    }
    stepsSinceWalk = 0;
    topLevelAtWalk = int(topLevel.size());
}

// Gives everything back in the order windows, descriptors, references, checking each answer.
// Returns the breach or an empty string; the session is not meant to run steps afterwards, as the
// add-on's last reference is gone.
std::string HostSession::finish()
{
    if (!breach.empty())
        return breach;
    try {
        checkNoStrayWindows();
        settleEvents(4);
        // The first rounds let pending requests drain. One more round must then deliver nothing,
        // or the module keeps posting to itself without end.
        const int delivered = dispatcher.delivered();
        settleEvents(1);
        expect(dispatcher.delivered() == delivered,
               "with the host at rest, requests keep arriving at the dispatcher");
        for (Window& window : windows) {
            delete window.widget.data();
            window = Window{};
        }
        settleEvents(4);
        // Checked after the loop has turned again, so contents whose deletion was deferred have
        // had their chance to go.
        expect(host.liveWidgets() == 0, "contents remain after every window was deleted");
        for (EditorDescriptor* descriptor : descriptors)
            expect(addOn->ReleaseEditorDescriptor(descriptor) == S_OK,
                   "ReleaseEditorDescriptor did not answer S_OK");
        descriptors.clear();
        for (; references > 1; --references)
            expect(addOn->Release() == references - 1, "Release did not count down by one");
        // Set before the last Release so that the destructor does not release again, even if the
        // answer is wrong and expect() throws.
        references = 0;
        expect(addOn->Release() == 0, "the last Release did not answer 0");
    } catch (const Breach& b) {
        breach = b.what;
    }
    return breach;
}

// Gives the windows still alive, in slot order, without those closed and waiting for deletion. The
// pointers are not guarded, so they hold only until the next step or turn of the loop may delete a
// window.
std::vector<QWidget*> HostSession::openWindows() const
{
    std::vector<QWidget*> open;
    for (const Window& window : windows) {
        if (window.widget)
            open.push_back(window.widget);
    }
    return open;
}
