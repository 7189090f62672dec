#pragma once

// Turns SIGINT and SIGTERM into a quit of the event loop, so that Ctrl+C in a terminal ends the
// host as its Quit command does: the open windows are saved. Call once, after the application
// object exists.
void quitOnTerminationSignals();
