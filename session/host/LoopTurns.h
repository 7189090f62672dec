#pragma once

class QWidget;

// Turns the real event loop `rounds` times: posted events, then deferred deletes, so that requests
// posted while earlier ones are carried out are carried out too.
void turnLoop(int rounds = 1);

// What a host does to get rid of a window now: closes it and lets the deferred delete run.
// Deletes it outright if closing left it alive. The window is remembered in closedByHost().
void closeAndDelete(QWidget* window);

// Whether `window` is one that a host object closed with closeAndDelete. The address may since
// have been reused, so ask only about a window known to be gone.
bool closedByHost(const QWidget* window);
