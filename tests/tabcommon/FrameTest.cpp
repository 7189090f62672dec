/*
 * Checks the dialog around the pages: what its constructor leaves behind, how the size and colour
 * setters reach the dialog, the tab bar and the page stack, and what the class shows through Qt's
 * meta-object system. Private state is read through CTabDialogPeer and CVelmoraTabWidgetPrivate,
 * colours through the palette helpers. Tests that need other constructor arguments or a dialog
 * without the usual pages build their own; the others use the fixture's. Where a page must appear
 * without turning the event loop, its number n is passed to showPage as ~n.
 */
#include <QGridLayout>
#include <QMetaMethod>
#include <QMetaObject>

#include "TabDialogFixture.h"
#include "hostlibs/widgets/CVelmoraTabWidget_p.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PanelColours.h"

namespace {

using NSTabCommon::CTabDialog;
using NSTabCommon::defaultPanelColour;
using NSTabCommon::paletteBackgroundColor;
using NSTabCommon::paletteForegroundColor;

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);

struct NameRow {
    const char* name;
    QString objectName;
    QString caption;
};

TEST(TabDialogFrame, NameBecomesObjectNameAndCaptionAndNullSetsNeither)
{
    RecordingComponentHost host;
    for (const NameRow& row : {NameRow{"Patch Editor", "Patch Editor", "Patch Editor"},
                               NameRow{nullptr, QString(), QString()}}) {
        SCOPED_TRACE(row.name ? row.name : "null");
        CTabDialog dialog(6, &host, nullptr, row.name, Qt::WindowFlags());
        EXPECT_EQ(dialog.objectName(), row.objectName);
        EXPECT_EQ(dialog.windowTitle(), row.caption);
    }
}

TEST(TabDialogFrame, ParentAndWindowFlagsReachTheWidget)
{
    RecordingComponentHost host;
    QWidget parent;
    // Declared after its parent, so it is destroyed first and leaves the parent's child list; the
    // other way round the parent would delete an object on the stack. Without Qt::Tool a widget
    // with a parent would be a plain child, so the type shows that the flags arrived.
    CTabDialog dialog(6, &host, &parent, "child", Qt::Tool);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
}

TEST_F(TabDialogTest, ConstructionBuildsFontLayoutTabBarAndPageStack)
{
    // A fresh widget has the application's default font. The dialog may differ from it in family
    // only, so size and weight are compared with it instead of with fixed numbers.
    const QFont plain = QWidget().font();
    EXPECT_EQ(dialog->font().family(), QStringLiteral("Velmora Dot Font 1"));
    EXPECT_EQ(dialog->font().pointSizeF(), plain.pointSizeF());
    EXPECT_EQ(dialog->font().weight(), plain.weight());

    auto* layout = qobject_cast<QGridLayout*>(dialog->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("MeterWindowLayout"));
    EXPECT_EQ(layout->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(layout->horizontalSpacing(), 6);
    EXPECT_EQ(layout->verticalSpacing(), 6);
    // The tab bar is the only layout item. The page stack is missing here because it is a child of
    // the bar, as checked below.
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->rowCount(), 1);
    EXPECT_EQ(layout->columnCount(), 1);
    ASSERT_NE(layout->itemAtPosition(0, 0), nullptr);
    EXPECT_EQ(layout->itemAtPosition(0, 0)->widget(), tabBar());

    CVelmoraTabWidget* bar = tabBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("TabWidget"));
    EXPECT_EQ(bar->parentWidget(), dialog.get());
    EXPECT_EQ(dialog->findChild<CVelmoraTabWidget*>(QStringLiteral("TabWidget")), bar);
    EXPECT_EQ(paletteBackgroundColor(bar), defaultPanelColour);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*bar).enabledFontColour, white);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*bar).disabledFontColour, black);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*bar).tabWidth, 116);
    EXPECT_TRUE(CVelmoraTabWidgetPrivate::get(*bar).anchor);
    EXPECT_TRUE(CVelmoraTabWidgetPrivate::get(*bar).widgetStackAnchor);
    EXPECT_FALSE(CVelmoraTabWidgetPrivate::get(*bar).tabBGColour.isValid())
        << "the tab background is set only after construction";

    NSTabCommon::PageStack* stack = CTabDialogPeer(*dialog).pages();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->objectName(), QStringLiteral("pageStack"));
    EXPECT_EQ(stack->parentWidget(), bar);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("pageStack")), stack);
    // Relative to the tab bar, which is the stack's parent, not to the dialog.
    EXPECT_EQ(stack->pos(), QPoint(19, 42));
    EXPECT_EQ(paletteForegroundColor(stack), white);
    EXPECT_EQ(paletteBackgroundColor(stack), defaultPanelColour);
    EXPECT_EQ(stack->lineWidth(), 0);

    EXPECT_EQ(paletteBackgroundColor(dialog.get()), defaultPanelColour);
    EXPECT_TRUE(dialog->autoFillBackground());
    EXPECT_EQ(CTabDialogPeer(*dialog).currentPageColour(), defaultPanelColour);
}

