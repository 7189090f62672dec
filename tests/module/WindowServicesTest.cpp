/*
 * Checks the add-on's calls on editor windows: creating one by kind, getting its extensions
 * interface and switching its page. Kinds 1 to 6 open a window whose content arrives once the loop
 * has turned. ShowEditorPage either posts a request or acts at once, depending on the kind, so the
 * tests look at the window both before and after settleEvents. Calls that must be refused are also
 * checked for side effects, by comparing the dispatcher's count of delivered requests with an
 * earlier reading.
 */
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

TEST_F(ModuleSession, CreateEditorWindowRefusesKindsOutsideTheCatalogue)
{
    for (std::int32_t kind : {0, 7, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(kind);
        // Starts as the opposite of the expected answer, so a call that left the slot untouched
        // would fail the check.
        HRESULT result = S_OK;
        EXPECT_EQ(keep(addOn->CreateEditorWindow(kind, &result)), nullptr);
        EXPECT_EQ(result, E_FAIL);
        EXPECT_EQ(keep(addOn->CreateEditorWindow(kind, nullptr)), nullptr);
    }
    // A refused kind must not leave a request behind either, which shows only after the loop has
    // turned.
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ModuleSession, CreateEditorWindowWithoutResultSlotStillOpensTheWindow)
{
    QWidget* window = keep(addOn->CreateEditorWindow(6, nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(window->isVisible());
    // Kind 6 names page 5, which is still empty here: its request is queued and the content comes
    // with settleEvents below.
    EXPECT_EQ(contentOf(window, 5), nullptr);

    settleEvents();
    EXPECT_EQ(tabBarOf(window)->tabId(), 5);
    EXPECT_NE(contentOf(window, 5), nullptr);
    // The window holds the add-on without a reference: the host's is still the only one.
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);
}

TEST_F(ModuleSession, GetEditorExtensionsGivesTheWindowsInterfacePart)
{
    QWidget* window = openWindow(2);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->metaObject()->className(), "PatchIEditorExtensions");

    HRESULT result = E_FAIL;
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, &result);
    EXPECT_EQ(result, S_OK);
    ASSERT_NE(extensions, nullptr);
    // The interface is a base part of the window object and may lie at another address than the
    // QWidget, so it is compared with what Qt's own cast gives, not with window.
    EXPECT_EQ(static_cast<void*>(extensions), window->qt_metacast("IEditorExtensions"));
    EXPECT_EQ(extensions, qobject_cast<IEditorExtensions*>(window));
    EXPECT_EQ(addOn->GetEditorExtensions(window, nullptr), extensions);

    void* creator = nullptr;
    EXPECT_EQ(extensions->GetAddOn(&creator), S_OK);
    EXPECT_EQ(creator, static_cast<void*>(addOn));
}

TEST_F(ModuleSession, WidgetsThatAreNoEditorWindowHaveNoExtensionsAndNoPages)
{
    QWidget* window = openSettledWindow(1);
    ASSERT_NE(window, nullptr);
    const int deliveredBefore = dispatcher.delivered();
    QWidget plain;
    for (QWidget* widget :
         {static_cast<QWidget*>(nullptr), &plain, static_cast<QWidget*>(tabBarOf(window))}) {
        SCOPED_TRACE(widget ? widget->metaObject()->className() : "null");
        HRESULT result = E_FAIL;
        EXPECT_EQ(addOn->GetEditorExtensions(widget, &result), nullptr);
        // Having no extensions is an answer, not an error: the result is S_OK with a null pointer,
        // so a caller has to test the pointer.
        EXPECT_EQ(result, S_OK);
        // Kind 2 would post a request and kind 0 would act at once; both paths have to refuse the
        // widget.
        EXPECT_EQ(addOn->ShowEditorPage(widget, 2), E_FAIL);
        EXPECT_EQ(addOn->ShowEditorPage(widget, 0), E_FAIL);
    }
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
    EXPECT_EQ(tabBarOf(window)->tabId(), 0);
}

