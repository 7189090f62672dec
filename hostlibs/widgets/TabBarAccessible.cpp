#include "TabBarAccessible.h"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <patcheditor/AccessibleFactory.h>
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// One tab of a bar. It is no object of its own: it reaches its bar through a guarded pointer, and
// is valid while the bar has a tab with its number.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(CVelmoraTabWidget* bar, int index) : bar_(bar), index_(index) {}

    int index() const { return index_; }
    const CVelmoraTabWidget* bar() const { return bar_; }

    bool isValid() const override { return bar_ && index_ < bar_->tabCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        const QAccessibleInterface* list = parent();
        return list ? list->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return bar_->titleString().split(QLatin1Char(';')).value(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = bar_->tabRect(index_);
        return {bar_->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    // The tab controls its page: child k of the widget stack inside the bar, the bar's child
    // widget whose accessible interface is a layered pane (a QStackedWidget's is, and a module's
    // own page stack may present itself so), where there is one.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        if (!isValid() || !(match & QAccessible::Controlled))
            return {};
        const QList<QWidget*> inside = bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* widget : inside) {
            QAccessibleInterface* stack = QAccessible::queryAccessibleInterface(widget);
            if (!stack || stack->role() != QAccessible::LayeredPane)
                continue;
            if (QAccessibleInterface* page = stack->child(index_))
                return {{page, QAccessible::Controlled}};
            return {};
        }
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = bar_->tabId() == index_;
        state.selectable = true;
        state.focusable = true;
        state.selected = current;
        state.focused = current && bar_->hasFocus();
        state.invisible = !bar_->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        // The same change as a click: tabChanged is emitted and the page follows.
        if (actionName == pressAction() && isValid())
            bar_->changeTab(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CVelmoraTabWidget> bar_;
    int index_;
};

// The bar as a page tab list over the row of its tabs, named by the current tab as a QTabBar is. It
// holds the tabs alone: the widgets placed inside it (a tab dialog's page stack) are for the
// window to present beside it. The tabs' interfaces are made on the first question about them and
// kept registered, so a tab keeps its identity for assistive technology; they go with the bar's.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(CVelmoraTabWidget* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    ~TabBarAccessible() override
    {
        for (QAccessible::Id id : tabs_) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && tabCount() > 0) {
            const QString own = QAccessibleWidget::text(t);
            return own.isEmpty()
                       ? bar()->titleString().split(QLatin1Char(';')).value(bar()->tabId())
                       : own;
        }
        return QAccessibleWidget::text(t);
    }

    QRect rect() const override
    {
        QRect row;
        for (int n = 0; n < tabCount(); ++n)
            row |= bar()->tabRect(n);
        return {bar()->mapToGlobal(row.topLeft()), row.size()};
    }

    int childCount() const override { return tabCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= tabCount())
            return nullptr;
        if (index >= int(tabs_.size()))
            tabs_.resize(index + 1, 0);
        if (!tabs_[index]) {
            // The registry owns the interface from here; the destructor above gives it back.
            tabs_[index] =
                QAccessible::registerAccessibleInterface(new TabAccessible(bar(), index));
        }
        return QAccessible::accessibleInterface(tabs_[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* tab = dynamic_cast<const TabAccessible*>(child);
        return tab && tab->bar() == bar() && tab->isValid() ? tab->index() : -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->tabId()) : nullptr;
    }

private:
    CVelmoraTabWidget* bar() const { return static_cast<CVelmoraTabWidget*>(widget()); }
    int tabCount() const { return bar()->tabCount(); }

    // Registry ids of the tabs' interfaces by tab number; 0 where none was made yet.
    mutable std::vector<QAccessible::Id> tabs_;
};

// The toolkit asks each factory for every class of an object, most derived first; answering for
// CVelmoraTabWidget itself covers the classes derived from it too.
QAccessibleInterface* tabBarFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("CVelmoraTabWidget"))
        return nullptr;
    auto* bar = qobject_cast<CVelmoraTabWidget*>(object);
    // The toolkit's cache owns the interface and deletes it with the bar.
    return bar ? new TabBarAccessible(bar) : nullptr;
}

} // namespace

void installTabBarAccessibility()
{
    accessible_factory::installForApplication<tabBarFactory>();
}
