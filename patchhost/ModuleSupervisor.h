#pragma once

#include <optional>

// patchhost runs the module in a child process of its own and watches it from the parent, so
// that whatever the module does to its process (crash, throw, hang, end it with any status, even
// under handlers of its own) is reported as the module's fault, naming the module and the call it
// was in (ModuleCall.h), with exitModuleFault. The child carries out the whole run; the parent
// only waits, passes on the signals sent to it, and ends with the child's status when the child
// finished as patchhost does.
class ModuleSupervisor {
public:
    // `limitMs` bounds each call into the module (0: none); a call past it is stopped.
    explicit ModuleSupervisor(int limitMs);
    ModuleSupervisor(const ModuleSupervisor&) = delete;
    ModuleSupervisor& operator=(const ModuleSupervisor&) = delete;
    // In the child: what follows is the process's exit, and its status is patchhost's.
    ~ModuleSupervisor();

    // In the parent, once the child has ended: the status to exit with. Empty in the child, which
    // goes on with the run, and where no child could be started (the run then goes on
    // unwatched in this process).
    std::optional<int> parentStatus() const { return parentStatus_; }
    // The run is over; what follows ends the process on patchhost's behalf (--help, --version).
    void finished();

private:
    std::optional<int> parentStatus_;
    bool child_ = false;
};
