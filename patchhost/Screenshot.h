#pragma once

#include <QString>

class QWidget;

// Saves the window as drawn, at its own size, as a PNG. False with `error` set when the file
// cannot be written.
bool saveScreenshot(QWidget* window, const QString& path, QString* error);
