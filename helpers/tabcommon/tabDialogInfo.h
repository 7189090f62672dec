#pragma once

#include <patcheditor/Guid.h>

class QWidget;

namespace NSTabCommon {

// One page of a tab dialog: the class from which the host makes its content, its placeholder in
// the page stack (owned by the stack), whether the content has been made, and whether the host is
// making it right now (a call that may turn the event loop and deliver further requests).
struct tabDialogInfo {
    Guid classId;
    QWidget* page = nullptr;
    bool created = false;
    bool beingMade = false;
};

} // namespace NSTabCommon
