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

// Whether the host places windows at all: a Wayland compositor places them itself and tells the
// program no position.
bool hostPlaces();

// The main window's place: a little inside the top-left corner of the screen's free area.
QPoint forMainWindow(const QRect& screen);

// `frame` moved onto `screen` (a free area): whole where it fits; where it does not, with its
// top-left corner, and so its title bar and the window's top, on it.
QPoint ontoScreen(const QRect& frame, const QRect& screen);

// The frame position of a window of `frameSize` opened next to `anchor` (the main window's
// frame) with `alreadyOpen` windows open: on the first side of the anchor (right, below, left,
// above) where it fits on `screen` (the free area) without covering the anchor, else where it
// covers least of it; each further window a step down and to the right.
QPoint beside(const QRect& anchor, QSize frameSize, int alreadyOpen, const QRect& screen);

// The free area of the screen that holds most of `frame`; none when it is on no screen.
std::optional<QRect> screenMostlyUnder(const QRect& frame);

// Puts `window`, not shown yet, at `saved` moved onto the screen it is mostly on, else, where it
// is on no screen or has no saved place, beside `anchor` (null: none) with `alreadyOpen` windows
// open. Leaves it where it is when the host does not place windows.
void place(QWidget* window, const std::optional<QPoint>& saved, const QWidget* anchor,
           int alreadyOpen);

} // namespace WindowPlacement
