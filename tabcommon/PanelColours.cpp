/*
 * Reads and writes a widget's colours under whichever palette roles it uses for background and
 * foreground. The setters change a copy of the palette and set it back, so its other colours are
 * kept.
 */
#include "tabcommon/PanelColours.h"

#include <QPalette>
#include <QWidget>

namespace NSTabCommon {

const QColor defaultPanelColour(67, 68, 78);

void setPaletteBackgroundColor(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    // Without this a child widget would normally let its parent's background show through.
    widget->setAutoFillBackground(true);
}

void setPaletteForegroundColor(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), colour);
    widget->setPalette(palette);
}

QColor paletteBackgroundColor(const QWidget* widget)
{
    return widget->palette().color(widget->backgroundRole());
}

QColor paletteForegroundColor(const QWidget* widget)
{
    return widget->palette().color(widget->foregroundRole());
}

} // namespace NSTabCommon