// Geometry and the title string as the constructor leaves them, before any page is added and before
// the tab bar first lays its stack out.
TEST(TabDialogFrame, FreshDialogHasItsInitialSizeEmptyTitlesAndNoPolishFlag)
{
    RecordingComponentHost host;
    CTabDialog dialog(6, &host, nullptr, "fresh", Qt::WindowFlags());
    EXPECT_EQ(CTabDialogPeer(dialog).pages()->geometry(), QRect(19, 42, 710, 530));
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->titleString(), QString());
    // No tab exists yet, and -1 is the tab bar's answer for no current tab; the fixture's dialog,
    // which has pages, starts at 0.
    EXPECT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), -1);
    EXPECT_EQ(dialog.size(), QSize(711, 601));
    // Ties the size to the dialog's own hint: the constructor applies the same rule that
    // initialSize offers, so the two must not drift apart.
    EXPECT_EQ(dialog.size(), CTabDialog::initialSize(dialog.minimumSizeHint()));
    // Qt sets this attribute when it first polishes a widget, normally on showing it; nothing in
    // the constructor may bring that forward.
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_WState_Polished));
}

struct SizeRow {
    QSize hint;
    QSize initial;
};

TEST(TabDialogFrame, InitialSizeIsTheHintRaisedTo711By601)
{
    // Width and height are raised separately: 500x700 becomes 711x700, because only the width is
    // below its minimum, and 800x400 becomes 800x601. A hint of -1x-1, Qt's invalid size, gives
    // the full minimum.
    for (const SizeRow& row : {SizeRow{{500, 700}, {711, 700}}, SizeRow{{800, 400}, {800, 601}},
                               SizeRow{{711, 601}, {711, 601}}, SizeRow{{300, 200}, {711, 601}},
                               SizeRow{{900, 800}, {900, 800}}, SizeRow{{-1, -1}, {711, 601}}}) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(row.hint.width()).arg(row.hint.height()).toStdString());
        EXPECT_EQ(CTabDialog::initialSize(row.hint), row.initial);
    }
}

TEST(TabDialogFrame, PageCapacityIsTheEightBitPageCount)
{
    RecordingComponentHost host;
    // Both ends of the eight-bit range are covered, 0 and 255. The capacity comes from the
    // constructor alone, while the number of registered pages stays 0 until addPage is called.
    for (std::uint8_t count :
         {std::uint8_t(0), std::uint8_t(1), std::uint8_t(6), std::uint8_t(255)}) {
        // Without the conversion the count would be streamed as a character.
        SCOPED_TRACE(int(count));
        CTabDialog dialog(count, &host, nullptr, nullptr, Qt::WindowFlags());
        EXPECT_EQ(CTabDialogPeer(dialog).pageCapacity(), int(count));
        EXPECT_EQ(CTabDialogPeer(dialog).registeredPageCount(), 0);
    }
}

TEST_F(TabDialogTest, SetBGColourAfterConstructionColoursDialogAndTabBackground)
{
    const QColor colour(102, 102, 102);
    dialog->setBGColour(colour);
    EXPECT_EQ(paletteBackgroundColor(dialog.get()), colour);
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar()).tabBGColour, colour);
    // Background and page colour are separate settings: the bar's own palette and the colour for
    // later content keep their default.
    EXPECT_EQ(paletteBackgroundColor(tabBar()), defaultPanelColour);
    EXPECT_EQ(CTabDialogPeer(*dialog).currentPageColour(), defaultPanelColour);
}

