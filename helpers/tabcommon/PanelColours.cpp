/*
 * Reads and writes a widget's colours through its palette, addressed by the widget's own
 * background and foreground roles, so setters and getters meet on the same entries.
 */
#include "tabcommon/PanelColours.h"

#include <QPalette>
#include <QWidget>

namespace NSTabCommon {

const QColor defaultPanelColour(67, 68, 78);

namespace {

// Whether the widget's own palette already gives `role` the solid `colour` in every colour group,
// as QPalette::setColor(role, colour) leaves it; setting it again would change nothing.
bool holdsOwnColour(const QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Without a palette of its own the widget may match only by inheritance, and would lose the
    // colour when its parent's changes.
    if (!widget->testAttribute(Qt::WA_SetPalette))
        return false;
    const QPalette& palette = widget->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush& brush = palette.brush(group, role);
        // A gradient, texture or transformed brush can report the same colour yet paint
        // differently, so colour alone is not enough.
        if (!palette.isBrushSet(group, role) || brush.style() != Qt::SolidPattern ||
            brush.color() != colour || !brush.transform().isIdentity())
            return false;
    }
    return true;
}

} // namespace

void setPaletteBackgroundColor(QWidget* widget, const QColor& colour)
{
    if (!holdsOwnColour(widget, widget->backgroundRole(), colour)) {
        QPalette palette = widget->palette();
        palette.setColor(widget->backgroundRole(), colour);
        widget->setPalette(palette);
    }
    // Needed even when the palette was left alone, as holding the colour does not turn filling on.
    widget->setAutoFillBackground(true);
}

void setPaletteColors(QWidget* widget, const QColor& foreground, const QColor& background)
{
    QPalette palette = widget->palette();
    // Should both roles be the same, the background, set last, wins.
    palette.setColor(widget->foregroundRole(), foreground);
    palette.setColor(widget->backgroundRole(), background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor paletteBackgroundColor(const QWidget* widget)
{
    // Read from the palette's current colour group; the setters above write all groups alike.
    return widget->palette().color(widget->backgroundRole());
}

QColor paletteForegroundColor(const QWidget* widget)
{
    return widget->palette().color(widget->foregroundRole());
}

} // namespace NSTabCommon
