#include "tabcommon/PagesBesideTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "tabcommon/CTabDialog.h"
#include "tabcommon/PageStack.h"
#include <patcheditor/AccessibleFactory.h>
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

// The pages are the stack's children, in the order added, so the widget's own child list is the
// pages in page order; the role, the hit test and, inside a tab bar, the parent differ from a
// plain widget's.
class PageStackAccessible : public QAccessibleWidget {
public:
    explicit PageStackAccessible(PageStack* stack)
        : QAccessibleWidget(stack, QAccessible::LayeredPane)
    {
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto* stack = static_cast<const PageStack*>(widget());
        QWidget* front = stack->currentWidget();
        if (!stack->isVisible() || !front)
            return nullptr;
        if (!front->rect().contains(front->mapFromGlobal(QPoint(x, y))))
            return nullptr;
        return QAccessible::queryAccessibleInterface(front);
    }

    // Inside a tab bar, the stack stands beside it, in the bar's parent.
    QAccessibleInterface* parent() const override
    {
        QWidget* holder = widget()->parentWidget();
        if (qobject_cast<CVelmoraTabWidget*>(holder) && holder->parentWidget())
            return QAccessible::queryAccessibleInterface(holder->parentWidget());
        return QAccessibleWidget::parent();
    }
};

// The toolkit asks each factory for every class of an object, most derived first: a dialog of any
// class derived from CTabDialog is answered when its CTabDialog is asked about.
QAccessibleInterface* pagesFactory(const QString& className, QObject* object)
{
    // The toolkit's cache owns the interface and deletes it with its widget. Called from the
    // toolkit (a show, a focus change): nothing thrown goes back into it. Without the interface
    // the widget is seen as a plain one, and a later query asks again.
    try {
        if (className == QLatin1String(PageStack::staticMetaObject.className())) {
            if (auto* stack = qobject_cast<PageStack*>(object))
                return new PageStackAccessible(stack);
        } else if (className == QLatin1String(CTabDialog::staticMetaObject.className())) {
            if (auto* dialog = qobject_cast<CTabDialog*>(object))
                return new DialogAccessible(dialog);
        }
    } catch (...) {
    }
    return nullptr;
}

} // namespace

void presentPagesBesideTabBar()
{
    // The module stays mapped once loaded, so the factory outlives every dialog and stack.
    accessible_factory::installForApplication<pagesFactory>();
}

} // namespace NSTabCommon
