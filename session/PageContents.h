#pragma once

#include <set>
#include <string>

class QWidget;
class RecordingComponentHost;
struct ModuleCatalogue;

// What must hold of the contents that the validator's component host made for `window`. Each
// returns the breach, or empty.

// Any window: no page placeholder holds two contents; the patch editor's: no page class twice.
std::string contentsOnePerPage(const RecordingComponentHost& host, const QWidget* window,
                               const ModuleCatalogue& catalogue);

// A window that a well-behaved host served while it showed the pages `shown` (descriptor page
// numbers): one content for each of them and none besides, one per placeholder; in the patch
// editor's, each page's content of that page's own class.
std::string contentsOfPagesShown(const RecordingComponentHost& host, const QWidget* window,
                                 const std::set<int>& shown, const ModuleCatalogue& catalogue);
