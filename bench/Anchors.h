#pragma once

class QTabWidget;

namespace bench {

// What a Qt developer would build in place of the patch editor window: a top-level QTabWidget
// with the window's six tab titles, its pages either empty widgets or real pages (a grid layout
// holding a 32 x 8 table each).
QTabWidget* newEmptyPageTabWidget();
QTabWidget* newRealPageTabWidget();

} // namespace bench
