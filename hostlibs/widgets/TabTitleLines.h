#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

// Breaks a tab title into at most `maxLines` lines no wider than `width`: a title that fits keeps
// one line, a longer one wraps at spaces, and what still does not fit is elided on the last line.
QStringList tabTitleLines(const QString& title, const QFontMetrics& metrics, int width,
                          int maxLines);
