#pragma once

#include <QLoggingCategory>

// The add-on's lifetime trace: "patcheditor.addon", whose debug messages are off unless a host
// or the user turns them on (QT_LOGGING_RULES="patcheditor.addon.debug=true").
Q_DECLARE_LOGGING_CATEGORY(addOnTraceCategory)

// Writes one trace message (a printf format and its values) to the category when it is on.
// Best effort: it never throws, so it may be called from any interface operation.
void addOnTrace(const char* format, ...) noexcept Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
