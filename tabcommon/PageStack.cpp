#include "tabcommon/PageStack.h"

namespace NSTabCommon {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

void PageStack::addWidget(QWidget* widget, int id)
{
    widgets_.insert(id, widget);
    QStackedWidget::addWidget(widget);
}

QWidget* PageStack::widget(int id) const
{
    return widgets_.value(id);
}

int PageStack::frontId() const
{
    return widgets_.key(currentWidget(), -1);
}

void PageStack::raiseWidget(int id)
{
    QWidget* page = widgets_.value(id);
    if (!page || page == currentWidget())
        return;
    emit aboutToShow(id);
    setCurrentWidget(page);
}

} // namespace NSTabCommon
