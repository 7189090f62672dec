#include "tabcommon/PagesBesideTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "tabcommon/CTabDialog.h"
#include "tabcommon/PageStack.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace NSTabCommon {

namespace {

// The page stack inside `window`'s tab bar, or null.
PageStack* stackInsideTabBar(const QWidget* window)
{
    const auto* bar = window->findChild<CVelmoraTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->findChild<PageStack*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The dialog: its own children, then the page stack.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Client) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (stackInsideTabBar(widget()) ? 1 : 0);
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(stackInsideTabBar(widget()));
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const PageStack* stack = stackInsideTabBar(widget());
        if (child && stack && child->object() == stack)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

// The page stack, a layered pane of the pages in page order, whichever is in front; inside a tab
// bar, its parent is the bar's parent.
class PageStackAccessible : public QAccessibleWidget {
public:
    explicit PageStackAccessible(PageStack* stack)
        : QAccessibleWidget(stack, QAccessible::LayeredPane)
    {
    }

    int childCount() const override { return stack()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        return QAccessible::queryAccessibleInterface(stack()->QStackedWidget::widget(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* page = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        return page ? stack()->indexOf(page) : -1;
    }

    QAccessibleInterface* parent() const override
    {
        QWidget* holder = widget()->parentWidget();
        if (qobject_cast<CVelmoraTabWidget*>(holder) && holder->parentWidget())
            return QAccessible::queryAccessibleInterface(holder->parentWidget());
        return QAccessibleWidget::parent();
    }

private:
    PageStack* stack() const { return static_cast<PageStack*>(widget()); }
};

// The toolkit asks each factory for every class of an object, most derived first; the first
// question about a dialog or a page stack is answered, whatever class derives from them. The
// module stays loaded once loaded, so the factory outlives every question.
QAccessibleInterface* pagesFactory(const QString&, QObject* object)
{
    // The toolkit's cache owns the interface and deletes it with its widget.
    if (auto* dialog = qobject_cast<CTabDialog*>(object))
        return new DialogAccessible(dialog);
    if (auto* stack = qobject_cast<PageStack*>(object))
        return new PageStackAccessible(stack);
    return nullptr;
}

} // namespace

void presentPagesBesideTabBar()
{
    static const bool installed = [] {
        QAccessible::installFactory(pagesFactory);
        return true;
    }();
    (void)installed;
}

} // namespace NSTabCommon
