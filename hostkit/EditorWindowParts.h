#pragma once

#include <string>
#include <vector>

#include <patcheditor/EditorKinds.h>

class CVelmoraTabWidget;
class QWidget;

// The parts of a patch editor window that a host can find by their object names (ObjectNames.h):
// the tab bar and the placeholders that take the host's page content, one page per editor kind.
constexpr int editorPageCount = editorKindCount;

CVelmoraTabWidget* tabBarOf(const QWidget* window);
QWidget* placeholderOf(const QWidget* window, int page);
// The content widget in the placeholder of `page`, or null while the page is empty.
QWidget* contentOf(const QWidget* window, int page);
// Numbers of the pages whose placeholder holds content, in page order.
std::vector<int> filledPages(const QWidget* window);
// How many content widgets the placeholder of `page` holds.
int contentCount(const QWidget* window, int page);
// The page whose placeholder is the one not hidden in the page stack "pageStack", or -1 when
// none or several are.
int frontPage(const QWidget* window);
// What is wrong with a window at rest, empty when nothing is: the front page must be the current
// tab's, no page may hold more than one content widget, and a page's content must be in the
// layout of its placeholder.
std::string pageFaults(const QWidget* window);
