#include <QTest>
#include <QVariant>

#include "hostkit/EventLoop.h"
#include "tests/support/ModuleSession.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IEditorExtensions.h>

namespace {

TEST_F(ModuleSession, ClickedTabIsSavedAndRestoredInANewWindow)
{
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
    const int createsBefore = host.createCount();
    EXPECT_EQ(extensionsOf(second)->SetPrivateData(&saved), S_OK);
    EXPECT_EQ(tabBarOf(second)->tabId(), 4);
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
    EXPECT_EQ(tabBarOf(window)->tabId(), 2);
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore);
}

} // namespace
