#pragma once

class QShortcut;
class QWidget;

namespace NSTabCommon {

class PendingShortcuts;

// Makes into `pending` the platform's Close key (QKeySequence::Close: Ctrl+W on X11) and Ctrl+F4
// for `window`, which close it from any widget inside it, as a window's close button does. The
// window keeps it enabled only while it is a window of its own: inside a host's window the host
// owns its Close key. Escape is left to the widgets inside: it cancels a cell's edit or a popup
// there, and a second Escape must not close the whole editor. Throws when Qt cannot make the key.
QShortcut& addCloseKey(PendingShortcuts& pending, QWidget* window);

} // namespace NSTabCommon