TEST_F(TabDialogTest, DisabledColoursGoToTheTabBar)
{
    dialog->setDisabledFontColour(QColor(102, 102, 102));
    dialog->setDisabledTabColour(QColor(10, 20, 30));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar()).disabledFontColour, QColor(102, 102, 102));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar()).disabledTabColour, QColor(10, 20, 30));
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*tabBar()).enabledFontColour, white);
}

TEST_F(TabDialogTest, MinimumDialogSizeSetsTheMinimumSize)
{
    dialog->setMinimumDialogSize(740, 620);
    EXPECT_EQ(dialog->minimumSize(), QSize(740, 620));
}

TEST_F(TabDialogTest, PageColourWithoutRefreshColoursAndRequestsNothing)
{
    const QColor colour(51, 51, 51);
    dialog->setPageColour(colour, false);
    EXPECT_EQ(CTabDialogPeer(*dialog).currentPageColour(), colour);
    EXPECT_EQ(paletteBackgroundColor(tabBar()), colour);
    EXPECT_EQ(paletteBackgroundColor(CTabDialogPeer(*dialog).pages()), colour);
    // The counterpart of setBGColour: the dialog's own background and the tab background are not
    // touched by a page colour.
    EXPECT_EQ(paletteBackgroundColor(dialog.get()), defaultPanelColour);
    EXPECT_FALSE(CVelmoraTabWidgetPrivate::get(*tabBar()).tabBGColour.isValid());

    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TabDialogTest, PageColourWithRefreshPostsOneRequestForTheCurrentTab)
{
    // ~4 is -5, which shows page 4 and makes its content at once. The refresh below then meets a
    // filled page, so its request is delivered without another call to the host.
    dialog->showPage(~4);
    settleEvents();
    // Counts are taken as a baseline, so the test does not depend on what showing page 4 added to
    // them.
    const int deliveredBefore = dispatcher.delivered();
    const std::size_t callsBefore = host.calls.size();

    dialog->setPageColour(QColor(51, 51, 51), true);
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore) << "the refresh must be deferred";
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), deliveredBefore + 1);
    EXPECT_EQ(host.calls.size(), callsBefore);
    EXPECT_EQ(tabBar()->tabId(), 4);
}

// The refreshed request shows the current page: on a fresh dialog that is page 0, not yet filled,
// so the request makes its content, in the new colour, once the loop delivers it.
TEST_F(TabDialogTest, RefreshedRequestFillsTheCurrentPageOnceDelivered)
{
    const QColor colour(51, 51, 51);
    dialog->setPageColour(colour, true);
    EXPECT_TRUE(host.calls.empty());
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 1);
    ASSERT_EQ(host.createCount(), 1);
    EXPECT_EQ(host.calls[0].classId, testPageClass(0));
    // The colour was set before the content existed, so the widget made on delivery must already
    // carry it.
    EXPECT_EQ(paletteBackgroundColor(host.calls[0].widget), colour);
    EXPECT_EQ(tabBar()->tabId(), 0);
}

