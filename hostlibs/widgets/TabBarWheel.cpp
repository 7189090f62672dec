#include "TabBarWheel.h"

#include <cstdlib>

#include <QWheelEvent>

#include "CVelmoraTabWidget_p.h"

namespace {

class WheelOverTabs final : public QObject {
public:
    explicit WheelOverTabs(CVelmoraTabWidget* bar) : QObject(bar), bar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar || event->type() != QEvent::Wheel)
            return false;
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

private:
    CVelmoraTabWidget* const bar;
    // What the wheel has turned since the last notch counted, in eighths of a degree.
    QPoint turned;
};

} // namespace

void changeTabByWheel(CVelmoraTabWidget* bar)
{
    bar->installEventFilter(new WheelOverTabs(bar));
}
