/*
 * Checks how the window presents itself to Qt's meta-object system: its class name and base, the
 * names and interfaces it can be cast to, and the slot that can be called by name. The casts
 * matter because callers reach IEditorExtensions through qobject_cast.
 */
#include <QMetaObject>

#include "PatchWindowFixture.h"
#include "tabcommon/CTabDialogPeer.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

using NSTabCommon::CTabDialog;

TEST_F(PatchWindowTest, MetaObjectNamesTheWindowAndAddsNothingToTheTabDialog)
{
    const QMetaObject* meta = window->metaObject();
    EXPECT_STREQ(meta->className(), "PatchIEditorExtensions");
    EXPECT_EQ(meta->superClass(), &CTabDialog::staticMetaObject);
    // Each count includes inherited entries and each offset is the number inherited, so equality
    // means the class adds none.
    EXPECT_EQ(meta->methodCount(), meta->methodOffset());
    EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());
    EXPECT_EQ(meta->enumeratorCount(), meta->enumeratorOffset());
    EXPECT_EQ(meta->classInfoCount(), meta->classInfoOffset());
}

TEST_F(PatchWindowTest, MetacastAnswersEachNameWithTheMatchingPart)
{
    PatchIEditorExtensions* self = window.get();
    EXPECT_EQ(self->qt_metacast("PatchIEditorExtensions"), static_cast<void*>(self));
    // The interface part lies at its own address inside the window, so the cast must return that
    // adjusted pointer and not the start of the object.
    EXPECT_EQ(self->qt_metacast("IEditorExtensions"),
              static_cast<void*>(static_cast<IEditorExtensions*>(self)));
    EXPECT_EQ(self->qt_metacast("NSTabCommon::CTabDialog"),
              static_cast<void*>(static_cast<CTabDialog*>(self)));
    EXPECT_EQ(qobject_cast<IEditorExtensions*>(self), static_cast<IEditorExtensions*>(self));

    CTabDialog* dialog = self;
    for (const char* name :
         {"QWidget", "QObject", "CVelmoraTabWidget", "", "patchieditorextensions"}) {
        SCOPED_TRACE(name);
        // The qualified call skips virtual dispatch and gives the base class's own answer. Names
        // that are not the window's, including one in the wrong case, must get just that.
        EXPECT_EQ(self->qt_metacast(name), dialog->CTabDialog::qt_metacast(name));
    }
    EXPECT_EQ(self->qt_metacast(nullptr), dialog->CTabDialog::qt_metacast(nullptr));
}

TEST_F(PatchWindowTest, ShowPageIsInvocableByNameOnTheWindow)
{
    // -3 is the immediate request for page 2, since 3 - 1 = 2, so the tab has changed when the
    // call returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showPage", Q_ARG(int, -3)));
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->tabId(), 2);
    EXPECT_EQ(host.createCount(), 1);

    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showPage", Q_ARG(int, 4)));
    // A request of 0 or more waits for the event loop, so page 2 stays current until the events
    // are settled.
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->tabId(), 2);
    settleEvents();
    EXPECT_EQ(CTabDialogPeer(*window).tabBar()->tabId(), 4);
}

} // namespace
