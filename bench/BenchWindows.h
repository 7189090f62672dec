#pragma once

class QWidget;

namespace bench {

// Every module window opens at kind 4, page 3.
constexpr int openKind = 4;
constexpr int openPage = openKind - 1;

// A window as CreateEditorWindow returns it: frame only, its first page request queued.
QWidget* createEditorWindow();
// Whether the window shows its first page: content embedded since `embeddedBefore` (the page
// host's count before the window was made) and its tab current.
bool showsFirstPage(QWidget* window, int embeddedBefore);
// Turns the event loop until showsFirstPage holds.
void awaitFirstPage(QWidget* window, int embeddedBefore);

} // namespace bench
