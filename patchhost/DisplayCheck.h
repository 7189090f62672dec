#pragma once

#include <QString>

// Why the main window could not open on the display that -platform, QT_QPA_PLATFORM, -display
// and DISPLAY name, in a few words; empty when it can, or when the platform is one that
// patchhost does not check (offscreen, wayland, ...). An X display is asked once, as the toolkit
// would: a display that is set but does not answer would otherwise abort inside Qt.
QString displayProblem(const QString& platformArgument, const QString& displayArgument);
