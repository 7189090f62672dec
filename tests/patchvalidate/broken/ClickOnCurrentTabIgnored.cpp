// Breaks: a click on the current tab is swallowed before the tab bar sees it, so a current page
// whose content the host refused is not asked for again on that click.
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/ObjectNames.h>

namespace {

class CurrentTabClicksSwallowed final : public QObject {
public:
    explicit CurrentTabClicksSwallowed(CVelmoraTabWidget* bar) : QObject(bar), bar(bar)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return bar->tabRect(bar->tabId()).contains(at);
    }

private:
    CVelmoraTabWidget* const bar;
};

using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

QWidget* openWithFilter(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    if (window) {
        if (auto* bar = window->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName)))
            new CurrentTabClicksSwallowed(bar);
    }
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, openWithFilter)
