// Bad input from a host, through the loaded module: every out-of-range number, null pointer,
// foreign widget, near-miss interface identifier and odd private-data variant answers as the
// interface says, with no crash and nothing left behind.
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/TMarshallEvent.h>

namespace {

// A result code no operation produces, to see whether an out-parameter was written.
constexpr HRESULT untouched = 0x1234567;

// The list brackets both ends of the valid ranges. INT_MIN is there because its negation does not
// fit an int, and -5 to 0 because ShowEditorPage takes them although the create calls refuse them.
// ShowEditorPage's own table below must list the same kinds, so an entry added here needs a row
// there.
const std::vector<std::int32_t> hostileKinds = {INT_MIN, -7, -6, -5, -1, 0, 1, 6, 7, 9, INT_MAX};

// This is the range for the create calls, where kind k stands for page k - 1. ShowEditorPage takes
// more: 0 to -5 name a page directly by its negated number.
bool isKind(std::int32_t kind)
{
    return kind >= 1 && kind <= 6;
}

using BadInput = ModuleSession;

TEST_F(BadInput, DescriptorsExistForKindsOneToSixOnlyFromBothEntries)
{
    using Create = EditorDescriptor* (IGenericEditorPluginInterface::*)(std::int32_t, HRESULT*);
    // Both entries share one signature, so a member pointer runs the same checks on each and they
    // cannot drift apart unnoticed.
    for (Create create : {&IGenericEditorPluginInterface::CreateEditorDescriptor,
                          &IGenericEditorPluginInterface::CreateEditorDescriptor2}) {
        for (std::int32_t kind : hostileKinds) {
            SCOPED_TRACE(kind);
            // Starting from a code that no operation returns shows that the call wrote the result
            // itself, on failure as well as on success.
            HRESULT result = untouched;
            EditorDescriptor* descriptor = (addOn->*create)(kind, &result);
            EditorDescriptor* withoutOut = (addOn->*create)(kind, nullptr);
            if (isKind(kind)) {
                EXPECT_EQ(result, S_OK);
                ASSERT_NE(descriptor, nullptr);
                ASSERT_NE(withoutOut, nullptr);
                // Item codes count from the kind and pages from zero: kind 1 gives code 601 and
                // page 0, kind 6 gives 606 and page 5.
                EXPECT_EQ(descriptor->itemCode, 600 + kind);
                EXPECT_EQ(descriptor->pageNumber, kind - 1);
                EXPECT_EQ(descriptor->shortcut != nullptr, kind == 1);
            } else {
                EXPECT_EQ(result, E_FAIL);
                EXPECT_EQ(descriptor, nullptr);
                EXPECT_EQ(withoutOut, nullptr);
            }
            // Each successful create hands out a descriptor that the caller must release, so both
            // are released here. For a refused kind the same lines pass null, which release
            // answers with E_FAIL.
            EXPECT_EQ(addOn->ReleaseEditorDescriptor(descriptor), descriptor ? S_OK : E_FAIL);
            EXPECT_EQ(addOn->ReleaseEditorDescriptor(withoutOut), withoutOut ? S_OK : E_FAIL);
        }
    }
}

TEST_F(BadInput, WindowsOpenForKindsOneToSixOnlyAndOtherKindsPostNothing)
{
    for (std::int32_t kind : hostileKinds) {
        SCOPED_TRACE(kind);
        // Windows from earlier turns of this loop may still be open, so a refused kind is measured
        // against the count just before its call, not against zero.
        const int topLevelBefore = int(QApplication::topLevelWidgets().size());
        const int deliveredBefore = dispatcher.delivered();
        HRESULT result = untouched;
        QWidget* window = addOn->CreateEditorWindow(kind, &result);
        keep(window);
        // Events must settle before the checks: a good kind gets its page only when its opening
        // request is delivered, and a stray request from a refused kind would show up in the
        // delivered count only now.
        settleEvents();
        if (isKind(kind)) {
            EXPECT_EQ(result, S_OK);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(tabBarOf(window)->tabId(), kind - 1);
            EXPECT_EQ(filledPages(window), std::vector<int>{kind - 1});
        } else {
            EXPECT_EQ(result, E_FAIL);
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(int(QApplication::topLevelWidgets().size()), topLevelBefore);
            EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
        }
    }
}

// What ShowEditorPage(kind) does to a window that shows page 3: the page shown during the call,
// and the page shown once the loop has delivered what the call posted.
struct ShowCase {
    std::int32_t kind;
    // Empty means that the call itself leaves page 3 showing, either because the request is
    // deferred or because the kind names no page.
    std::optional<int> pageDuringCall;
    // Empty means that page 3 still shows after the loop, so the kind led nowhere.
    std::optional<int> pageAfterLoop;
};

TEST_F(BadInput, ShowEditorPageTakesTheImmediateOrDeferredPathOrShowsNothing)
{
    // Kinds 0 to -5 act at once on page -kind, so -5 gives page 5 both during the call and after.
    // Kinds 1 to 6 wait for the loop and mean page kind - 1, so 6 changes nothing at first and
    // then gives page 5. The rest change nothing at either moment.
    const std::vector<ShowCase> cases = {
        {INT_MIN, {}, {}}, {-7, {}, {}}, {-6, {}, {}}, {-5, 5, 5},  {-1, 1, 1},        {0, 0, 0},
        {1, {}, 0},        {6, {}, 5},   {7, {}, {}},  {9, {}, {}}, {INT_MAX, {}, {}},
    };
    // Only the sizes are compared, to catch a kind added to one list and forgotten in the other.
    ASSERT_EQ(cases.size(), hostileKinds.size());
    constexpr int startPage = 3;
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets a new window, because pages stay filled once visited and would blur the
        // next case's result. Kind 4 opens on page 3.
        QWidget* window = openSettledWindow(startPage + 1);
        CVelmoraTabWidget* tabs = tabBarOf(window);
        ASSERT_EQ(tabs->tabId(), startPage);
        const int createsBefore = host.createCount();

        // The result is S_OK even for a kind that names no page; E_FAIL is kept for widgets that
        // are not editor windows.
        EXPECT_EQ(addOn->ShowEditorPage(window, c.kind), S_OK);
        EXPECT_EQ(tabs->tabId(), c.pageDuringCall.value_or(startPage));
        // An immediate visit makes its page's content before the call returns, exactly one; a
        // deferred or empty request makes none yet.
        EXPECT_EQ(host.createCount(), createsBefore + (c.pageDuringCall ? 1 : 0));

        settleEvents();
        const int shown = c.pageAfterLoop.value_or(startPage);
        EXPECT_EQ(tabs->tabId(), shown);
        // filledPages reports in page order, so the new page goes before or after the start page:
        // {0, 3} for page 0, {3, 5} for page 5.
        std::vector<int> filled{startPage};
        if (shown != startPage)
            filled.insert(shown < startPage ? filled.begin() : filled.end(), shown);
        EXPECT_EQ(filledPages(window), filled);
    }
}

