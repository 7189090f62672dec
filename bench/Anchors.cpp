/*
 * Builds the tab widgets that module windows are compared with. Both variants share one loop over
 * editorKinds and differ only in the function that makes a page.
 */
#include "Anchors.h"

#include <QGridLayout>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>

#include <patcheditor/EditorKinds.h>

namespace bench {

namespace {

constexpr int tableRows = 32;
constexpr int tableColumns = 8;

QWidget* newEmptyPage()
{
    return new QWidget;
}

QWidget* newRealPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    // The page owns its layout and table, and the tab widget takes over the page, so deleting the
    // tab widget frees them all.
    layout->addWidget(new QTableWidget(tableRows, tableColumns, page), 0, 0);
    return page;
}

QTabWidget* newTabWidget(QWidget* (*newPage)())
{
    auto* tabs = new QTabWidget;
    for (const EditorKindInfo& kind : editorKinds)
        tabs->addTab(newPage(), QString::fromLatin1(kind.tabTitle));
    return tabs;
}

} // namespace

QTabWidget* newEmptyPageTabWidget()
{
    return newTabWidget(newEmptyPage);
}

QTabWidget* newRealPageTabWidget()
{
    return newTabWidget(newRealPage);
}

} // namespace bench
