#include "tabcommon/PageStack.h"

#include <algorithm>

namespace NSTabCommon {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

int PageStack::entryIndex(int id) const
{
    const auto found = std::find_if(pagesById.begin(), pagesById.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != pagesById.end() ? int(found - pagesById.begin()) : -1;
}

void PageStack::addWidget(QWidget* widget, int id)
{
    const int known = entryIndex(id);
    if (known >= 0)
        pagesById[known].second = widget;
    else
        pagesById.emplace_back(id, widget);
    QStackedWidget::addWidget(widget);
}

QWidget* PageStack::widget(int id) const
{
    const int known = entryIndex(id);
    return known >= 0 ? pagesById[known].second : nullptr;
}

int PageStack::frontId() const
{
    const QWidget* front = currentWidget();
    for (const auto& [key, page] : pagesById) {
        if (page == front)
            return key;
    }
    return -1;
}

void PageStack::raiseWidget(int id)
{
    QWidget* page = widget(id);
    if (!page || page == currentWidget())
        return;
    emit aboutToShow(id);
    setCurrentWidget(page);
}

} // namespace NSTabCommon
