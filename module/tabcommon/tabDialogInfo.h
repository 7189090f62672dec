#pragma once

#include <patcheditor/Guid.h>

class QWidget;

namespace NSTabCommon {

// One page of a tab dialog: the class from which the host makes its content, its placeholder in
// the page stack (owned by the stack), and whether the content has been made.
struct tabDialogInfo {
    Guid classId;
    QWidget* page = nullptr;
    bool created = false;
};

} // namespace NSTabCommon
