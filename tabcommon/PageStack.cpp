/*
 * Keeps caller-chosen page ids beside the indexes of QStackedWidget. raiseWidget announces a page
 * through aboutToShow, then switches to it.
 */
#include "tabcommon/PageStack.h"

#include <algorithm>

namespace NSTabCommon {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

void PageStack::addWidget(QWidget* widget, int id)
{
    const auto known = std::find_if(widgets_.begin(), widgets_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    // A reused id now finds the new widget; the old one stays in the stack but loses that id.
    if (known != widgets_.end())
        known->second = widget;
    else
        widgets_.emplace_back(id, widget);
    QStackedWidget::addWidget(widget);
}

QWidget* PageStack::widget(int id) const
{
    for (const auto& [key, page] : widgets_) {
        if (key == id)
            return page;
    }
    return nullptr;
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
    // Qt makes the first widget added current, so raising that one at the start emits nothing.
    if (!page || page == currentWidget())
        return;
    emit aboutToShow(id);
    setCurrentWidget(page);
}

} // namespace NSTabCommon
