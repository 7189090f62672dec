#include "TabBarWheel.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QPointer>
#include <QWheelEvent>

#include "CVelmoraTabWidget_p.h"

namespace {

// One filter for every bar under an application object, which owns it: a bar costs no object of
// its own for its wheel. What the wheel turned is kept in each bar's private part.
class WheelOverTabs final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* bar = qobject_cast<CVelmoraTabWidget*>(watched);
        if (!bar)
            return false;
        QPoint& turned = CVelmoraTabWidgetPrivate::get(*bar).wheelTurned;
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (tabAt(*bar, wheel->position().toPoint()) < 0) {
            turned = QPoint();
            return false;
        }
        // Turned back, the wheel starts a notch afresh.
        const QPoint delta = wheel->angleDelta();
        if (turned.x() * delta.x() < 0 || turned.y() * delta.y() < 0)
            turned = QPoint();
        turned += delta;
        // The larger of the two directions counts, as a wheel tilted sideways turns both a little.
        const int along = std::abs(turned.y()) >= std::abs(turned.x()) ? turned.y() : turned.x();
        if (std::abs(along) < QWheelEvent::DefaultDeltasPerStep) {
            wheel->accept();
            return true;
        }
        turned = QPoint();
        bar->changeTab(bar->tabId() + (along > 0 ? -1 : 1));
        wheel->accept();
        return true;
    }
};

} // namespace

void changeTabByWheel(CVelmoraTabWidget* bar)
{
    // Made anew under each application object, which deletes it with itself.
    static QPointer<WheelOverTabs> filter;
    if (!filter)
        filter = new WheelOverTabs(QCoreApplication::instance());
    bar->installEventFilter(filter);
}
