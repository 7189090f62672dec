#pragma once

#include <QColor>

class QWidget;

namespace NSTabCommon {

// The background of a new tab dialog, its tab bar and its page stack: RGB (67, 68, 78).
extern const QColor defaultPanelColour;

// A widget's own background and foreground colours, set through its palette (the background is
// filled by the widget itself). A background the widget already holds as its own is not set
// again: every palette change copies and resolves the whole palette in the widget and in each of
// its descendants.
void setPaletteBackgroundColor(QWidget* widget, const QColor& colour);
// Foreground and background in one palette change.
void setPaletteColors(QWidget* widget, const QColor& foreground, const QColor& background);
QColor paletteBackgroundColor(const QWidget* widget);
QColor paletteForegroundColor(const QWidget* widget);

} // namespace NSTabCommon
