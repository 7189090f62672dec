#pragma once

class QTabWidget;
class QWidget;

namespace bench {

// What a Qt developer would build in place of the patch editor window: a top-level QTabWidget
// with the window's six tab titles, its pages either empty widgets, real pages (a grid layout
// holding a 32 x 8 table each), or pages that make that table when they are first shown.
QTabWidget* newEmptyPageTabWidget();
QTabWidget* newRealPageTabWidget();
QTabWidget* newFilledOnShowTabWidget();

// The 32 x 8 table of a real page, alone: the content a host makes for one of ours.
QWidget* newPageTable();

} // namespace bench