// A host that sends a burst of requests for different pages before the loop turns: the last one
// that names a page is the choice that stands, the others make nothing, and the loop then comes to
// rest (checked at the end).
TEST_F(BadInput, ABurstOfRequestsForDifferentPagesEndsOnTheLastAndLetsTheLoopRest)
{
    QWidget* window = openSettledWindow(1);
    // The kinds name pages 2, 5, 1 and 4, and 9 names none. The loop does not turn between the
    // calls, so all five are waiting together when it does.
    for (std::int32_t kind : {3, 6, 2, 5, 9})
        EXPECT_EQ(addOn->ShowEditorPage(window, kind), S_OK);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    // Page 0 was filled by the opening request. Pages 2, 5 and 1 stay empty because later requests
    // overtook them.
    EXPECT_EQ(filledPages(window), (std::vector<int>{0, 4}));
}

TEST_F(BadInput, NullOutPointersAreTakenWhereAllowedAndRefusedElsewhere)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 6);
    QWidget* window = addOn->CreateEditorWindow(2, nullptr);
    ASSERT_NE(window, nullptr);
    keep(window);
    EXPECT_EQ(addOn->CreateEditorWindow(0, nullptr), nullptr);
    // The extensions are asked for before the loop has run, so they must be available while the
    // opening request is still waiting.
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, nullptr);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(addOn->GetEditorExtensions(nullptr, nullptr), nullptr);
    EXPECT_EQ(addOn->ReleaseEditorDescriptor(nullptr), E_FAIL);

    // A null identifier or out-pointer is refused without a reference taken; as COM has it, a
    // failure leaves null where there is somewhere to leave it.
    void* out = &out;
    // The pointer starts out non-null, so finding null afterwards proves that the failing call
    // cleared it.
    EXPECT_EQ(addOn->QueryInterface(nullptr, &out), E_POINTER);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(addOn->QueryInterface(&IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(addOn->QueryInterface(nullptr, nullptr), E_POINTER);
    // The fixture holds one reference, so AddRef gives 2 only if none of the refused queries took
    // one; Release then restores the count.
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);

    // The opening request has to be delivered first, so that the null calls below are judged
    // against a window that already shows page 1.
    settleEvents();
    CVelmoraTabWidget* tabs = tabBarOf(window);
    ASSERT_EQ(tabs->tabId(), 1);
    EXPECT_EQ(extensions->GetPrivateData(nullptr), E_FAIL);
    EXPECT_EQ(extensions->SetPrivateData(nullptr), E_FAIL);
    EXPECT_EQ(extensions->GetAddOn(nullptr), E_FAIL);
    // Null is a valid host frame, unlike the null arguments refused above.
    EXPECT_EQ(extensions->SetHostFrame(nullptr), S_OK);
    // A second settling brings out anything the null calls may have queued, before the page is
    // checked again.
    settleEvents();
    EXPECT_EQ(tabs->tabId(), 1);
    EXPECT_EQ(filledPages(window), std::vector<int>{1});
}

