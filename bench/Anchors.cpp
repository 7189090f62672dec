/*
 * Builds the Qt widgets that the module's windows are measured against. Each tab widget maker
 * hands a page maker to newTabWidget, which calls it once per entry of editorKinds. The new
 * widgets have no parent, so the caller owns them.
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

void fillWithTable(QWidget* page)
{
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QTableWidget(tableRows, tableColumns, page), 0, 0);
}

// Made empty; its table comes with its first show, as a lazily filled page is usually written.
class FilledOnShowPage : public QWidget {
protected:
    void showEvent(QShowEvent* event) override
    {
        // Qt sends a show event each time the page becomes visible again. The layout set by
        // fillWithTable marks the page as filled, so later shows add no second table.
        if (!layout())
            fillWithTable(this);
        QWidget::showEvent(event);
    }
};

QWidget* newEmptyPage()
{
    return new QWidget;
}

QWidget* newRealPage()
{
    auto* page = new QWidget;
    fillWithTable(page);
    return page;
}

QWidget* newFilledOnShowPage()
{
    return new FilledOnShowPage;
}

QTabWidget* newTabWidget(QWidget* (*newPage)())
{
    auto* tabs = new QTabWidget;
    // addTab makes the tab widget the page's parent, so deleting the tab widget frees its pages.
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

QTabWidget* newFilledOnShowTabWidget()
{
    return newTabWidget(newFilledOnShowPage);
}

QWidget* newPageTable()
{
    return new QTableWidget(tableRows, tableColumns);
}

} // namespace bench
