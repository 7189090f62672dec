#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

class QProcess;

// What the x11 and wayland tests do on the display as a user and a screen reader would: xdotool for
// windows and real key presses on X11 (through the XTEST extension), wtype and swaymsg on sway (its
// virtual keyboard, its window tree), the AT-SPI scripts in Python for the accessibility tree. A
// tool that fails or does not finish is a test failure.

// Runs xdotool; its output without the final newline, or an empty string when it failed.
QString xdotool(const QStringList& arguments);
// The first visible window whose title is exactly `title`, waiting for it to appear.
QString windowNamed(const QString& title);
// Real key presses, to the window that has the keyboard focus, each as xdotool names it
// ("ctrl+shift+Tab"): through xdotool on X11, through wtype on Wayland.
void pressKeys(const QStringList& keys);
// On sway: whether a window titled exactly `title` is in the tree; gives it the focus.
bool swayHasWindow(const QString& title);
void swayFocus(const QString& title);
// Turns the test's event loop until `done` holds, for five seconds at most; whether it holds.
bool within5s(const std::function<bool()>& done);
// Waits, five seconds at most, for `application` to show assistive technology a page tab list.
bool showsPageTabs(const QString& application);
// The page tab that `application` shows assistive technology as selected, over AT-SPI; empty
// when none is.
QString selectedPageTab(const QString& application);
// Runs one of the AT-SPI reader scripts with the Python that with-x-server.sh found; its output.
QString readAtSpi(const QString& script, const QStringList& arguments);
// The page tabs that `application` shows assistive technology over AT-SPI, one per tab, " | "
// between them: the name, then "selected" and "focused" where those states are set.
std::string pageTabsOverAtSpi(const QString& application);
// What that lists for the patch editor's tabs with tab `current` selected and focused.
std::string expectedPageTabs(int current);
// Ends a program the test started: asked first, so that it ends what it started too (the demo
// host the process that shows its windows), killed when it does not.
void endProgram(QProcess& program);
