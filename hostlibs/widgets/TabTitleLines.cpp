/*
 * Breaks a title into lines of whole words that fit the width, and elides whatever remains into
 * one last line.
 */
#include "TabTitleLines.h"

#include <QFontMetrics>

QStringList tabTitleLines(const QString& title, const QFontMetrics& metrics, int width,
                          int maxLines)
{
    QStringList lines;
    QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // With maxLines 2 this makes at most one line, which leaves the second for the rest.
    while (!words.isEmpty() && lines.size() < maxLines - 1) {
        // The longest run of whole words that fits; a word too wide alone goes to the last line.
        QString line = words.first();
        int taken = 1;
        while (taken < words.size()) {
            const QString longer = line + QLatin1Char(' ') + words.at(taken);
            if (metrics.horizontalAdvance(longer) > width)
                break;
            line = longer;
            ++taken;
        }
        // Only a lone first word can be too wide here, as longer runs were measured before being
        // taken.
        if (metrics.horizontalAdvance(line) > width)
            break;
        lines.append(line);
        words.erase(words.begin(), words.begin() + taken);
    }
    if (!words.isEmpty())
        lines.append(metrics.elidedText(words.join(QLatin1Char(' ')), Qt::ElideRight, width));
    return lines;
}
