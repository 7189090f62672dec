/*
 * Finds a window's parts by object name alone, without knowing the window's own class. filledPages
 * asks contentOf about each page, and a missing placeholder counts as an empty page.
 */
#include "EditorWindowParts.h"

#include <QString>
#include <QWidget>

#include <patcheditor/CVelmoraTabWidget.h>

CVelmoraTabWidget* tabBarOf(const QWidget* window)
{
    return window->findChild<CVelmoraTabWidget*>(QStringLiteral("TabWidget"));
}

QWidget* placeholderOf(const QWidget* window, int page)
{
    return window->findChild<QWidget*>(QStringLiteral("page%1").arg(page));
}

QWidget* contentOf(const QWidget* window, int page)
{
    const QWidget* placeholder = placeholderOf(window, page);
    if (!placeholder)
        return nullptr;
    // Direct children only, so widgets nested inside the content are not taken for it.
    return placeholder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

std::vector<int> filledPages(const QWidget* window)
{
    std::vector<int> pages;
    for (int n = 0; n < editorPageCount; ++n) {
        if (contentOf(window, n))
            pages.push_back(n);
    }
    return pages;
}
