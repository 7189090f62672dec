#pragma once

#include <memory>
#include <string>

class ModuleUnderCheck;
class QApplication;
class DispatcherProbe;

// What a host sets up before it loads a module: the application object (offscreen unless the
// environment chooses a platform), the marshalling dispatcher on the GUI thread, then the module.
class CheckEnvironment {
public:
    explicit CheckEnvironment(const std::string& modulePath);
    ~CheckEnvironment();

    ModuleUnderCheck& module() { return *module_; }
    DispatcherProbe& dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<DispatcherProbe> dispatcher_;
    std::unique_ptr<ModuleUnderCheck> module_;
};
