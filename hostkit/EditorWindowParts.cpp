/*
 * Looks up the parts of a window by object name afresh on each call and keeps nothing between
 * calls. The content queries start from placeholderOf and read a missing placeholder as an empty
 * page. pageFaults puts these lookups together into one text, which means something only once the
 * window has settled.
 */
#include "hostkit/EditorWindowParts.h"

#include <QLayout>
#include <QString>
#include <QWidget>

#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/ObjectNames.h>

CVelmoraTabWidget* tabBarOf(const QWidget* window)
{
    return window->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName));
}

QWidget* placeholderOf(const QWidget* window, int page)
{
    return window->findChild<QWidget*>(QLatin1String(pagePlaceholderPrefix) +
                                       QString::number(page));
}

QWidget* contentOf(const QWidget* window, int page)
{
    const QWidget* placeholder = placeholderOf(window, page);
    if (!placeholder)
        return nullptr;
    // Direct children only, so that widgets nested inside the content are not taken for content.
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

int contentCount(const QWidget* window, int page)
{
    const QWidget* placeholder = placeholderOf(window, page);
    if (!placeholder)
        return 0;
    return int(placeholder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
}

int frontPage(const QWidget* window)
{
    // A host sees the front page as the one placeholder in the stack that is not hidden.
    const auto* stack = window->findChild<QWidget*>(QLatin1String(pageStackObjectName));
    int front = -1;
    for (int n = 0; stack && n < editorPageCount; ++n) {
        // isHidden() rather than !isVisible(): in a window that is itself not shown no page is
        // visible, yet the front one need not be hidden.
        const QWidget* placeholder = placeholderOf(window, n);
        if (!placeholder || placeholder->parentWidget() != stack || placeholder->isHidden())
            continue;
        // A second candidate leaves no single front page: with pages 0 and 2 both unhidden the
        // answer is -1, not 0.
        if (front >= 0)
            return -1;
        front = n;
    }
    return front;
}

std::string pageFaults(const QWidget* window)
{
    std::string faults;
    const CVelmoraTabWidget* tabBar = tabBarOf(window);
    const int tab = tabBar ? tabBar->tabId() : -1;
    if (frontPage(window) != tab)
        faults += "page " + std::to_string(frontPage(window)) + " in front of tab " +
                  std::to_string(tab) + "; ";
    for (int n = 0; n < editorPageCount; ++n) {
        if (contentCount(window, n) > 1)
            faults += "page " + std::to_string(n) + " holds " +
                      std::to_string(contentCount(window, n)) + " contents; ";
        QWidget* content = contentOf(window, n);
        // Content is found only through its placeholder, so the placeholder exists here and only
        // its layout can be null.
        const QLayout* layout = content ? placeholderOf(window, n)->layout() : nullptr;
        if (content && (!layout || layout->indexOf(content) < 0))
            faults += "page " + std::to_string(n) + "'s content is not in its layout; ";
    }
    return faults;
}
