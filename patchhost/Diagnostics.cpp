#include "patchhost/Diagnostics.h"

#include <cstdio>

#include "hostkit/HresultText.h"

Q_LOGGING_CATEGORY(hostCalls, "patchhost.calls", QtWarningMsg)

void enableCallTrace()
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("patchhost.calls.info=true\npatcheditor.*.debug=true"));
}

void reportError(const QString& text)
{
    std::fprintf(stderr, "patchhost: %s\n", qPrintable(text));
}

void reportWarning(const QString& text)
{
    std::fprintf(stderr, "patchhost: warning: %s\n", qPrintable(text));
}

QString resultName(std::int32_t result)
{
    return QString::fromStdString(hresultText(result));
}
