#include "tabcommon/PageStack.h"

#include <algorithm>

namespace NSTabCommon {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

int PageStack::entryIndex(int id) const
{
    const auto found = std::find_if(widgets_.begin(), widgets_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != widgets_.end() ? int(found - widgets_.begin()) : -1;
}

void PageStack::addWidget(QWidget* widget, int id)
{
    const int known = entryIndex(id);
    if (known >= 0)
        widgets_[known].second = widget;
    else
        widgets_.emplace_back(id, widget);
    QStackedWidget::addWidget(widget);
}

QWidget* PageStack::widget(int id) const
{
    const int known = entryIndex(id);
    return known >= 0 ? widgets_[known].second : nullptr;
}

int PageStack::frontId() const
{
    const QWidget* front = currentWidget();
    for (const auto& [key, page] : widgets_) {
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