TEST_F(BadInput, NullAndForeignWidgetsAreNoEditorWindows)
{
    QWidget* editor = openSettledWindow(3);
    QWidget plain;
    QLabel label;
    CVelmoraTabWidget looseTabBar;
    // Besides null and unrelated widgets, the list holds inner parts of a real editor window: only
    // the window itself counts, not its tab bar, stack or pages. The two names must match the
    // module's object names, since findChild gives null when nothing matches.
    const std::vector<QWidget*> foreign = {
        nullptr,
        &plain,
        &label,
        &looseTabBar,
        tabBarOf(editor),
        editor->findChild<QWidget*>(QStringLiteral("pageStack")),
        editor->findChild<QWidget*>(QStringLiteral("page2")),
    };
    const int deliveredBefore = dispatcher.delivered();
    for (QWidget* widget : foreign) {
        SCOPED_TRACE(widget ? widget->metaObject()->className() : "null");
        HRESULT result = untouched;
        EXPECT_EQ(addOn->GetEditorExtensions(widget, &result), nullptr);
        // Asking a widget that is no editor window for extensions is not an error: the answer is
        // null with S_OK, so callers must test the pointer and not the result.
        EXPECT_EQ(result, S_OK);
        for (std::int32_t kind : hostileKinds)
            EXPECT_EQ(addOn->ShowEditorPage(widget, kind), E_FAIL) << kind;
    }
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
    EXPECT_EQ(tabBarOf(editor)->tabId(), 2);
    EXPECT_EQ(filledPages(editor), std::vector<int>{2});
}

TEST_F(BadInput, IdentifiersOneBitAwayFromAnAcceptedOneAreRefused)
{
    int tried = 0;
    for (const Guid& accepted : {IID_IUnknown, IID_IGenericEditorPluginInterface}) {
        for (int bit = 0; bit < 128; ++bit) {
            Guid nearMiss = accepted;
            // The bit number splits into a byte index and a position in that byte: bit 10 flips
            // mask 4 in byte 1. The change is made to a copy, so each identifier differs from the
            // accepted one in a single bit.
            nearMiss.bytes()[bit / 8] ^= std::uint8_t(1u << (bit % 8));
            SCOPED_TRACE(nearMiss.toString());
            void* out = &out;
            EXPECT_EQ(addOn->QueryInterface(&nearMiss, &out), E_NOINTERFACE);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(addOn->AddRef(), 2) << "the use count changed";
            EXPECT_EQ(addOn->Release(), 1);
            ++tried;
        }
        void* out = nullptr;
        // The unchanged identifier is the control: it must succeed, or the refusals above would
        // prove nothing. Success takes a reference, which the Release below gives back.
        EXPECT_EQ(addOn->QueryInterface(&accepted, &out), S_OK);
        EXPECT_EQ(out, addOn);
        EXPECT_EQ(addOn->Release(), 1);
    }
    EXPECT_EQ(tried, 256);
}

