#pragma once

#include <string>

// Hosts that need a process of their own, each run by a check as a child of its own: the host's
// exit with workers posting (named "exit-with-workers"), and a host without a QApplication
// ("no-application", "core-application", "gui-application": none, a QCoreApplication, a
// QGuiApplication), a window's accessibility under a second application ("second-application"),
// and a host that unloads the module with a page request queued ("unload-with-request"). Each
// reports its verdict on the report channel as a check's child does: a host process that ends
// without one did not get through.
int runHostProcess(const std::string& name, const std::string& modulePath);
