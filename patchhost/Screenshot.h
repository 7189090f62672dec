#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Empty when `path`'s suffix names an image format Qt can write (png, jpg, bmp, ...); otherwise
// one line saying why not and which formats there are. Needs the application object.
QString screenshotFormatProblem(const QString& path);

// Empty when a screenshot may be written at `path`: nothing is there or a regular file, which is
// replaced; otherwise why not (a FIFO, a device, a folder or a symbolic link is not replaced).
QString screenshotTargetProblem(const QString& path);

// Saves the window as drawn, in the format its suffix names, at the window's size in device
// pixels (twice its size in each direction at a device pixel ratio of 2). Returns the image's
// size in pixels, or an empty size with `error` set when the file cannot be written or its format
// cannot hold that size (ico, cur); then the file is left as it was. The file is `file`, which
// messages name as `path` (the name the user gave, where `file` is it made absolute at start).
QSize saveScreenshot(QWidget* window, const QString& path, const QString& file, QString* error);