// A variant handed to SetPrivateData and the tab a window that shows page 5 shows afterwards:
// numbers with no tab, fractions and numbers beyond an int, however written, leave the tab bar
// alone; what is no number (a boolean, a character, text that is not a number in full) is 0.
struct PrivateDataCase {
    const char* what;
    QVariant value;
    // The value 5 means that the tab bar was left alone, since each window starts on page 5.
    int tabAfter;
};

TEST_F(BadInput, PrivateDataOfAnyVariantNamesATabOrChangesNothingAndIsNeverRefused)
{
    // Several values would name a tab if converted carelessly. 4294967298 is 2^32 + 2, whose low
    // 32 bits are 2, and 2.7 would truncate to 2; both must leave tab 5. The text 1e-400 becomes
    // zero as a double but is not zero, so it changes nothing, while 0e-400 is zero and picks tab
    // 0. The 397 zeros followed by 001 are long but still mean 1.
    const std::vector<PrivateDataCase> cases = {
        {"int", QVariant(2), 2},
        {"negative", QVariant(-1), 5},
        {"smallest int", QVariant(INT_MIN), 5},
        {"huge int", QVariant(INT_MAX), 5},
        {"page count", QVariant(6), 5},
        {"fractional double", QVariant(2.7), 5},
        {"negative double", QVariant(-0.6), 5},
        {"whole double", QVariant(3.0), 3},
        {"infinite double", QVariant(std::numeric_limits<double>::infinity()), 5},
        {"not-a-number double", QVariant(std::numeric_limits<double>::quiet_NaN()), 5},
        {"bool", QVariant(true), 0},
        {"character", QVariant(QChar('2')), 0},
        {"numeric string", QVariant(QStringLiteral("3")), 3},
        {"padded string", QVariant(QStringLiteral(" 4 ")), 4},
        {"whole string with a point", QVariant(QStringLiteral("2.0")), 2},
        {"string with an exponent", QVariant(QStringLiteral("0.3e1")), 3},
        {"fraction string", QVariant(QStringLiteral("2.5")), 5},
        {"overflowing exponent", QVariant(QStringLiteral("1e400")), 5},
        {"negative overflowing exponent", QVariant(QStringLiteral("-1e400")), 5},
        {"underflowing exponent", QVariant(QStringLiteral("1e-400")), 5},
        {"zero with any exponent", QVariant(QStringLiteral("0e-400")), 0},
        {"400 digits", QVariant(QString(400, QLatin1Char('9'))), 5},
        {"400 digits naming a tab",
         QVariant(QString(397, QLatin1Char('0')) + QStringLiteral("001")), 1},
        {"beyond an int as text", QVariant(QStringLiteral("4294967298")), 5},
        {"number then text", QVariant(QStringLiteral("2x")), 0},
        {"byte string", QVariant(QByteArray("3")), 3},
        {"byte string with a NUL", QVariant(QByteArray("2\0x", 3)), 0},
        {"text", QVariant(QStringLiteral("abc")), 0},
        {"empty", QVariant(), 0},
        {"list", QVariant(QVariantList{QVariant(3)}), 0},
        {"large qlonglong", QVariant(qlonglong(1) << 40), 5},
        {"qlonglong with page bits", QVariant((qlonglong(1) << 32) + 2), 5},
        {"negative qlonglong with page bits", QVariant(-(qlonglong(1) << 32) + 2), 5},
        {"unsigned beyond an int", QVariant(qulonglong(1) << 63), 5},
    };
    for (const PrivateDataCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = openSettledWindow(6);
        IEditorExtensions* extensions = extensionsOf(window);
        ASSERT_NE(extensions, nullptr);
        // The call receives this copy, so the table's own value stays as the reference for seeing
        // whether the module altered its argument.
        const QVariant given = c.value;
        const int createsBefore = host.createCount();

        EXPECT_EQ(extensions->SetPrivateData(&given), S_OK);
        // NaN equals nothing, itself included: its copy is the caller's when both are NaN.
        const bool bothNaN = c.value.typeId() == QMetaType::Double &&
                             std::isnan(given.toDouble()) && std::isnan(c.value.toDouble());
        EXPECT_TRUE(given == c.value || bothNaN) << "the caller's variant changed";
        EXPECT_EQ(tabBarOf(window)->tabId(), c.tabAfter);
        // The tab moves during the call but its content waits for the loop, unlike an immediate
        // ShowEditorPage visit.
        EXPECT_EQ(host.createCount(), createsBefore) << "content made during the call";

        settleEvents();
        QVariant saved;
        EXPECT_EQ(extensions->GetPrivateData(&saved), S_OK);
        EXPECT_EQ(saved, QVariant(c.tabAfter));
        std::vector<int> filled{5};
        // Every other expected tab is below 5, so putting it in front keeps page order, as in {2,
        // 5}.
        if (c.tabAfter != 5)
            filled.insert(filled.begin(), c.tabAfter);
        EXPECT_EQ(filledPages(window), filled);
    }
}