// A first page titled "" leaves the tab bar without tabs (tabId -1) while page 0 is registered: a
// refresh must not turn -1 into "show page 0 now".
TEST(TabDialogFrame, PageColourRefreshWithoutCurrentTabRequestsAndShowsNothing)
{
    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    CTabDialog dialog(6, &host, nullptr, "untitled", Qt::WindowFlags());
    dialog.addPage(testPageClass(0), QString());
    // -1 is the same number as ~0, so handing this tab id on to showPage unchecked would fill page
    // 0 inside the setPageColour call.
    ASSERT_EQ(CTabDialogPeer(dialog).tabBar()->tabId(), -1);

    dialog.setPageColour(QColor(51, 51, 51), true);
    settleEvents();
    EXPECT_EQ(dispatcher.delivered(), 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(CTabDialogPeer(dialog).pageInfo(0)->created);
    EXPECT_EQ(CTabDialogPeer(dialog).currentPageColour(), QColor(51, 51, 51));
}

TEST_F(TabDialogTest, ContentKeepsItsColourAndOnlyLaterContentTakesANewPageColour)
{
    dialog->showPage(~0);
    ASSERT_EQ(host.createCount(), 1);
    QWidget* first = host.calls[0].widget;

    const QColor colour(51, 51, 51);
    dialog->setPageColour(colour, false);
    dialog->showPage(~1);
    ASSERT_EQ(host.createCount(), 2);
    // Showing a new page records two calls, Create and then Embed. Page 0 takes entries 0 and 1,
    // so the Create for page 1 is entry 2.
    QWidget* second = host.calls[2].widget;

    // Content gets the page colour when it is made and is not recoloured afterwards, unlike the
    // tab bar and the stack.
    EXPECT_EQ(paletteBackgroundColor(first), defaultPanelColour);
    EXPECT_EQ(paletteBackgroundColor(second), colour);
}

TEST_F(TabDialogTest, MetaObjectHasTheClassNameAndOneSlot)
{
    const QMetaObject* meta = dialog->metaObject();
    EXPECT_EQ(meta, &CTabDialog::staticMetaObject);
    EXPECT_STREQ(meta->className(), "NSTabCommon::CTabDialog");
    EXPECT_EQ(meta->superClass(), &QWidget::staticMetaObject);
    // Counts include what is inherited and offsets are where the class's own entries begin, so
    // equal values mean that CTabDialog adds none.
    EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());
    EXPECT_EQ(meta->enumeratorCount(), meta->enumeratorOffset());
    EXPECT_EQ(meta->classInfoCount(), meta->classInfoOffset());
    EXPECT_EQ(meta->constructorCount(), 0);

    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod slot = meta->method(meta->methodOffset());
    EXPECT_EQ(slot.methodSignature(), QByteArray("showPage(int)"));
    EXPECT_EQ(slot.name(), QByteArray("showPage"));
    EXPECT_EQ(slot.methodType(), QMetaMethod::Slot);
    EXPECT_EQ(slot.access(), QMetaMethod::Public);
    EXPECT_EQ(slot.returnType(), QMetaType::Void);
    ASSERT_EQ(slot.parameterCount(), 1);
    EXPECT_EQ(slot.parameterType(0), QMetaType::Int);
    // The parameter name is stored in the meta-object as well, so renaming it in the slot's
    // declaration fails here.
    EXPECT_EQ(slot.parameterNames(), QList<QByteArray>{"ipage"});
    EXPECT_EQ(meta->indexOfSlot("showPage(int)"), meta->methodOffset());
}

TEST_F(TabDialogTest, ShowPageIsInvocableByName)
{
    // The dialog lives in the calling thread, so invokeMethod calls the slot directly and the
    // result can be checked on the next line. ~2 is -3, the form that shows page 2 at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), "showPage", Q_ARG(int, ~2)));
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(tabBar()->tabId(), 2);

    // The slot runs directly here too, but a plain 4 only posts a request: counts and tab stay as
    // they were until the loop settles.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), "showPage", Q_ARG(int, 4)));
    EXPECT_EQ(host.createCount(), 1);
    EXPECT_EQ(tabBar()->tabId(), 2);
    settleEvents();
    EXPECT_EQ(host.createCount(), 2);
    EXPECT_EQ(tabBar()->tabId(), 4);
}

TEST_F(TabDialogTest, MetacastYieldsTheDialogForItsNameAndQWidgetsAnswerOtherwise)
{
    CTabDialog* self = dialog.get();
    EXPECT_EQ(self->qt_metacast("NSTabCommon::CTabDialog"), static_cast<void*>(self));
    EXPECT_EQ(qobject_cast<CTabDialog*>(static_cast<QObject*>(self)), self);

    // Names other than the dialog's full one: base classes, the name without its namespace, the
    // wrong case, another widget's class, the empty string and null.
    const char* const names[] = {
        "QWidget",           "QObject", "QPaintDevice", "CTabDialog", "nstabcommon::ctabdialog",
        "CVelmoraTabWidget", "",        nullptr};
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "null");
        // The qualified call skips the dialog's override, so for these names the override must add
        // nothing to what QWidget answers.
        EXPECT_EQ(self->qt_metacast(name), self->QWidget::qt_metacast(name));
    }
    EXPECT_EQ(self->qt_metacast("QWidget"), static_cast<void*>(static_cast<QWidget*>(self)));
    // Only the name with its namespace matches; the short one must not be accepted as an alias.
    EXPECT_EQ(self->qt_metacast("CTabDialog"), nullptr);
}

} // namespace
