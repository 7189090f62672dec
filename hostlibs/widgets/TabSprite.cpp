/*
 * Turns a tab's look into a cache key, and draws its pixmap only when that key finds none. The key
 * and the drawing take the same inputs, so anything new that affects the pixels must go into both,
 * or a stale tab is shown.
 */
#include "TabSprite.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QRect>
#include <QStringBuilder>

#include "TabTitleLines.h"

namespace {

constexpr int tabCornerRadius = 3;
constexpr int titlePadding = 4;
constexpr int titleMaxLines = 2;

// A rectangle with its top corners rounded, the shape of a tab.
QPainterPath tabShape(const QRectF& area)
{
    // The rectangle starts 3 pixels down and squares off the bottom corners. It overlaps the
    // rounded one, so the winding rule is needed: odd-even filling would leave the overlap empty.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, tabCornerRadius, tabCornerRadius);
    path.addRect(area.adjusted(0, tabCornerRadius, 0, 0));
    return path.simplified();
}

QString spriteKey(const QSize& size, const QString& title, const QFont& font,
                  const TabColours& colours, Qt::LayoutDirection direction, qreal ratio)
{
    // The title comes last, as free text, so nothing in it can be taken for a later field.
    const QChar separator(u'\x1f');
    return QLatin1String("hostwidgets/tab") % separator % QString::number(size.width()) %
           QLatin1Char('x') % QString::number(size.height()) % separator % font.key() % separator %
           QString::number(colours.behind.rgba64()) % separator %
           QString::number(colours.tab.rgba64()) % separator %
           QString::number(colours.title.rgba64()) % separator % QString::number(int(direction)) %
           separator % QString::number(ratio) % separator % title;
}

QPixmap drawSprite(const QSize& size, const QString& title, const QFont& font,
                   const TabColours& colours, Qt::LayoutDirection direction, qreal ratio)
{
    // Allocated in device pixels but painted in logical ones: 98 x 30 at ratio 2 gives 196 x 60
    // pixels. The fill must cover it all, since a new pixmap is uninitialised and the rounded
    // corners blend into this colour.
    QPixmap sprite(size * ratio);
    sprite.setDevicePixelRatio(ratio);
    sprite.fill(colours.behind);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(direction);
    painter.fillPath(tabShape(QRectF(QPointF(0, 0), QSizeF(size))), colours.tab);
    painter.setPen(colours.title);
    painter.setFont(font);
    const QRect textArea = QRect(QPoint(0, 0), size).adjusted(titlePadding, 0, -titlePadding, 0);
    const QStringList lines =
        tabTitleLines(title, painter.fontMetrics(), textArea.width(), titleMaxLines);
    painter.drawText(textArea, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    return sprite;
}

} // namespace

void paintTab(QPainter& painter, const QRect& body, const QString& title, const QFont& font,
              const TabColours& colours, Qt::LayoutDirection direction)
{
    const qreal ratio = painter.device()->devicePixelRatio();
    const QString key = spriteKey(body.size(), title, font, colours, direction, ratio);
    QPixmap sprite;
    if (!QPixmapCache::find(key, &sprite)) {
        sprite = drawSprite(body.size(), title, font, colours, direction, ratio);
        // If the cache does not keep the pixmap, the local copy is still painted.
        QPixmapCache::insert(key, sprite);
    }
    painter.drawPixmap(body.topLeft(), sprite);
}
