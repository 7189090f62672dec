#pragma once

#include <string>

// Hosts that need a process of their own, each run by a check as a child of its own: the host's
// exit with workers posting (named "exit-with-workers"), and a host without a QApplication
// ("no-application", "core-application", "gui-application": none, a QCoreApplication, a
// QGuiApplication), and a window's accessibility under a second application
// ("second-application"). Each prints what went wrong, one line apiece, and returns 0 when nothing
// did, 1 when something did, 2 for a name it does not know.
int runHostProcess(const std::string& name, const std::string& modulePath);
