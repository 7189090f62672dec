#include "patchhost/WindowPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

constexpr int margin = 24;
// Each further window this much down and to the right of the one before.
constexpr int cascadeStep = 32;

// Puts [at, at + length) inside [from, from + room), its start first where it is longer.
int within(int at, int length, int from, int room)
{
    return std::max(from, std::min(at, from + room - length));
}

qint64 area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// Moves its window's frame onto the screen once a window manager has framed it: a window placed
// before it was shown, or before the main window was, is measured without its decoration.
class OntoScreenWhenFramed : public QObject {
public:
    explicit OntoScreenWhenFramed(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Move && type != QEvent::Resize) ||
            window_->frameGeometry() == window_->geometry())
            return false;
        const QRect frame = window_->frameGeometry();
        if (const std::optional<QRect> screen = screenMostlyUnder(frame)) {
            const QPoint onto = ontoScreen(frame, *screen);
            if (onto != frame.topLeft())
                window_->move(onto);
        }
        deleteLater();
        window_->removeEventFilter(this);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

bool hostPlaces()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint forMainWindow(const QRect& screen)
{
    return screen.topLeft() + QPoint(margin, margin);
}

QPoint ontoScreen(const QRect& frame, const QRect& screen)
{
    return {within(frame.x(), frame.width(), screen.left(), screen.width()),
            within(frame.y(), frame.height(), screen.top(), screen.height())};
}

QPoint beside(const QRect& anchor, QSize frameSize, int alreadyOpen, const QRect& screen)
{
    // The margin from the screen's edges too where there is room: a frame not shown yet may be
    // measured without the decoration a window manager adds.
    const QRect inside = screen.adjusted(margin, margin, -margin, -margin);
    const QRect room = inside.width() >= frameSize.width() && inside.height() >= frameSize.height()
                           ? inside
                           : screen;
    const QPoint sides[] = {
        {anchor.right() + 1 + margin, anchor.top()},
        {anchor.left(), anchor.bottom() + 1 + margin},
        {anchor.left() - margin - frameSize.width(), anchor.top()},
        {anchor.left(), anchor.top() - margin - frameSize.height()},
    };
    const QPoint cascade = QPoint(1, 1) * (cascadeStep * alreadyOpen);
    QPoint best;
    qint64 bestCovered = -1;
    for (const QPoint& side : sides) {
        const QPoint at = ontoScreen(QRect(side + cascade, frameSize), room);
        const qint64 covered = area(QRect(at, frameSize).intersected(anchor));
        if (bestCovered < 0 || covered < bestCovered) {
            best = at;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    return best;
}

std::optional<QRect> screenMostlyUnder(const QRect& frame)
{
    std::optional<QRect> mostly;
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        const qint64 shared = area(free.intersected(frame));
        if (shared > most) {
            most = shared;
            mostly = free;
        }
    }
    return mostly;
}

void place(QWidget* window, const std::optional<QPoint>& saved, const QWidget* anchor,
           int alreadyOpen)
{
    if (!hostPlaces())
        return;
    // A window not shown yet has no frame: it is as large as the anchor's window manager makes
    // the anchor's, or, before the anchor shows, as its own will make it.
    QSize frameSize = window->size();
    if (anchor && anchor->isVisible())
        frameSize += anchor->frameGeometry().size() - anchor->size();
    else
        new OntoScreenWhenFramed(window);
    if (saved) {
        const QRect frame(*saved, frameSize);
        if (const std::optional<QRect> screen = screenMostlyUnder(frame)) {
            window->move(ontoScreen(frame, *screen));
            return;
        }
    }
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect anchorFrame = anchor ? anchor->frameGeometry() : QRect(free.topLeft(), QSize());
    window->move(beside(anchorFrame, frameSize, alreadyOpen, free));
}

} // namespace WindowPlacement
