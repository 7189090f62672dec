#pragma once

#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the host puts its windows, as frame positions (a window's pos()): the toolkit keeps the
// frame's top-left corner where it is put, and a window manager decorates around that. The
// module's window places itself at (0, 0), where under a window manager its frame would lie
// outside the screen.
namespace WindowPlacement {

// The main window's place: a little inside the top-left corner of the screen's free area.
QPoint forMainWindow(const QRect& screen);

// The frame position of a window of `frameSize` opened next to `anchor` (the main window's
// frame) with `alreadyOpen` windows open: right of the anchor at its top, each further window a
// step down and to the right. Moved in so that the frame lies on `screen` (the free area); a frame
// larger than that keeps its top-left corner, title bar included, on it.
QPoint beside(const QRect& anchor, QSize frameSize, int alreadyOpen, const QRect& screen);

// Whether a frame of `frameSize` at `topLeft` shows its title bar on one of the screens as they
// are now: where a saved position is taken again.
bool titleBarOnAScreen(QPoint topLeft, QSize frameSize);

// Puts `window`, not shown yet, at `saved` if its title bar would be on a screen there, else beside
// `anchor` (null: none) with `alreadyOpen` windows open.
void place(QWidget* window, const std::optional<QPoint>& saved, const QWidget* anchor,
           int alreadyOpen);

} // namespace WindowPlacement
