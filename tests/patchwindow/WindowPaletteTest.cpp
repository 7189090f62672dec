#include <QString>

#include "PatchWindowFixture.h"
#include "hostlibs/widgets/CVelmoraTabWidget_p.h"
#include "tabcommon/CTabDialogPeer.h"
#include "tabcommon/PageStack.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorKinds.h>

namespace {

void expectSamePalette(const QWidget* built, const QWidget* stepwise)
{
    SCOPED_TRACE(built->objectName().toStdString());
    EXPECT_EQ(built->palette(), stepwise->palette());
    EXPECT_EQ(built->palette().resolveMask(), stepwise->palette().resolveMask());
    EXPECT_EQ(built->testAttribute(Qt::WA_SetPalette), stepwise->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(built->autoFillBackground(), stepwise->autoFillBackground());
}

// The window is built in its final colours from the start. Every palette in it must be the one a
// tab dialog ends with when it is given the same colours after its pages exist, as the window's
// construction describes it, own colours and inherited ones alike.
TEST_F(PatchWindowTest, PalettesAreThoseOfADialogColouredAfterItsPages)
{
    NSTabCommon::CTabDialog stepwise(editorKindCount, &host, nullptr, "Patch Editor",
                                     Qt::WindowFlags());
    for (const EditorKindInfo& kind : editorKinds)
        stepwise.addPage(kind.pageClassId, QString::fromLatin1(kind.tabTitle));
    stepwise.setPageColour(QColor(51, 51, 51), false);
    stepwise.setBGColour(QColor(102, 102, 102));

    expectSamePalette(window.get(), &stepwise);
    expectSamePalette(CTabDialogPeer(*window).tabBar(), CTabDialogPeer(stepwise).tabBar());
    expectSamePalette(CTabDialogPeer(*window).pages(), CTabDialogPeer(stepwise).pages());
    for (int page = 0; page < editorKindCount; ++page)
        expectSamePalette(CTabDialogPeer(*window).pages()->widget(page),
                          CTabDialogPeer(stepwise).pages()->widget(page));
    EXPECT_EQ(CTabDialogPeer(*window).currentPageColour(),
              CTabDialogPeer(stepwise).currentPageColour());
    EXPECT_EQ(CVelmoraTabWidgetPrivate::get(*CTabDialogPeer(*window).tabBar()).tabBGColour,
              CVelmoraTabWidgetPrivate::get(*CTabDialogPeer(stepwise).tabBar()).tabBGColour);
}

} // namespace
