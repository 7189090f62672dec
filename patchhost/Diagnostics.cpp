/*
 * Writes patchhost's messages: errors and warnings as prefixed text on stderr, and the trace of
 * module calls through a logging category that stays silent below warnings until enableCallTrace()
 * lowers it.
 */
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

QString quotedForTerminal(const QString& text)
{
    // Counted in UTF-16 units before escaping, so the quoted result can be longer.
    constexpr int shown = 80;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text.left(shown)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // Escapes take two digits up to 0xff and four above: ESC becomes \x1b, a zero width space
        // \x200b.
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
    return QString::fromStdString(hresultText(result));
}
