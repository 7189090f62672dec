#include "tabcommon/PageStackAccessible.h"

#include <QAccessibleWidget>

#include "tabcommon/PageStack.h"

namespace {

using NSTabCommon::PageStack;

// The pages are the stack's children, so the widget's own child list is the pages; only the role
// and the hit test differ from a plain widget's.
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
};

QAccessibleInterface* pageStackFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("NSTabCommon::PageStack"))
        return nullptr;
    auto* stack = qobject_cast<PageStack*>(object);
    if (!stack)
        return nullptr;
    // The toolkit's cache owns the interface and deletes it with the stack. Called from the
    // toolkit (a show, a focus change): nothing thrown goes back into it. Without the interface
    // the stack is seen as a plain widget, and a later query asks again.
    try {
        return new PageStackAccessible(stack);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void installPageStackAccessibility()
{
    // The module stays mapped once loaded, so the factory outlives every stack.
    static const bool installed = [] {
        QAccessible::installFactory(pageStackFactory);
        return true;
    }();
    (void)installed;
}
