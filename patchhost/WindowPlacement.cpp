#include "patchhost/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

constexpr int margin = 24;
// Each further window this much down and to the right of the one before.
constexpr int cascadeStep = 32;
// The part of a frame that must be on a screen for the window to be moved by its title bar.
constexpr int titleBarWidth = 160;
constexpr int titleBarHeight = 24;

// Puts [at, at + length) inside [from, from + room), its start first where it is longer.
int within(int at, int length, int from, int room)
{
    return std::max(from, std::min(at, from + room - length));
}

} // namespace

QPoint forMainWindow(const QRect& screen)
{
    return screen.topLeft() + QPoint(margin, margin);
}

QPoint beside(const QRect& anchor, QSize frameSize, int alreadyOpen, const QRect& screen)
{
    const QPoint wanted = QPoint(anchor.right() + 1 + margin, anchor.top()) +
                          QPoint(1, 1) * (cascadeStep * alreadyOpen);
    // The margin from the screen's edges too where there is room: a frame not shown yet may be
    // measured without the decoration a window manager adds.
    const QRect inside = screen.adjusted(margin, margin, -margin, -margin);
    const QRect room = inside.width() >= frameSize.width() && inside.height() >= frameSize.height()
                           ? inside
                           : screen;
    return {within(wanted.x(), frameSize.width(), room.left(), room.width()),
            within(wanted.y(), frameSize.height(), room.top(), room.height())};
}

bool titleBarOnAScreen(QPoint topLeft, QSize frameSize)
{
    const QRect titleBar(topLeft,
                         QSize(std::min(frameSize.width(), titleBarWidth), titleBarHeight));
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->availableGeometry().contains(titleBar);
    });
}

void place(QWidget* window, const std::optional<QPoint>& saved, const QWidget* anchor,
           int alreadyOpen)
{
    // A window not shown yet has no frame: it is as large as the anchor's window manager makes
    // the anchor's.
    QSize frameSize = window->size();
    if (anchor && anchor->isVisible())
        frameSize += anchor->frameGeometry().size() - anchor->size();
    if (saved && titleBarOnAScreen(*saved, frameSize)) {
        window->move(*saved);
        return;
    }
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect anchorFrame = anchor ? anchor->frameGeometry() : QRect(free.topLeft(), QSize());
    window->move(beside(anchorFrame, frameSize, alreadyOpen, free));
}

} // namespace WindowPlacement
