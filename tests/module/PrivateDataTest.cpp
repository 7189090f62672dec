/*
 * Checks that an editor window's private data carries its current tab. GetPrivateData writes the
 * tab index as an int; SetPrivateData turns the variant it is given into an index and selects that
 * tab before it returns. The page's content follows only when settleEvents lets the queued request
 * through, so tab and content are checked separately. A number that names no tab still gets S_OK
 * but changes nothing and sends no request, while a null pointer gets E_FAIL.
 */
#include <cmath>
#include <limits>

#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

TEST_F(ModuleSession, ClickedTabIsSavedAndRestoredInANewWindow)
{
    // Kind 1 opens at tab 0, so the click on tab 4 is a real change.
    QWidget* first = openSettledWindow(1);
    ASSERT_NE(first, nullptr);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    CVelmoraTabWidget* firstTabs = tabBarOf(first);
    QTest::mouseClick(firstTabs, Qt::LeftButton, {}, firstTabs->tabRect(4).center());
    EXPECT_EQ(firstTabs->tabId(), 4);
    // The click's content arrives on the request the click sent, not during the click.
    EXPECT_EQ(contentOf(first, 4), nullptr);
    settleEvents();
    EXPECT_NE(contentOf(first, 4), nullptr);

    QVariant saved;
    ASSERT_EQ(extensionsOf(first)->GetPrivateData(&saved), S_OK);
    EXPECT_EQ(saved.typeId(), QMetaType::Int);
    EXPECT_EQ(saved.toInt(), 4);

    QWidget* second = openSettledWindow(1);
    ASSERT_NE(second, nullptr);
    // The second window's first page is already made by now, so any rise in this count comes from
    // the restore.
    const int createsBefore = host.createCount();
    EXPECT_EQ(extensionsOf(second)->SetPrivateData(&saved), S_OK);
    EXPECT_EQ(tabBarOf(second)->tabId(), 4);
    // The caller's variant must come through the call unchanged, here and in the conversion test
    // below.
    EXPECT_EQ(saved, QVariant(4));
    EXPECT_EQ(contentOf(second, 4), nullptr);
    EXPECT_EQ(host.createCount(), createsBefore);

    settleEvents();
    EXPECT_EQ(host.createCount(), createsBefore + 1);
    EXPECT_NE(contentOf(second, 4), nullptr);
    EXPECT_EQ(tabBarOf(second)->tabId(), 4);
}

TEST_F(ModuleSession, PrivateDataIsConvertedToATabNumber)
{
    QWidget* window = openSettledWindow(2);
    ASSERT_NE(window, nullptr);
    IEditorExtensions* extensions = extensionsOf(window);
    CVelmoraTabWidget* tabBar = tabBarOf(window);

    const QVariant text(QStringLiteral("3"));
    EXPECT_EQ(extensions->SetPrivateData(&text), S_OK);
    EXPECT_EQ(tabBar->tabId(), 3);
    EXPECT_EQ(text, QVariant(QStringLiteral("3")));
    settleEvents();
    EXPECT_NE(contentOf(window, 3), nullptr);

    // An invalid variant is no error: it counts as 0, so the tab goes from 3 back to the first.
    const QVariant empty;
    EXPECT_EQ(extensions->SetPrivateData(&empty), S_OK);
    EXPECT_EQ(tabBar->tabId(), 0);
    EXPECT_FALSE(empty.isValid());
}

TEST_F(ModuleSession, PrivateDataWithoutAVariantFails)
{
    QWidget* window = openSettledWindow(3);
    ASSERT_NE(window, nullptr);
    const int deliveredBefore = dispatcher.delivered();

    EXPECT_EQ(extensionsOf(window)->GetPrivateData(nullptr), E_FAIL);
    EXPECT_EQ(extensionsOf(window)->SetPrivateData(nullptr), E_FAIL);
    settleEvents();
    // Kind 3 rests at tab 2, and both failed calls must leave it there without sending a request.
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
}