// Sees the module's requests on their way into the dispatcher: remembers the callback they carry,
// and hands the carrier of the next one to `withNextCarrier` (once set) while its event still
// holds it, then consumes that event.
class RequestTap : public QObject {
public:
    // It stays null until the first request passes, which lets the test reuse the module's own
    // callback without naming it.
    TMarshallEvent::Function callback = nullptr;
    std::function<void(QObject*)> withNextCarrier;

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The cast below is valid only for this event type; all other events pass through
        // untouched.
        if (event->type() != TMarshallEvent::eventType())
            return false;
        auto* request = static_cast<TMarshallEvent*>(event);
        callback = request->function();
        if (!withNextCarrier)
            return false;
        // The function is moved out and the member cleared before the call, so it runs once even
        // if it causes further requests. The explicit null is needed because a moved-from
        // std::function has no specified content.
        const std::function<void(QObject*)> use = std::move(withNextCarrier);
        withNextCarrier = nullptr;
        use(request->target());
        // Returning true keeps the event from the dispatcher, so the request is not carried out a
        // second time.
        return true;
    }
};

void post(QObject* target, TMarshallEvent::Function callback, int number)
{
    // The event must come from new, since postEvent takes ownership and Qt deletes it after
    // delivery.
    QCoreApplication::postEvent(CAppServer::s_marshallDispatcher,
                                new TMarshallEvent(target, callback, number));
}

TEST_F(BadInput, TheRequestCallbackIgnoresNullForeignObjectsAndNegativeNumbers)
{
    RequestTap tap;
    dispatcher.installEventFilter(&tap);
    // The window's opening request, held: its carrier is given negative numbers, then a page.
    QPointer<QObject> carrier;
    // Starting at -1 separates a count of 0 read inside the hook from a hook that never ran.
    int createsAfterNegativeNumbers = -1;
    tap.withNextCarrier = [&](QObject* target) {
        carrier = target;
        for (int number : {-1, -5, INT_MIN})
            tap.callback(target, number);
        createsAfterNegativeNumbers = host.createCount();
        // The callback takes a page number, not a kind, so 4 means page 4. The opening request for
        // kind 3 would have shown page 2, but the tap consumes it.
        tap.callback(target, 4);
    };
    QWidget* window = openSettledWindow(3);
    ASSERT_NE(tap.callback, nullptr);
    EXPECT_EQ(createsAfterNegativeNumbers, 0);
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    EXPECT_EQ(filledPages(window), std::vector<int>{4});
    EXPECT_TRUE(carrier.isNull()) << "the carrier outlived the event that held it";

    QObject foreignObject;
    QWidget foreignWidget;
    QPointer<QObject> foreignGuard(&foreignObject);
    QPointer<QWidget> foreignWidgetGuard(&foreignWidget);
    struct Case {
        QObject* target;
        int number;
    };
    // The window appears here too: it is a real editor window but not a request carrier, so page 1
    // must not show.
    const std::vector<Case> cases = {
        {nullptr, 0},         {nullptr, 4},        {nullptr, -1}, {&foreignObject, 1},
        {&foreignObject, -3}, {&foreignWidget, 1}, {window, 1},
    };
    // The tap's hook is spent by now, so these requests go through to the dispatcher.
    for (const Case& c : cases)
        post(c.target, tap.callback, c.number);
    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 4);
    // The single content is page 4's, made through the held carrier; the seven requests above add
    // none.
    EXPECT_EQ(host.createCount(), 1);
    // An event frees the carrier it holds, but objects the module did not make must survive
    // delivery.
    EXPECT_FALSE(foreignGuard.isNull());
    EXPECT_FALSE(foreignWidgetGuard.isNull());
    dispatcher.removeEventFilter(&tap);
}

} // namespace
