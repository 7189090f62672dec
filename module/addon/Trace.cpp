#include "addon/Trace.h"

#include <cstdarg>

#include <QString>

Q_LOGGING_CATEGORY(addOnTraceCategory, "patcheditor.addon", QtInfoMsg)

void addOnTrace(const char* format, ...) noexcept
{
    if (!addOnTraceCategory().isDebugEnabled())
        return;
    va_list values;
    va_start(values, format);
    try {
        qCDebug(addOnTraceCategory).noquote() << QString::vasprintf(format, values);
    } catch (...) {
        // A message that cannot be made is dropped; the operation it traces goes on.
    }
    va_end(values);
}