// Two add-on objects of one module make windows of one class; each answers only for its own.
TEST_F(ModuleSession, WindowOfAnotherAddOnObjectIsRefused)
{
    IGenericEditorPluginInterface* other = newAddOn();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->Initialize(0, &host), S_OK);
    QPointer<QWidget> foreign = other->CreateEditorWindow(1, nullptr);
    ASSERT_NE(foreign, nullptr);
    settleEvents();
    const int deliveredBefore = dispatcher.delivered();

    // Kind 4 takes the posted path and -2 the immediate one, so ownership is checked on both.
    EXPECT_EQ(addOn->ShowEditorPage(foreign, 4), E_FAIL);
    EXPECT_EQ(addOn->ShowEditorPage(foreign, -2), E_FAIL);
    HRESULT result = E_FAIL;
    EXPECT_EQ(addOn->GetEditorExtensions(foreign, &result), nullptr);
    EXPECT_EQ(result, S_OK);
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
    EXPECT_EQ(tabBarOf(foreign)->tabId(), 0);
    EXPECT_EQ(filledPages(foreign), std::vector<int>{0});

    // Its own add-on still answers for it.
    EXPECT_NE(other->GetEditorExtensions(foreign, nullptr), nullptr);
    EXPECT_EQ(other->ShowEditorPage(foreign, -2), S_OK);
    EXPECT_EQ(tabBarOf(foreign)->tabId(), 2);

    // The window goes first, since it holds no reference that would keep its add-on alive past the
    // Release below.
    delete foreign.data();
    settleEvents();
    EXPECT_EQ(other->Release(), 0);
}

// What ShowEditorPage does with each kind. `page` is the page shown, -1 for none; `immediate`
// says the call works on the window before it returns. Otherwise it posts one request, which the
// loop delivers afterwards; a request for no page is dropped then.
struct KindRow {
    std::int32_t kind;
    int page;
    bool immediate;
};

// GoogleTest finds this overload by argument lookup and uses it to describe a row in its messages,
// instead of dumping the bytes.
void PrintTo(const KindRow& row, std::ostream* os)
{
    *os << "kind " << row.kind;
}

// Test names may hold only letters, digits and underscores, and must differ within the suite, so
// the sign is spelled out: -5 becomes Minus5.
std::string kindName(const ::testing::TestParamInfo<KindRow>& info)
{
    const std::int32_t kind = info.param.kind;
    // Has to come before the negation below, because -INT_MIN overflows; INT_MIN + 1 can still be
    // negated.
    if (kind == INT_MIN)
        return "IntMin";
    if (kind == INT_MAX)
        return "IntMax";
    return (kind < 0 ? "Minus" : "") + std::to_string(kind < 0 ? -kind : kind);
}

class ShowEditorPageKind : public ModuleSession, public ::testing::WithParamInterface<KindRow> {};

TEST_P(ShowEditorPageKind, TakesThePathItsKindNames)
{
    const KindRow row = GetParam();
    // Open at a page other than the one the kind names, so that showing it is a change.
    QWidget* window = openSettledWindow(row.page == 0 ? 2 : 1);
    ASSERT_NE(window, nullptr);
    CVelmoraTabWidget* tabBar = tabBarOf(window);
    const int startTab = tabBar->tabId();
    const int createsBefore = host.createCount();
    const int deliveredBefore = dispatcher.delivered();

    EXPECT_EQ(addOn->ShowEditorPage(window, row.kind), S_OK);

    // True only for rows that change the page before the call returns. Kind -2 shows page 2 here
    // already, while kind 3 leaves the start tab in place until the loop turns.
    const bool shownNow = row.page >= 0 && row.immediate;
    EXPECT_EQ(tabBar->tabId(), shownNow ? row.page : startTab);
    EXPECT_EQ(host.createCount(), createsBefore + (shownNow ? 1 : 0));

    settleEvents();
    EXPECT_EQ(tabBar->tabId(), row.page >= 0 ? row.page : startTab);
    EXPECT_EQ(host.createCount(), createsBefore + (row.page >= 0 ? 1 : 0));
    if (row.page >= 0) {
        EXPECT_NE(contentOf(window, row.page), nullptr);
    } else {
        // With no page to show, the delivery count tells the paths apart: kind 7 posts one request
        // that is then dropped, -6 posts none.
        EXPECT_EQ(dispatcher.delivered() - deliveredBefore, row.immediate ? 0 : 1);
    }
}

// A positive kind k names page k - 1 and is posted, so 6 gives page 5 and 7 gives none. Zero or a
// negative kind names page -k at once, so -5 gives page 5 and -6 gives none. INT_MIN has no
// positive counterpart in 32 bits and must still come out as no page.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowEditorPageKind,
    ::testing::Values(KindRow{1, 0, false}, KindRow{2, 1, false}, KindRow{3, 2, false},
                      KindRow{4, 3, false}, KindRow{5, 4, false}, KindRow{6, 5, false},
                      KindRow{7, -1, false}, KindRow{9, -1, false}, KindRow{INT_MAX, -1, false},
                      KindRow{0, 0, true}, KindRow{-2, 2, true}, KindRow{-5, 5, true},
                      KindRow{-6, -1, true}, KindRow{-7, -1, true}, KindRow{INT_MIN + 1, -1, true},
                      KindRow{INT_MIN, -1, true}),
    kindName);

} // namespace
