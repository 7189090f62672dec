#pragma once

#include <QColor>

#include "tabcommon/CTabDialog.h"

// The parts of a tab dialog that its tests and the fuzz target look at, which hosts reach only
// through the widget tree. The module's own code does not include it.
class CTabDialogPeer {
public:
    explicit CTabDialogPeer(const NSTabCommon::CTabDialog& dialog) : dialog(dialog) {}

    CVelmoraTabWidget* tabBar() const { return dialog.tabWidget; }
    NSTabCommon::PageStack* pages() const { return dialog.pageStack; }
    QColor currentPageColour() const { return dialog.pageColour; }
    int pageCapacity() const { return int(dialog.pageInfos.size()); }
    int registeredPageCount() const { return dialog.registeredPageCount(); }
    const NSTabCommon::tabDialogInfo* pageInfo(int page) const { return dialog.pageInfo(page); }

private:
    const NSTabCommon::CTabDialog& dialog;
};
