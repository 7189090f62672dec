#pragma once

#include <QLoggingCategory>
#include <QString>

// The host's calls into the module and what they answered; off unless --trace turns it on,
// together with the module's own trace (patcheditor.*).
Q_DECLARE_LOGGING_CATEGORY(hostCalls)
void enableCallTrace();

// One line on stderr: "patchhost: <text>" or "patchhost: warning: <text>".
void reportError(const QString& text);
void reportWarning(const QString& text);

// `text` as it may reach a terminal: in double quotes, control characters and the quote written as
// escapes (\x1b), cut after 80 characters with the full length said. Values from files and
// modules go through it, so that none can drive the terminal or flood it.
QString quotedForTerminal(const QString& text);

// An HRESULT as the tools write it (hostkit/HresultText.h).
QString resultName(std::int32_t result);
