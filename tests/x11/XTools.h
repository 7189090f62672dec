#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The X tools the x11 tests drive the server with, each run to its end.

// Runs xdotool; its output without the final newline, or an empty string when it failed (which
// fails the test).
QString xdotool(const QStringList& arguments);
// The first visible window whose title is exactly `title`, waiting for it to appear.
QString windowNamed(const QString& title);
// Real key presses (XTEST), to the window that has the keyboard focus.
void pressKeys(const QStringList& keys);
