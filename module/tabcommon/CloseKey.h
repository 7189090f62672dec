#pragma once

class QWidget;

namespace NSTabCommon {

// Gives `window` the platform's Close key (QKeySequence::Close: Ctrl+W on X11) and Ctrl+F4, which
// close it from any widget inside it, as a window's close button does. The key is made when the
// window is first shown, and only if it is a window of its own then: inside a host's window the
// host owns its Close key. Escape is left to the widgets inside: it cancels a cell's edit or a
// popup there, and a second Escape must not close the whole editor. Owned by `window`.
void installCloseKey(QWidget* window);

} // namespace NSTabCommon
