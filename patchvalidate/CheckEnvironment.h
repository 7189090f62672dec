#pragma once

#include <memory>
#include <string>
#include <vector>

#include "patchvalidate/ProcessState.h"

class ModuleUnderCheck;
class QApplication;
class DispatcherProbe;

// What a host sets up before it loads a module: the application object (offscreen unless the
// environment chooses a platform), the marshalling dispatcher on the GUI thread, then the module.
// The state of the process just before the module came is kept, so that what the module changes
// for the whole process is found (and undone) after loading and after each check.
class CheckEnvironment {
public:
    explicit CheckEnvironment(const std::string& modulePath);
    ~CheckEnvironment();

    ModuleUnderCheck& module() { return *module_; }
    DispatcherProbe& dispatcher() { return *dispatcher_; }

    // Why the module cannot be used: it did not load, or its factory gave nothing. Empty when it
    // can. What loading and the factory changed in the process is undone.
    std::string probe();

    // What the module changed in the process since it was loaded or last asked, as phrases; the
    // process is then put back as it was.
    std::vector<std::string> takeChanges();

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<DispatcherProbe> dispatcher_;
    ProcessState before_;
    std::unique_ptr<ModuleUnderCheck> module_;
};
