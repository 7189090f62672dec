#pragma once

#include <QColor>

class QWidget;

namespace NSTabCommon {

// The background of a new tab dialog, its tab bar and its page stack: RGB (67, 68, 78).
extern const QColor defaultPanelColour;

// A widget's own background and foreground colours, set through its palette (the background is
// filled by the widget itself).
void setPaletteBackgroundColor(QWidget* widget, const QColor& colour);
void setPaletteForegroundColor(QWidget* widget, const QColor& colour);
QColor paletteBackgroundColor(const QWidget* widget);
QColor paletteForegroundColor(const QWidget* widget);

} // namespace NSTabCommon
