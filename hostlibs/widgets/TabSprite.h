#pragma once

#include <QColor>
#include <QString>

class QFont;
class QPainter;
class QRect;

// The colours of one tab: what lies behind it (the bar's background), its own and its title's.
struct TabColours {
    QColor behind;
    QColor tab;
    QColor title;
};

// Paints a tab into `body`: its outline, rounded at the top, filled, and its title centred in lines
// (TabTitleLines.h). A tab is drawn once for its title, size, font, colours, direction and pixel
// ratio and kept in QPixmapCache, so that a repaint, or another bar showing the same tabs, copies
// pixels instead of shaping text and filling curves again.
void paintTab(QPainter& painter, const QRect& body, const QString& title, const QFont& font,
              const TabColours& colours, Qt::LayoutDirection direction);