// Private data that is a number, and the tab it selects in a window resting at tab 1; -1 where it
// names no tab and so changes nothing.
struct NumberRow {
    const char* name;
    QVariant data;
    int tab;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of raw bytes.
void PrintTo(const NumberRow& row, std::ostream* os)
{
    *os << row.name;
}

class PrivateDataNumber : public ModuleSession, public ::testing::WithParamInterface<NumberRow> {};

TEST_P(PrivateDataNumber, SelectsTheTabItNamesOrChangesNothing)
{
    const NumberRow& row = GetParam();
    QWidget* window = openSettledWindow(2);
    ASSERT_NE(window, nullptr);
    const int deliveredBefore = dispatcher.delivered();
    // Kind 2 opens at tab 1, so a row with -1 expects 1, and no row names tab 1 itself, which
    // would look the same as no change.
    const int expected = row.tab >= 0 ? row.tab : 1;

    EXPECT_EQ(extensionsOf(window)->SetPrivateData(&row.data), S_OK);
    EXPECT_EQ(tabBarOf(window)->tabId(), expected);
    // Reading back gives the tab the window is really at, as an int, and not the value that was
    // passed in: after the text "2.0" it is 2, after 2.5 it is 1.
    QVariant readBack;
    EXPECT_EQ(extensionsOf(window)->GetPrivateData(&readBack), S_OK);
    EXPECT_EQ(readBack, QVariant(expected));
    settleEvents();

    EXPECT_EQ(tabBarOf(window)->tabId(), expected);
    EXPECT_NE(contentOf(window, expected), nullptr);
    if (row.tab < 0) {
        EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
        // Page 1 was filled on opening; a second entry would mean that a rejected number had still
        // brought in a page.
        EXPECT_EQ(filledPages(window), std::vector<int>{1});
    }
}

// The large values are picked so that a careless narrowing lands on a real tab: 4294967298 is 2^32
// + 2 and would be cut to 2, and 18446744073709551618 is 2^64 + 2. Likewise 0.25 would become 0 if
// rounded or truncated. Tabs run from 0 to 5, so 5 is accepted and 6 is not. Text that holds no
// number differs from a number out of range: it converts to 0 and selects the first tab.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrivateDataNumber,
    ::testing::Values(
        NumberRow{"LongLongTab", QVariant(qlonglong(4)), 4},
        NumberRow{"UnsignedLongLongTab", QVariant(qulonglong(5)), 5},
        NumberRow{"LongLongBeyondAnInt", QVariant((qlonglong(1) << 32) + 2), -1},
        NumberRow{"UnsignedLongLongBeyondAnInt", QVariant((qulonglong(1) << 32) + 3), -1},
        NumberRow{"LargestUnsignedLongLong", QVariant(std::numeric_limits<qulonglong>::max()), -1},
        NumberRow{"TextBeyondAnInt", QVariant(QStringLiteral("4294967298")), -1},
        NumberRow{"TextBeyondALongLong", QVariant(QStringLiteral("18446744073709551618")), -1},
        NumberRow{"Negative", QVariant(-2), -1}, NumberRow{"BeyondTheLastTab", QVariant(6), -1},
        NumberRow{"WholeDouble", QVariant(2.0), 2}, NumberRow{"WholeFloat", QVariant(3.0f), 3},
        NumberRow{"WholeDoubleText", QVariant(QStringLiteral("2.0")), 2},
        NumberRow{"FractionalDouble", QVariant(2.5), -1},
        NumberRow{"FractionalDoubleBelowATab", QVariant(0.25), -1},
        NumberRow{"FractionalText", QVariant(QStringLiteral("2.5")), -1},
        NumberRow{"DoubleBeyondAnInt", QVariant(4294967298.0), -1},
        NumberRow{"NotANumberDouble", QVariant(std::nan("")), -1},
        NumberRow{"TextOfNoNumber", QVariant(QStringLiteral("left")), 0}),
    [](const ::testing::TestParamInfo<NumberRow>& info) { return std::string(info.param.name); });

} // namespace
