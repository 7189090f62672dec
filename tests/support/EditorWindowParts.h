#pragma once

#include <vector>

class CVelmoraTabWidget;
class QWidget;

// The parts of a patch editor window that a host can find by their object names: the tab bar
// "TabWidget" and the placeholders "page0" to "page5" that take the host's page content.
constexpr int editorPageCount = 6;

CVelmoraTabWidget* tabBarOf(const QWidget* window);
QWidget* placeholderOf(const QWidget* window, int page);
// The content widget in the placeholder of `page`, or null while the page is empty.
QWidget* contentOf(const QWidget* window, int page);
// Numbers of the pages whose placeholder holds content, in page order.
std::vector<int> filledPages(const QWidget* window);
