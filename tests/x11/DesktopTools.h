#pragma once

#include <QString>
#include <QStringList>

// What the x11 tests do on the server as a user and a screen reader would: xdotool for windows
// and real key presses (through the XTEST extension), the AT-SPI readers in Python for the
// accessibility tree. A tool that fails or does not finish is a test failure.

// Runs xdotool; its output without the final newline, or an empty string when it failed.
QString xdotool(const QStringList& arguments);
// The first visible window whose title is exactly `title`, waiting for it to appear.
QString windowNamed(const QString& title);
// Real key presses, to the window that has the keyboard focus.
void pressKeys(const QStringList& keys);
// Runs one of the AT-SPI reader scripts with the Python that with-x-server.sh found; its output.
QString readAtSpi(const QString& script, const QStringList& arguments);
