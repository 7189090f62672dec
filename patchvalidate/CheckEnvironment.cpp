#include "patchvalidate/CheckEnvironment.h"

#include <QApplication>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "patchvalidate/ModuleUnderCheck.h"

namespace {

int argc = 1;
char name[] = "patchvalidate";
char* argv[] = {name, nullptr};

} // namespace

CheckEnvironment::CheckEnvironment(const std::string& modulePath)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc, argv);
    dispatcher_ = std::make_unique<DispatcherProbe>();
    before_ = ProcessState::now();
    module_ = std::make_unique<ModuleUnderCheck>(modulePath);
}

std::string CheckEnvironment::probe()
{
    if (!module_->error().empty())
        return module_->error();
    const std::string failure = module_->probeFactory();
    // What the factory changed is each check's to report, where it can be named; here it is
    // only undone, so that an in-process run's checks meet it again.
    takeChanges();
    return failure;
}

std::vector<std::string> CheckEnvironment::takeChanges()
{
    const std::vector<std::string> changes = before_.changesIn(ProcessState::now());
    if (!changes.empty())
        before_.restore();
    return changes;
}

// Requests and deferred deletes still queued run before the dispatcher goes; the module stays
// loaded, as a host keeps it.
CheckEnvironment::~CheckEnvironment()
{
    settleEvents(2);
    dispatcher_.reset();
    application_.reset();
}
