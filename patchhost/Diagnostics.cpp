#include "patchhost/Diagnostics.h"

#include <cstdio>

#include <patcheditor/ComBase.h>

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

QString quotedForTerminal(const QString& text)
{
    constexpr int shown = 80;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text.left(shown)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c.isPrint())
            quoted += c;
        else
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), c.unicode() > 0xff ? 4 : 2, 16,
                                                  QLatin1Char('0'));
    }
    quoted += QLatin1Char('"');
    if (text.size() > shown)
        quoted += QStringLiteral("... (%1 characters)").arg(text.size());
    return quoted;
}

QString resultName(std::int32_t result)
{
    switch (result) {
    case S_OK:
        return QStringLiteral("S_OK");
    case E_FAIL:
        return QStringLiteral("E_FAIL");
    case E_NOTIMPL:
        return QStringLiteral("E_NOTIMPL");
    case E_NOINTERFACE:
        return QStringLiteral("E_NOINTERFACE");
    case E_POINTER:
        return QStringLiteral("E_POINTER");
    default:
        return QStringLiteral("0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
    }
}
